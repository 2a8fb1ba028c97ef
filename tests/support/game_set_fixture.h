#pragma once
// The test game set under tests/data/gameset keeps its model files empty (only where they lie
// matters to it); tests load a copy in which every empty model file is a small real model.

#include <string>

// The host folder of that copy of `source`, made once per test program and removed at its end.
const std::string& gameSetFixture(const std::string& source);
