# The client plays a headless match of computer players, keeps its input
# record, and re-plays the record without bots: both runs must end in the
# same verdict line (seat, ticks and full state hash).
get_filename_component(dir ${RECORD} DIRECTORY)
file(MAKE_DIRECTORY ${dir})
execute_process(COMMAND ${QEL} --headless --players 2 --bots 0,1 --seed 5 --record ${RECORD}
                OUTPUT_VARIABLE played ERROR_VARIABLE played_err RESULT_VARIABLE rc_played)
if(NOT rc_played EQUAL 0)
  message(FATAL_ERROR "the bot match failed (${rc_played}): ${played_err}")
endif()
execute_process(COMMAND ${QEL} --headless --input ${RECORD}
                OUTPUT_VARIABLE replayed RESULT_VARIABLE rc_replayed ERROR_QUIET)
if(NOT rc_replayed EQUAL 0)
  message(FATAL_ERROR "the replay failed (${rc_replayed}): ${replayed}")
endif()
string(REGEX MATCH "verdict=[^\n]*" a "${played}")
string(REGEX MATCH "verdict=[^\n]*" b "${replayed}")
if(a STREQUAL "" OR NOT a STREQUAL b)
  message(FATAL_ERROR "played '${a}', re-played '${b}'")
endif()
if(a MATCHES "verdict=none")
  message(FATAL_ERROR "the bot match reached no verdict: ${a}")
endif()
message(STATUS "${a}")
