# Unit movement over the terrain (the pixel mover and its bodies, tower
# shapes) and the rules around it: mounts, water and start spots.
# Included from src/core/CMakeLists.txt.
qel_add_library(qel_core_mover
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MountRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelMover.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelMoverAirborne.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelMoverCells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelMoverShaped.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelMoverSurface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PixelMoverWalk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoundBodyCells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpawnRules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TowerShape.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Water.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WaterRules.cpp
  DEPS qel_core qel_platform_image qel_platform_scene qel_platform_log)
