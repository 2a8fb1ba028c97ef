/*
 * Answers the platform's questions. Notices and yes/no questions go to the platform message box,
 * and list selections and save-file names go to a centred tool window that runDialog draws in its
 * own loop until it is answered. Text questions, and any question asked while no window or no tool
 * windows exist, get a default Answer. installQuestionWindows registers the single answerer, and
 * drawQuestionWindowOnce draws one frame of a dialog without waiting for its answer.
 */
#include "shell/question_windows.h"

#include <imgui.h>

#include <cstdio>

#include "platform/files.h"
#include "platform/questions.h"
#include "platform/system.h"
#include "render/renderer.h"
#include "shell/tool_windows.h"
#include "shell/window.h"

namespace {

using platform::Answer;
using platform::Question;
using platform::QuestionKind;

// The height passed with this width is 0, so ImGui fits the window's height to its content.
constexpr float kDialogWidth = 420.0f;

struct Dialog {
    explicit Dialog(const Question& asked) : question(asked), selected(asked.preselected) {}
    // Only a reference is kept, so the question must outlive the dialog; both runDialog and
    // drawQuestionWindowOnce keep it alive for the dialog's whole life.
    const Question& question;
    int selected;
    char path[261] = {};  // the save-file dialog's path: at most 260 characters
    bool done = false;
    Answer answer;
};

// Setting done ends runDialog's loop after the current frame.
void finish(Dialog& dialog, bool given) {
    dialog.done = true;
    dialog.answer.given = given;
}

bool enterPressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter));
}

bool escapePressed() {
    return ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape));
}

// "List selection": the message, the entries, OK (also Enter and a double click) and Cancel (also
// Esc and the close box). OK with nothing selected keeps the dialog open.
void drawListSelection(Dialog& dialog, bool* open) {
    const Question& question = dialog.question;
    ImGui::TextWrapped("%s", question.message.c_str());
    bool confirm = false;
    // A width of -FLT_MIN stretches the box to the window's right edge, with a fixed height of 240
    // pixels.
    if (ImGui::BeginListBox("##entries", ImVec2(-FLT_MIN, 240.0f))) {
        for (size_t i = 0; i < question.entries.size(); ++i) {
            // The index as ID keeps entries with the same text apart as separate widgets.
            ImGui::PushID(int(i));
            if (ImGui::Selectable(question.entries[i].c_str(), dialog.selected == int(i),
                                  ImGuiSelectableFlags_AllowDoubleClick)) {
                dialog.selected = int(i);
                // A double click selects the entry and confirms it in the same frame.
                if (ImGui::IsMouseDoubleClicked(0)) confirm = true;
            }
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
    if (ImGui::Button("OK", ImVec2(100.0f, 0.0f)) || enterPressed()) confirm = true;
    ImGui::SameLine();
    // The close box has already cleared open inside Begin. Cancel is checked before confirm, so
    // Esc wins over Enter or a double click in the same frame.
    if (ImGui::Button("Cancel", ImVec2(100.0f, 0.0f)) || escapePressed() || !*open) {
        finish(dialog, false);
        return;
    }
    // An unlisted preselection, for example -1, leaves OK without effect until an entry is picked.
    bool listed = dialog.selected >= 0 && size_t(dialog.selected) < question.entries.size();
    if (confirm && listed) {
        dialog.answer.index = dialog.selected;
        finish(dialog, true);
    }
}

// The save-file dialog: a path typed or completed from the files of the folder it names.
void drawSaveFile(Dialog& dialog, bool* open) {
    const Question& question = dialog.question;
    ImGui::Text("File name:");
    ImGui::PushItemWidth(-FLT_MIN);
    // This flag is shared by every save-file dialog and reset whenever the window appears, so the
    // path box takes the focus only on the first frame and the user can click elsewhere
    // afterwards.
    static bool focus = true;
    if (ImGui::IsWindowAppearing()) focus = true;
    if (focus) ImGui::SetKeyboardFocusHere();
    focus = false;
    bool confirm = ImGui::InputText("##path", dialog.path, sizeof dialog.path, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::PopItemWidth();
    ImGui::Text("Save as type: %s (*.%s)", question.filter.c_str(), question.defaultExtension.c_str());
    if (ImGui::Button("Save", ImVec2(100.0f, 0.0f))) confirm = true;
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(100.0f, 0.0f)) || escapePressed() || !*open) {
        finish(dialog, false);
        return;
    }
    // An empty path keeps the dialog open.
    if (confirm && dialog.path[0] != '\0') {
        dialog.answer.text = dialog.path;
        finish(dialog, true);
    }
}

void drawDialog(Dialog& dialog) {
    ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowSize(ImVec2(kDialogWidth, 0.0f));
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    bool list = dialog.question.kind == QuestionKind::List;
    // The save-file dialog shows its message as the window title.
    const char* title = list ? "List selection" : dialog.question.message.c_str();
    bool open = true;
    ImGui::Begin(title, &open, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    // Taking the focus again on each frame keeps the dialog in front of the editor's tool windows.
    ImGui::SetWindowFocus();
    // The dialog takes every key: Enter and Esc are its own, and nothing reaches the editor's keys.
    ImGui::CaptureKeyboardFromApp(true);
    if (list)
        drawListSelection(dialog, &open);
    else
        drawSaveFile(dialog, &open);
    ImGui::End();
}

// Runs the dialog's own loop until it is answered.
Answer runDialog(const Question& question) {
    Dialog dialog(question);
    // The starting path is the question's text, cut to 260 characters.
    std::snprintf(dialog.path, sizeof dialog.path, "%s", question.text.c_str());
    while (!dialog.done) {
        pumpMessages();
        // While the window is minimised, messages are still pumped but nothing is drawn.
        if (input.minimised) continue;
        renderer->BeginDrawing();
        renderer->InitRectDrawing();
        beginToolWindowFrame();
        drawDialog(dialog);
        renderToolWindows();
        renderer->EndDrawing();
    }
    return dialog.answer;
}

class QuestionWindows : public platform::QuestionAnswerer {
  public:
    Answer answer(const Question& question) override {
        if (question.kind == QuestionKind::Notice) {
            platform::messageBox(question.message.c_str(), question.caption.c_str(), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Warning);
            // Given, with no index and empty text.
            return Answer{true, -1, {}};
        }
        if (question.kind == QuestionKind::YesNo) {
            platform::MessageAnswer pressed =
                platform::messageBox(question.message.c_str(), question.caption.c_str(),
                                     platform::MessageButtons::YesNo, platform::MessageIcon::Warning);
            return Answer{pressed == platform::MessageAnswer::Yes, -1, {}};
        }
        // Without a window or its tool windows nobody could answer.
        if (!platform::windowExists() || !toolWindowsActive()) return {};
        if (question.kind == QuestionKind::Text) return {};
        return runDialog(question);
    }
};

QuestionWindows questionWindows;

}  // namespace

// A fresh Dialog is made on each call, so its selection, typed path and answer are all dropped
// after the frame.
void drawQuestionWindowOnce(const platform::Question& question) {
    Dialog dialog(question);
    drawDialog(dialog);
}

void installQuestionWindows() {
    platform::setQuestionAnswerer(&questionWindows);
}
