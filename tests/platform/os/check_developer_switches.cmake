# Every environment variable is read through Env (src/platform/os/Env.cpp is
# the one place that calls getenv), and a program built without QEL_DEVELOPER
# holds no developer switch: the names read through Env's dev_ readers do not
# appear in the bytes it loads (debug information may name an inlined
# argument; it is stripped from a copy before the search).
#
#   cmake -DSOURCE_DIR=<tree> -DPROGRAMS=a,b -DDEVELOPER=ON|OFF -DOBJCOPY=<objcopy> -DWORK_DIR=<dir>
#         -P check_developer_switches.cmake

cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" PROGRAMS "${PROGRAMS}")

set(faults "")
set(names "")
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h
  ${SOURCE_DIR}/apps/*.cpp ${SOURCE_DIR}/apps/*.h
  ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h)
foreach(source IN LISTS sources)
  file(READ ${SOURCE_DIR}/${source} text)
  if(NOT source STREQUAL "src/platform/os/Env.cpp" AND text MATCHES "getenv *\\(")
    string(APPEND faults "  ${source} reads the environment itself; read it through Env\n")
  endif()
  string(REGEX MATCHALL "Env::dev_[a-z]+\\(\"[A-Z0-9_]+\"" reads "${text}")
  foreach(read IN LISTS reads)
    string(REGEX REPLACE "^.*\\(\"([A-Z0-9_]+)\"$" "\\1" name "${read}")
    list(APPEND names ${name})
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
if(NOT names)
  string(APPEND faults "  no developer switch found in the sources: the search is out of date\n")
endif()

if(NOT DEVELOPER)
  string(REPLACE ";" "|" pattern "${names}")
  file(MAKE_DIRECTORY ${WORK_DIR})
  foreach(program IN LISTS PROGRAMS)
    get_filename_component(base ${program} NAME)
    set(loaded ${WORK_DIR}/${base}.stripped)
    execute_process(COMMAND ${OBJCOPY} --strip-debug ${program} ${loaded} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      string(APPEND faults "  cannot strip ${program}\n")
      continue()
    endif()
    file(STRINGS ${loaded} hits REGEX "${pattern}")
    file(REMOVE ${loaded})
    if(hits)
      list(REMOVE_DUPLICATES hits)
      string(REPLACE ";" ", " hits "${hits}")
      string(APPEND faults "  ${program} holds developer switch names: ${hits}\n")
    endif()
  endforeach()
endif()

if(faults)
  message(FATAL_ERROR "developer switches:\n${faults}")
endif()
string(REPLACE ";" " " names "${names}")
message(STATUS "developer switches (${names}) only in developer builds; checked: ${PROGRAMS}")
