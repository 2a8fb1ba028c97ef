# One CTest test per GoogleTest suite. Under the sanitizers a test process spends about half a
# second starting up (relocating and registering a 200 MB binary), so a process per test case
# spent more time starting than testing; a suite per process keeps failures easy to place.
#
# orvale_add_gtest_suites(TARGET [PROPERTIES NAME VALUE...]) lists the suites after every build
# of TARGET and registers `TARGET --gtest_filter=SUITE.*` under the suite's name.
function(orvale_add_gtest_suites target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  string(REPLACE ";" " " properties "${ARG_PROPERTIES}")
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>" -D "SUITES_FILE=${suites_file}"
            -D "TEST_PROPERTIES=${properties}" -P "${ORVALE_GTEST_SUITES_SCRIPT}"
    VERBATIM)
  file(WRITE "${include_file}"
       "if(EXISTS \"${suites_file}\")\n  include(\"${suites_file}\")\nelse()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

set(ORVALE_GTEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/list_gtest_suites.cmake")
