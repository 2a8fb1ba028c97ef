# Precompiled headers: most of a build's time goes to parsing the same standard and GoogleTest
# headers again for every file. Every build uses them (the program's, the tests', the fuzzers'),
# so a file that forgets an include fails everywhere alike, not only where the headers are not
# precompiled.
option(ORVALE_PCH "Precompile the headers most files include" ON)

set(ORVALE_PCH_STANDARD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstring> <functional> <map> <memory>
    <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)

# The standard headers, for the engine and the programs.
function(orvale_precompile_standard target)
  if(ORVALE_PCH)
    target_precompile_headers(${target} PRIVATE ${ORVALE_PCH_STANDARD_HEADERS})
  endif()
endfunction()

# GoogleTest and the standard headers, for the test programs.
function(orvale_precompile_tests target)
  if(ORVALE_PCH)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h> ${ORVALE_PCH_STANDARD_HEADERS})
  endif()
endfunction()
