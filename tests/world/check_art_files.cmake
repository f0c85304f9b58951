# Packs the art sources again and compares the result with the committed art
# files, so the pictures under "Map Assets/Original/src" and the packed files
# the game reads cannot drift apart.
set(pairs
  "map_resources.txt|${CONTENT}/Map Assets/Original/map_resources.bin"
  "ashen_shrines_art.txt|${CONTENT}/Map Assets/Maps/Levels/Ashen_Shrines/ashen_shrines_art.bin"
  "ashen_shrines_clouds.txt|${CONTENT}/Map Assets/Maps/Levels/Ashen_Shrines/ashen_shrines_clouds.bin")
file(MAKE_DIRECTORY "${OUT}")
foreach(pair ${pairs})
  string(REPLACE "|" ";" parts "${pair}")
  list(GET parts 0 manifest)
  list(GET parts 1 shipped)
  set(packed "${OUT}/${manifest}.bin")
  execute_process(COMMAND "${PACK}" "${CONTENT}/Map Assets/Original/src/${manifest}" "${packed}"
                  RESULT_VARIABLE rc OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "packing ${manifest} failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${packed}" "${shipped}" RESULT_VARIABLE same)
  if(NOT same EQUAL 0)
    message(FATAL_ERROR "${shipped} differs from its sources; repack with qel-mapres-pack")
  endif()
endforeach()
