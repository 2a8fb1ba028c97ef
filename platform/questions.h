#pragma once
// Questions the program asks the user: the modal list chooser, a typed text, a yes/no box and the
// save-file dialog. Every question goes through ask(), which hands it to the installed answerer:
// the program installs one that shows windows; without one (tests, orvale-tool's console) the
// answers come from a queue that the caller fills beforehand.

#include <string>
#include <vector>

namespace platform {

enum class QuestionKind {
    List,      // choose one of entries
    Text,      // type a text (a one-line field prefilled with text)
    YesNo,     // a message box with Yes and No
    SaveFile,  // choose a host path to write to
    Notice,    // a warning box with OK: nothing to answer
};

struct Question {
    QuestionKind kind = QuestionKind::List;
    std::string message;               // the list's or prompt's message, the box's text, the dialog's title
    std::string caption;               // YesNo: the box's caption
    std::vector<std::string> entries;  // List: in the order shown; the answer is an index into them
    int preselected = 0;               // List: an index outside the entries selects nothing
    std::string text;                  // Text and SaveFile: what the field holds at first
    std::string filter;                // SaveFile: the file type's name ("QXP")
    std::string defaultExtension;      // SaveFile: added to a name typed without one ("qxp")
};

struct Answer {
    bool given = false;  // false: cancelled, closed, or No
    int index = -1;      // List: the chosen entry
    std::string text;    // Text and SaveFile: what was typed or chosen
};

// Whoever answers the questions: the program's windows, or a queue.
class QuestionAnswerer {
  public:
    virtual ~QuestionAnswerer() = default;
    // Blocks until the user answered.
    virtual Answer answer(const Question& question) = 0;
};

// Installs the answerer (null: the queue). The caller keeps it alive while installed.
void setQuestionAnswerer(QuestionAnswerer* answerer);
// Whether the queue answers (no answerer installed): questions are then answered at once.
bool questionsAnsweredFromQueue();
// Asks the installed answerer, or takes the queue's next answer.
Answer ask(const Question& question);

// The queue's answers, one per question, in order (a notice takes none: its caption and text go to
// standard error): an entry by its text as listed, a typed text or
// path, "yes", "no", or "cancel". A question asked while the queue is empty is cancelled, and the
// question is printed on standard error, as is an answer that does not fit its question (an entry
// that is not listed); both count as cancelled.
void queueAnswer(const std::string& words);
void clearQueuedAnswers();
size_t queuedAnswerCount();

}  // namespace platform
