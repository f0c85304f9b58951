# Runs the determinism probe and compares its lines with a reference: the
# same probe built by another compiler (THEIRS) or the committed expected
# output (EXPECTED). Every line must agree, except the lines named in DIFFER,
# which must change (a developer switch that is meant to move them is set).
# On a mismatch both outputs are written to OUT_DIR/NAME.got.txt and
# NAME.expected.txt, for a diff.
#
#   cmake -DOURS=<probe> (-DTHEIRS=<probe> | -DEXPECTED=<file>) -DOUT_DIR=<dir>
#         -DNAME=<name> [-DDIFFER=a,b] -P compare_probes.cmake

cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" DIFFER "${DIFFER}")

execute_process(COMMAND ${OURS} OUTPUT_VARIABLE got RESULT_VARIABLE got_rc)
if(NOT got_rc EQUAL 0)
  message(FATAL_ERROR "probe ${OURS} failed to run: ${got_rc}")
endif()
if(THEIRS)
  execute_process(COMMAND ${THEIRS} OUTPUT_VARIABLE expected RESULT_VARIABLE theirs_rc)
  if(NOT theirs_rc EQUAL 0)
    message(FATAL_ERROR "probe ${THEIRS} failed to run: ${theirs_rc}")
  endif()
  set(what "the second compiler's probe")
else()
  file(READ ${EXPECTED} expected)
  set(what "${EXPECTED}")
endif()

# "name value" lines into parallel lists, in order.
function(probe_lines text names_var values_var)
  string(REPLACE "\n" ";" lines "${text}")
  set(names "")
  set(values "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(FIND "${line}" " " space)
    if(space LESS 0)
      set(name "${line}")
      set(value "")
    else()
      string(SUBSTRING "${line}" 0 ${space} name)
      math(EXPR from "${space} + 1")
      string(SUBSTRING "${line}" ${from} -1 value)
    endif()
    list(APPEND names "${name}")
    list(APPEND values "${value}")
  endforeach()
  set(${names_var} "${names}" PARENT_SCOPE)
  set(${values_var} "${values}" PARENT_SCOPE)
endfunction()

probe_lines("${got}" got_names got_values)
probe_lines("${expected}" exp_names exp_values)

set(faults "")
if(NOT got_names STREQUAL exp_names)
  string(REPLACE ";" " " a "${got_names}")
  string(REPLACE ";" " " b "${exp_names}")
  string(APPEND faults "  the lines differ: got [${a}], expected [${b}]\n")
else()
  list(LENGTH got_names count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET got_names ${i} name)
    list(GET got_values ${i} g)
    list(GET exp_values ${i} e)
    if(name IN_LIST DIFFER)
      if(g STREQUAL e)
        string(APPEND faults "  ${name}: ${g} did not change\n")
      endif()
    elseif(NOT g STREQUAL e)
      string(APPEND faults "  ${name}: got ${g}, expected ${e}\n")
    endif()
  endforeach()
endif()

if(faults)
  file(MAKE_DIRECTORY ${OUT_DIR})
  file(WRITE ${OUT_DIR}/${NAME}.got.txt "${got}")
  file(WRITE ${OUT_DIR}/${NAME}.expected.txt "${expected}")
  message(FATAL_ERROR "determinism probe against ${what}:\n${faults}"
    "diff ${OUT_DIR}/${NAME}.expected.txt ${OUT_DIR}/${NAME}.got.txt")
endif()
message(STATUS "probe agrees with ${what}")
