#pragma once
// The console's set and level steps: one field of an object as "Object information" changes it,
// or one field of "Level information", through the same edits as the windows.

#include <string>
#include <vector>

// The words after the step's name. 0 when done; 1 when an object or name is missing, 2 when the
// words do not fit the step; *error then says why.
int runSetStep(const std::vector<std::string>& words, std::string* error);
int runLevelStep(const std::vector<std::string>& words, std::string* error);
