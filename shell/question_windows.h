#pragma once
// The program's answers to the questions of platform/questions.h: the modal "List selection"
// chooser and the save-file dialog drawn with the tool windows, and yes/no message boxes. While one
// is open the frame loop stands still: only messages are pumped and the dialog is drawn.

// Installs the windows as the answerer of every question (start-up, once the window exists).
void installQuestionWindows();

namespace platform {
struct Question;
}

// Draws the window that would answer a list or save-file question for one frame, inside a
// tool-window frame, without waiting for the answer: tests lay the dialog out with it to know
// where a user clicks.
void drawQuestionWindowOnce(const platform::Question& question);
