# Helpers for the project's programs, tests and benchmarks.
include(GoogleTest)

# A Windows GUI program with a wide-character entry point.
function(drelk_gui_program target)
  add_executable(${target} WIN32 ${ARGN})
  target_link_options(${target} PRIVATE -municode)
endfunction()

# A program that ships (the client and the programs its payload carries) goes without
# debug sections: Wine reads the whole image of a program whose sections do not sit on
# page boundaries (MinGW's file alignment), so they would stay in memory for the program's
# life, and the payload reader caps a member at 4 MiB.
function(drelk_shipped_program target)
  target_link_options(${target} PRIVATE -s)
endfunction()

# The main of every test program: it ends the program at once after the tests
# (tests/support/TestMain.cpp says why).
add_library(drelk_test_main STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/ThreadStarts.cpp)
target_link_libraries(drelk_test_main PUBLIC deps_gtest drelk_base)
# The tests' and the test tools' own sources build without debug information: it took a
# third of their compile time, and no debugger runs them here (under the emulator Wine
# cannot read its own process). The product's libraries keep theirs.
set(DRELK_TEST_COMPILE_OPTIONS $<$<COMPILE_LANGUAGE:CXX>:-g0>)
target_compile_options(drelk_test_main PRIVATE ${DRELK_TEST_COMPILE_OPTIONS})

# A GoogleTest program, run under Wine. A Wine process costs about a second to start (several
# under the i386 emulator), so by default the whole program is one ctest test named after
# it, one process for all its cases; GoogleTest's output names a failed case. Cases that
# need a process of their own (they show windows or send real input, start programs, or
# take fixed ports) are ctest tests of their own, named Suite.Case: every case with
# EACH_CASE, or those of the suites named in ALONE (the rest stay one test).
# Windows-bound tests that touch the shared Wine profile carry RESOURCE_LOCK wineprofile;
# FIXTURES names ctest fixtures the tests need (their setup runs first).
function(drelk_test_program name)
  cmake_parse_arguments(T "EACH_CASE" "" "SOURCES;LIBS;LOCKS;FIXTURES;ALONE" ${ARGN})
  add_executable(${name} ${T_SOURCES} ${DRELK_SETTINGS_RC})
  target_link_libraries(${name} PRIVATE ${T_LIBS} deps_gmock drelk_test_main)
  if(T_FIXTURES)
    # Fixtures order tests only when ctest knows them before it runs any: these tests are
    # read from the sources (one per TEST/TEST_F) rather than discovered at test time.
    gtest_add_tests(TARGET ${name} SOURCES ${T_SOURCES}
                    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} TEST_LIST listed)
    set_tests_properties(${listed} PROPERTIES TIMEOUT 600 RESOURCE_LOCK "${T_LOCKS}"
                         FIXTURES_REQUIRED "${T_FIXTURES}")
    return()
  endif()
  # A suite's cases by name, plain (Suite.Case) and parameterized (Prefix/Suite.Case/N).
  set(alone_filter)
  foreach(suite ${T_ALONE})
    list(APPEND alone_filter "${suite}.*" "*/${suite}.*")
  endforeach()
  list(JOIN alone_filter ":" alone_filter)
  if(NOT T_EACH_CASE)
    set(program_filter "*")
    if(alone_filter)
      set(program_filter "-${alone_filter}")
    endif()
    add_test(NAME ${name} COMMAND ${name} --gtest_filter=${program_filter}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
    if(T_LOCKS)
      set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${T_LOCKS}")
    endif()
    if(NOT alone_filter)
      return()
    endif()
  endif()
  # A case alone gets the bound of the fixture cases: the PAC server's ten thousand dropped
  # connections took 27 s on two free cores but 105 s and more on a loaded machine.
  set(props TIMEOUT 600)
  list(LENGTH T_LOCKS lock_count)
  if(lock_count EQUAL 1)
    list(APPEND props RESOURCE_LOCK "${T_LOCKS}")
  endif()
  set(discover_filter)
  if(alone_filter)
    set(discover_filter TEST_FILTER "${alone_filter}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${discover_filter}
                       PROPERTIES ${props})
  if(lock_count GREATER 1)
    # Discovery passes properties on as a flat list, which would read the second lock as
    # a property name: several locks are set on the discovered tests after discovery.
    set(locks_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_locks.cmake)
    file(WRITE ${locks_file}
         "set_tests_properties(\${${name}_TESTS} PROPERTIES RESOURCE_LOCK \"${T_LOCKS}\")\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${locks_file})
  endif()
endfunction()

# A Google Benchmark program; not part of ctest nor of the default build: the target
# "benchmarks" builds them all (the README says how to run one).
add_custom_target(benchmarks)
function(drelk_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} deps_benchmark_main)
  add_dependencies(benchmarks ${name})
endfunction()
