/*
 * Sends each question either to an installed QuestionAnswerer or to a queue of answers. With no
 * answerer, answerFromQueue takes the queue's oldest entry and turns it into an Answer for the
 * kind of question. A notice is printed on standard error and takes no entry. A question left
 * unanswered, or with an answer that does not fit, is printed and cancelled. The queue and the
 * answerer are shared process-wide; answers must be queued before the questions are asked.
 */
#include "platform/questions.h"

#include <cstdio>
#include <deque>

namespace platform {

namespace {

QuestionAnswerer* installed = nullptr;
std::deque<std::string> queued;

const char* kindName(QuestionKind kind) {
    switch (kind) {
        case QuestionKind::List: return "list";
        case QuestionKind::Text: return "text";
        case QuestionKind::YesNo: return "yes/no";
        case QuestionKind::SaveFile: return "save file";
        case QuestionKind::Notice: return "notice";
    }
    return "?";
}

// The question as the console shows it: its kind and message, then the entries of a list.
void printQuestion(const Question& question, const char* why) {
    std::string message = question.message;
    // Newlines are flattened so each printed question stays on one line.
    for (char& c : message)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s (%s): \"%s\"", why, kindName(question.kind), message.c_str());
    if (question.kind == QuestionKind::List) {
        std::fprintf(stderr, " [");
        for (size_t i = 0; i < question.entries.size(); ++i)
            std::fprintf(stderr, "%s\"%s\"", i ? ", " : "", question.entries[i].c_str());
        std::fprintf(stderr, "]");
    }
    std::fprintf(stderr, "\n");
}

Answer answerFromQueue(const Question& question) {
    if (question.kind == QuestionKind::Notice) {
        std::fprintf(stderr, "%s: %s\n", question.caption.c_str(), question.message.c_str());
        // A notice is given, with no index and no text.
        return Answer{true, -1, {}};
    }
    if (queued.empty()) {
        printQuestion(question, "unanswered question");
        // An empty queue gives the default Answer: given is false and index is -1.
        return {};
    }
    std::string words = queued.front();
    queued.pop_front();
    // "cancel" is taken from the queue and cancels a question of any kind.
    if (words == "cancel") return {};
    Answer answer;
    switch (question.kind) {
        case QuestionKind::List:
            // Entries are compared exactly, so letter case must match. With duplicate entries the
            // first index wins.
            for (size_t i = 0; i < question.entries.size(); ++i)
                if (question.entries[i] == words) return Answer{true, int(i), words};
            printQuestion(question, ("the answer \"" + words + "\" is not listed").c_str());
            return {};
        case QuestionKind::YesNo:
            if (words == "yes") return Answer{true, -1, words};
            // "no" is a valid answer but counts as not given.
            if (words == "no") return {};
            printQuestion(question, ("the answer \"" + words + "\" is neither yes nor no").c_str());
            return {};
        case QuestionKind::Notice:
        case QuestionKind::Text:
        case QuestionKind::SaveFile:
            // Text and save-file answers are taken word for word, so even "yes" becomes the text.
            answer.given = true;
            answer.text = words;
            return answer;
    }
    return {};
}

}  // namespace

void setQuestionAnswerer(QuestionAnswerer* answerer) {
    installed = answerer;
}

bool questionsAnsweredFromQueue() {
    return installed == nullptr;
}

Answer ask(const Question& question) {
    return installed ? installed->answer(question) : answerFromQueue(question);
}

void queueAnswer(const std::string& words) {
    queued.push_back(words);
}

void clearQueuedAnswers() {
    queued.clear();
}

size_t queuedAnswerCount() {
    return queued.size();
}

}  // namespace platform
