# Run at build time by orvale_add_gtest_suites: asks the test program for its tests and writes
# an add_test line for each suite into SUITES_FILE. A suite's cost is its number of cases, so that
# a fresh build folder (with no timings yet) starts the large suites first.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with a full stop before any "  # TypeParam" note;
  # case lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_")
      list(APPEND suites "${suite}")
      set(cases_${suite} 0)
    endif()
  elseif(line MATCHES "^  [^ ]" AND suite AND NOT suite MATCHES "^DISABLED_")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()
set(content "")
foreach(suite IN LISTS suites)
  string(APPEND content "add_test([==[${suite}]==] \"${TEST_EXECUTABLE}\" [==[--gtest_filter=${suite}.*]==])\n"
                        "set_tests_properties([==[${suite}]==] PROPERTIES COST ${cases_${suite}} ${TEST_PROPERTIES})\n")
endforeach()
file(WRITE "${SUITES_FILE}" "${content}")
