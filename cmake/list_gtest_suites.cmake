# Run at build time by orvale_add_gtest_suites: asks the test program for its tests and writes
# an add_test line for each suite into SUITES_FILE.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a full stop before any "  # TypeParam" note.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      continue()
    endif()
    string(APPEND content "add_test([==[${suite}]==] \"${TEST_EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n")
    if(TEST_PROPERTIES)
      string(APPEND content "set_tests_properties([==[${suite}]==] PROPERTIES ${TEST_PROPERTIES})\n")
    endif()
  endif()
endforeach()
file(WRITE "${SUITES_FILE}" "${content}")
