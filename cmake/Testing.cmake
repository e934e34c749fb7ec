# GoogleTest from Debian's sources, built with the project's own compiler and
# flags so that the same tests run natively, with sanitizers and under Wine.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

include(GoogleTest)

# Every test name carries the build it ran in, so that one summary over all
# builds tells them apart.
set(KORVO_TEST_PREFIX "${KORVO_BUILD_NAME}" CACHE STRING "Prefix of the test names of this build")

# Natively each test case is one CTest test. Under Wine each start of a
# program costs a second or more, so there a test program is one CTest test.
function(korvo_add_gtest target)
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${KORVO_TEST_PREFIX}.${target} COMMAND ${target})
    korvo_share_display(${KORVO_TEST_PREFIX}.${target})
  else()
    gtest_discover_tests(${target} TEST_PREFIX "${KORVO_TEST_PREFIX}." DISCOVERY_MODE PRE_TEST)
  endif()
endfunction()

# Windows programs under Wine share one X display, and with it the keyboard
# focus: two at a time take it from each other. They run one after another
# (native tests still run beside them).
function(korvo_share_display test)
  set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK wine-display)
endfunction()
