# Spell records, their content format, the catalogue and spellbooks, and the
# hotfix overlay. Included from src/core/CMakeLists.txt.
qel_add_library(qel_core_spell
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BehaviorRegistry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BookColours.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FolderContentDir.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Loadout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpellFields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpellLoader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpellPath.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpellStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpellTraits.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Tuning.cpp
  DEPS qel_platform_log qel_platform_env qel_platform_io nlohmann_json::nlohmann_json)
