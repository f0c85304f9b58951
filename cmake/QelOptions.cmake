# Build options and the compiler flags every target shares.

option(QEL_BUILD_TESTS "Build the unit and scenario tests" ON)
option(QEL_BUILD_BENCH "Build the benchmarks" ON)
option(QEL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(QEL_WERROR "Treat warnings as errors" OFF)
option(QEL_FUZZ "Build the libFuzzer targets (clang++ only; run by hand)" OFF)
# The developer switches (Env's dev_ readers) exist only in a developer build:
# the `dev` preset. Every other build is one a player may run, where no
# variable may change a rule.
option(QEL_DEVELOPER "Developer build: has the developer-only QEL_* switches" OFF)
set(QEL_PROBE_REFERENCE "" CACHE FILEPATH
    "Determinism probe built by another compiler; a test compares its output with ours")

find_program(QEL_CCACHE ccache)
if(QEL_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${QEL_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${QEL_CCACHE})
endif()

add_compile_options(-Wall -Wextra)
if(QEL_WERROR)
  add_compile_options(-Werror)
endif()

# Determinism: the simulation must give the same bits with g++ and clang++, at
# -O0 and -O2. Contracting a*b+c into an FMA changes results, so it is off
# everywhere (clang contracts by default); no fast-math; SSE2 maths (the x86-64
# default, stated so a 32-bit build cannot silently fall back to x87).
add_compile_options(-ffp-contract=off -fno-fast-math)
# g++ 12's SLP vectoriser drops the rounding of a pair of doubles to binary32
# vector components when they are widened again, so g++ -O2 and clang differ.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fno-tree-slp-vectorize)
endif()
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i.86")
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(QEL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QEL_DEVELOPER)
  add_compile_definitions(QEL_DEVELOPER_BUILD=1)
endif()
# QEL_ASSERT stops a developer or sanitizer build on a broken contract; other
# builds log it and the caller refuses.
if(QEL_DEVELOPER OR QEL_SANITIZE)
  add_compile_definitions(QEL_CONTRACT_CHECKS=1)
endif()
