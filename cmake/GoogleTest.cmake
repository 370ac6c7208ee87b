# Test names carry the subsystem they check, so that `ctest -R aax` (or framework, raster, gui,
# eq, compressor, vst2, ...) runs one subsystem's tests and nothing else.
#
# This file shadows CMake's own GoogleTest module (the project puts cmake/ first on
# CMAKE_MODULE_PATH), so every `include(GoogleTest)` in a test folder gets a
# gtest_discover_tests that prefixes the discovered names with the folder's subsystem path:
#
#   tests/aax                   -> aax.<Suite>.<Test>
#   tests/framework/presetfiles -> framework.presetfiles.<Suite>.<Test>
#   sdk/macos/runloop/tests     -> sdk.macos.runloop.<Suite>.<Test>
#
# A folder needs nothing of its own for this. A TEST_PREFIX it still passes is kept after the
# folder's prefix, unless the folder's prefix already ends with it ("aax." in tests/aax).
# Plain add_test calls name their tests with orvane_test_prefix below.
#
# THREADED_TESTS <Suite.Test>... (GoogleTest filter patterns) names the tests of the target
# that start threads. They keep their names but carry the label "threads", and the target is
# listed for orvane_tsan_tests: the ThreadSanitizer configuration builds that and runs these
# tests, where an acquire or a release that is missing fails (on x86 it passes unseen).
include_guard(GLOBAL)
include(${CMAKE_ROOT}/Modules/GoogleTest.cmake)

# orvane_test_prefix(<out-var>): the dotted subsystem path of the current source folder,
# followed by a dot: tests/ and Projects/ in front and a trailing /tests are dropped.
function(orvane_test_prefix out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "^(tests|Projects)(/|$)" "" rel "${rel}")
  string(REGEX REPLACE "(^|/)tests$" "" rel "${rel}")
  if(rel STREQUAL "")
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "/" "." rel "${rel}")
  set(${out} "${rel}." PARENT_SCOPE)
endfunction()

# Defining a command again keeps the previous definition as _gtest_discover_tests; the guard
# above makes sure that happens exactly once, so the underscore name is CMake's own function.
function(gtest_discover_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 ORVANE "" "TEST_PREFIX" "THREADED_TESTS")
  orvane_test_prefix(prefix)
  if(ORVANE_TEST_PREFIX)
    string(LENGTH "${prefix}" prefixLength)
    string(LENGTH "${ORVANE_TEST_PREFIX}" ownLength)
    math(EXPR tailStart "${prefixLength} - ${ownLength}")
    set(tail "")
    if(tailStart GREATER_EQUAL 0)
      string(SUBSTRING "${prefix}" ${tailStart} -1 tail)
    endif()
    if(NOT tail STREQUAL ORVANE_TEST_PREFIX)
      string(APPEND prefix "${ORVANE_TEST_PREFIX}")
    endif()
  endif()
  if(NOT ORVANE_THREADED_TESTS)
    _gtest_discover_tests(${target} TEST_PREFIX "${prefix}" ${ORVANE_UNPARSED_ARGUMENTS})
    return()
  endif()
  # Discovered twice: the rest, and the threaded ones with their label (a second PROPERTIES
  # adds to the caller's). The label is one value, so the caller may not set labels of its own.
  if("LABELS" IN_LIST ORVANE_UNPARSED_ARGUMENTS OR "TEST_FILTER" IN_LIST ORVANE_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${target}: THREADED_TESTS sets the tests' label and filter itself")
  endif()
  list(JOIN ORVANE_THREADED_TESTS ":" threaded)
  _gtest_discover_tests(${target} TEST_PREFIX "${prefix}" ${ORVANE_UNPARSED_ARGUMENTS}
                        TEST_FILTER "-${threaded}")
  _gtest_discover_tests(${target} TEST_PREFIX "${prefix}" ${ORVANE_UNPARSED_ARGUMENTS}
                        TEST_FILTER "${threaded}" PROPERTIES LABELS threads)
  set_property(GLOBAL APPEND PROPERTY ORVANE_THREADED_TEST_PROGRAMS ${target})
endfunction()
