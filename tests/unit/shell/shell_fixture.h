#pragma once
// A shell without a display: scripted messages, a renderer that counts what it is asked to do,
// caught exits, and fresh settings, input and frame state for every test.

#include <gtest/gtest.h>
#include <imgui.h>

#include "render/cursor.h"
#include "render/font.h"
#include "render/gui.h"
#include "render/loading_screen.h"
#include "render/renderer_null.h"
#include "shell/frame_loop.h"
#include "shell/settings.h"
#include "shell/tool_windows.h"
#include "shell/window.h"
#include "tests/support/scripted_input.h"

class CountingRenderer : public NULLRenderer {
  public:
    int resets = 0;
    int framesBegun = 0;
    void Reset() override { ++resets; }
    void BeginDrawing() override { ++framesBegun; }
};

class ShellTest : public testing::Test {
  protected:
    void SetUp() override {
        settings = Settings{};
        input = InputState{};
        frameState = FrameState{};
        framesPresented = 0;
        renderer = &counting;
        platform::setWindowProcedure(handleWindowMessage);
    }
    void TearDown() override {
        destroyToolWindowContext();
        destroyGuiRoot();
        forgetGameCursors();
        resetLoadingScreen();
        font = Font{};
        platform::setWindowProcedure(nullptr);
        renderer = nullptr;
        settings = Settings{};
        input = InputState{};
        frameState = FrameState{};
    }

    // The tool windows exist, without a settings file of their own.
    void withToolWindows() {
        createToolWindowContext();
        ImGui::GetIO().IniFilename = nullptr;
    }
    // The exit code the pump ended the process with, or -1 when it returned.
    int exitCodeOfPump() {
        try {
            pumpMessages();
        } catch (const ProcessExit& exit) {
            return exit.code;
        }
        return -1;
    }

    CountingRenderer counting;
    ScriptedMessages messages;
    ExitCapture exits;
};
