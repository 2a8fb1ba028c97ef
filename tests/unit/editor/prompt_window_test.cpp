// The prompt window driven through a Dear ImGui context of its own, with mouse and typed input:
// a double click confirms the line under the mouse, whatever the filter hides above it.

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "editor/prompts.h"
#include "platform/questions.h"
#include "tests/support/imgui_layout.h"

namespace {

// Someone answers, so the prompt window opens instead of taking the queue's answer.
class NobodyAnswers : public platform::QuestionAnswerer {
  public:
    platform::Answer answer(const platform::Question&) override { return {}; }
};

class PromptWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = ImGui::GetCurrentContext();
        context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1024.0f, 768.0f);
        io.DeltaTime = 1.0f / 60.0f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        platform::setQuestionAnswerer(&nobody);
    }
    void TearDown() override {
        closePrompt();
        platform::setQuestionAnswerer(nullptr);
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
    }

    void frame() {
        ImGui::NewFrame();
        drawPromptWindow();
        ImGui::Render();
    }
    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame();
    }
    void click() {
        ImGui::GetIO().MouseDown[0] = true;
        frame();
        ImGui::GetIO().MouseDown[0] = false;
        frame();
    }
    void doubleClickOn(int row) {
        ImGui::GetIO().MousePos = listLineCentre("Prompt##NDlgBox", row);
        frame();
        click();
        click();
    }

    ImGuiContext* previous = nullptr;
    ImGuiContext* context = nullptr;
    NobodyAnswers nobody;
};

TEST_F(PromptWindowTest, ADoubleClickConfirmsTheLineUnderTheMouseWhateverTheFilterHides) {
    const std::vector<std::string> entries = {"BUILDING Manor", "CHARACTER Peasant", "PROP Tree", "PROP Rock"};
    struct Case {
        const char* filter;
        int row;       // among the lines shown
        int expected;  // index in the entries
    } cases[] = {
        {"", 1, 1},           // no filter: rows are indices
        {"prop", 0, 2},       // the first two hidden: the first line shown is "PROP Tree"
        {"prop", 1, 3},
        {"-tree", 2, 3},      // a line hidden between shown ones
        {"rock,manor", 1, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string("filter \"") + test.filter + "\", row " + std::to_string(test.row));
        int chosen = -1;
        openListPrompt(entries, nullptr, 0, [&chosen](int index) { chosen = index; });
        frame();  // asks for the keyboard focus on the filter
        frame();  // the filter takes it
        type(test.filter);
        doubleClickOn(test.row);
        EXPECT_EQ(chosen, test.expected);
        EXPECT_FALSE(promptOpen());
    }
}

TEST_F(PromptWindowTest, ASingleClickOnlySelectsAndCancelRunsNothing) {
    int chosen = -1;
    openListPrompt({"one", "two", "three"}, nullptr, 0, [&chosen](int index) { chosen = index; });
    frame();
    frame();
    ImGui::GetIO().MousePos = listLineCentre("Prompt##NDlgBox", 2);
    frame();
    click();
    EXPECT_TRUE(promptOpen());
    EXPECT_EQ(chosen, -1);
    closePrompt();
    EXPECT_EQ(chosen, -1);
}

}  // namespace
