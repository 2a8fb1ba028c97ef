// The questions interface without an answerer installed: answers come from the queue, one per
// question, and whatever does not fit counts as cancelled.

#include <gtest/gtest.h>

#include "platform/questions.h"

namespace {

using platform::Answer;
using platform::Question;
using platform::QuestionKind;

Question list(std::vector<std::string> entries) {
    Question question;
    question.kind = QuestionKind::List;
    question.message = "Pick one:";
    question.entries = std::move(entries);
    return question;
}

Question ofKind(QuestionKind kind) {
    Question question;
    question.kind = kind;
    question.message = "Well?";
    return question;
}

class QuestionsTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::clearQueuedAnswers(); }
    void TearDown() override { platform::clearQueuedAnswers(); }
};

TEST_F(QuestionsTest, EachQuestionTakesTheNextAnswerThatFitsIt) {
    const struct {
        Question question;
        const char* queued;
        bool given;
        int index;
        const char* text;
    } cases[] = {
        {list({"a", "b b", "c"}), "b b", true, 1, "b b"},
        {list({"a", "a"}), "a", true, 0, "a"},                 // the first of equal entries
        {list({"a", "b"}), "B", false, -1, ""},                // entries match with their letter case
        {list({"a", "cancel"}), "cancel", false, -1, ""},       // cancel is never an entry
        {list({}), "a", false, -1, ""},                        // nothing to choose from
        {ofKind(QuestionKind::YesNo), "yes", true, -1, "yes"},
        {ofKind(QuestionKind::YesNo), "no", false, -1, ""},
        {ofKind(QuestionKind::YesNo), "maybe", false, -1, ""},
        {ofKind(QuestionKind::Text), "  two words ", true, -1, "  two words "},
        {ofKind(QuestionKind::Text), "cancel", false, -1, ""},
        {ofKind(QuestionKind::SaveFile), "/tmp/out.qxp", true, -1, "/tmp/out.qxp"},
    };
    for (const auto& c : cases) {
        platform::queueAnswer(c.queued);
        testing::internal::CaptureStderr();
        Answer answer = platform::ask(c.question);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer.given, c.given) << c.queued;
        EXPECT_EQ(answer.index, c.index) << c.queued;
        if (c.given) {
            EXPECT_EQ(answer.text, c.text) << c.queued;
        }
        EXPECT_EQ(platform::queuedAnswerCount(), 0u) << c.queued;
    }
}

// An empty queue cancels and says what was asked; a notice is shown on standard error and takes
// no answer from the queue.
TEST_F(QuestionsTest, UnansweredQuestionsAreCancelledAndNoticesTakeNoAnswer) {
    testing::internal::CaptureStderr();
    Answer answer = platform::ask(list({"x", "y"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "unanswered question (list): \"Pick one:\" [\"x\", \"y\"]\n");
    EXPECT_FALSE(answer.given);

    platform::queueAnswer("y");
    Question notice = ofKind(QuestionKind::Notice);
    notice.caption = "orvale";
    notice.message = "Careful.\nReally.";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platform::ask(notice).given);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "orvale: Careful.\nReally.\n");
    EXPECT_EQ(platform::queuedAnswerCount(), 1u);
    EXPECT_EQ(platform::ask(list({"x", "y"})).index, 1);
}

class FixedAnswerer : public platform::QuestionAnswerer {
  public:
    Answer answer(const Question& question) override {
        asked.push_back(question.message);
        return Answer{true, 0, "typed"};
    }
    std::vector<std::string> asked;
};

// An installed answerer takes every question; the queue waits untouched.
TEST_F(QuestionsTest, AnInstalledAnswererAnswersInsteadOfTheQueue) {
    FixedAnswerer answerer;
    platform::queueAnswer("y");
    platform::setQuestionAnswerer(&answerer);
    EXPECT_FALSE(platform::questionsAnsweredFromQueue());
    EXPECT_EQ(platform::ask(list({"x", "y"})).index, 0);
    platform::setQuestionAnswerer(nullptr);
    EXPECT_TRUE(platform::questionsAnsweredFromQueue());
    EXPECT_EQ(answerer.asked, std::vector<std::string>{"Pick one:"});
    EXPECT_EQ(platform::queuedAnswerCount(), 1u);
}

}  // namespace
