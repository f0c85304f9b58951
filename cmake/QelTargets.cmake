# Small helpers so each folder's CMakeLists.txt is one explicit source list.

include(GoogleTest)

# qel_add_library(<name> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library of one area. Headers are included from src/ ("core/DetMath.h").
function(qel_add_library name)
  cmake_parse_arguments(L "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
endfunction()

# qel_add_test(<name> SOURCES ... [LIBS ...] [LAUNCHER script] [GL_DRAWING])
# A GoogleTest executable; every test case becomes a CTest test. A launcher
# runs the program (listing and every case), e.g. to give it a display.
# GL_DRAWING: the program draws through the system's GL driver. The driver is
# unloaded before the sanitizer's exit check, so what it keeps cannot be told
# from a leak of ours or suppressed by name; the leak check is off for these
# programs (every other sanitizer check stays on).
function(qel_add_test name)
  cmake_parse_arguments(T "GL_DRAWING" "LAUNCHER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest GTest::gtest_main)
  # The headless drivers of the unit and combat tables (tests/support).
  target_link_libraries(${name} PRIVATE qel_test_drivers)
  target_compile_definitions(${name} PRIVATE
    QEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QEL_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QEL_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    QEL_TEST_OUTPUT_DIR="${PROJECT_BINARY_DIR}/test-output")
  if(T_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${T_LAUNCHER})
  endif()
  set(env "")
  if(QEL_SANITIZE)
    set(lsan "suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan-suppressions.txt:print_suppressions=0")
    if(T_GL_DRAWING)
      string(APPEND lsan ":detect_leaks=0")
    endif()
    set(env ENVIRONMENT "LSAN_OPTIONS=${lsan}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
    PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" ${env})
endfunction()

# qel_add_bench(<name> SOURCES ... [LIBS ...])
# A Google Benchmark program; run by hand or by ./build.sh bench, never by CTest.
function(qel_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_LIBS} qel_test_drivers benchmark::benchmark benchmark::benchmark_main)
  set_property(GLOBAL APPEND PROPERTY QEL_BENCHMARKS ${name})
endfunction()

# qel_add_subdirs(a b c): adds each listed folder that exists, so a parent lists
# its areas once and an area joins the build when its folder appears.
macro(qel_add_subdirs)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
