#pragma once
// Tests that draw into a real OpenGL window: the program's own window with the OpenGL 1 renderer,
// made once per test process, and its back buffer read back. Without a display they are skipped.

#include <gtest/gtest.h>

#include "tests/support/screenshot.h"

// Whether a display is there to open windows on.
bool haveDisplay();

class GLWindowTest : public testing::Test {
  protected:
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    static void SetUpTestSuite();
    void SetUp() override;

    // The back buffer as drawn so far (read before EndDrawing presents it).
    Screenshot readBackBuffer() const;
};
