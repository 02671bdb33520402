# Warnings are errors where the project builds itself (its scripts, CI, GCC in the usual build
# types); another compiler or build type warns instead of failing, unless asked.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "^(|Debug|RelWithDebInfo)$")
  set(werror_default ON)
else()
  set(werror_default OFF)
endif()
option(ORBTANGLE_WERROR "Treat compiler warnings as errors" ${werror_default})

# Every target of ours builds with these; third-party headers come in as SYSTEM includes.
function(orbtangle_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
                                           -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough
                                           $<$<BOOL:${ORBTANGLE_WERROR}>:-Werror>
                                           # GCC 12 reports std::string copies at -O3 as overlapping (a known false alarm).
                                           $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()

set(ORBTANGLE_SHARD_SECONDS 4 CACHE STRING "Rough seconds of tests each process gets under the sanitizers")

# A test executable registered with CTest; links GoogleTest's main. Each test is an entry of its
# own (ctest -R runs one), except under the sanitizers: there a process takes longer to start
# than most tests take to run, so an executable runs as one process, or, when its tests take
# SECONDS in all (roughly, there), as GoogleTest shards of about ORBTANGLE_SHARD_SECONDS each.
# The LONG tests, which take seconds on their own there, run as entries of their own. Entries'
# COST makes ctest start the longest first, so that none is left running alone at the end.
function(orbtangle_test name)
  cmake_parse_arguments(T "" "SECONDS" "SOURCES;LIBS;LONG" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  orbtangle_warnings(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ORBTANGLE_SANITIZE)
    orbtangle_sanitized_test_entries(${name} "${T_SECONDS}" "${T_LONG}")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
  endif()
endfunction()

function(orbtangle_sanitized_test_entries name seconds long_tests)
  math(EXPR long_cost "${ORBTANGLE_SHARD_SECONDS} + 1")
  foreach(test ${long_tests})
    add_test(NAME ${name}.${test} COMMAND ${name} --gtest_filter=${test})
    # A renamed test would leave this entry running nothing.
    set_tests_properties(${name}.${test} PROPERTIES TIMEOUT 1200 COST ${long_cost}
                         FAIL_REGULAR_EXPRESSION "\\[==========\\] 0 tests from")
  endforeach()
  set(rest)
  if(long_tests)
    list(JOIN long_tests ":" long_filter)
    set(rest --gtest_filter=-${long_filter})
  endif()
  if(NOT seconds)
    set(seconds 1)
  endif()
  math(EXPR shards "(${seconds} + ${ORBTANGLE_SHARD_SECONDS} - 1) / ${ORBTANGLE_SHARD_SECONDS}")
  math(EXPR cost "${seconds} / ${shards}")
  math(EXPR last_shard "${shards} - 1")
  foreach(shard RANGE ${last_shard})
    add_test(NAME ${name}.shard${shard} COMMAND ${name} ${rest})
    set_tests_properties(${name}.shard${shard} PROPERTIES TIMEOUT 1200 COST ${cost} ENVIRONMENT
                         "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${shard}")
  endforeach()
endfunction()
