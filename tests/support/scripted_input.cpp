/*
 * Replaces three platform hooks with test doubles for as long as each guard object lives:
 * ScriptedMessages installs itself as the message source and hands out the messages a test queued,
 * ExitCapture turns a process exit into a thrown ProcessExit, and MessageBoxScript answers every
 * message box with one fixed answer while recording what was asked. The answer and the recorded
 * questions live in file-level variables shared by every MessageBoxScript, so only the most
 * recently constructed one takes effect. Each destructor sets its hook back to null.
 */
#include "tests/support/scripted_input.h"

namespace {

// Marked noreturn because it always leaves by throwing; the test catches ProcessExit and reads the
// exit code from it.
[[noreturn]] void throwExit(int code) {
    throw ProcessExit{code};
}

platform::MessageAnswer scriptedAnswer = platform::MessageAnswer::Ok;
std::vector<AskedQuestion> questions;

// Installed as the message-box handler: each call appends one question, in the order asked, and
// returns the answer given to the latest MessageBoxScript constructor.
platform::MessageAnswer answerScripted(const char* text, const char* caption,
                                       platform::MessageButtons buttons, platform::MessageIcon icon) {
    questions.push_back({text, caption, buttons, icon});
    return scriptedAnswer;
}

}  // namespace

ScriptedMessages::ScriptedMessages() {
    platform::setMessageSource(this);
}

ScriptedMessages::~ScriptedMessages() {
    platform::setMessageSource(nullptr);
}

// Returns false both on an empty queue and on an endPump marker; the marker is consumed, so the
// next pump starts after it. For the queue [A, marker, B], the first pump gets A and then false,
// and the second gets B and then false.
bool ScriptedMessages::next(platform::Message& message) {
    if (queue.empty()) return false;
    std::optional<platform::Message> front = queue.front();
    queue.pop_front();
    if (!front) return false;
    message = *front;
    return true;
}

ScriptedMessages& ScriptedMessages::endPump() {
    queue.push_back(std::nullopt);
    return *this;
}

ScriptedMessages& ScriptedMessages::push(const platform::Message& message) {
    queue.push_back(message);
    return *this;
}

ScriptedMessages& ScriptedMessages::keyDown(int key, bool repeat) {
    platform::Message message{platform::MessageKind::KeyDown};
    message.key = key;
    message.repeat = repeat;
    return push(message);
}

ScriptedMessages& ScriptedMessages::keyUp(int key) {
    platform::Message message{platform::MessageKind::KeyUp};
    message.key = key;
    return push(message);
}

ScriptedMessages& ScriptedMessages::type(const std::string& text) {
    // Iterating as unsigned char keeps bytes above 127 from being sign-extended into negative
    // character values.
    for (unsigned char c : text) {
        platform::Message message{platform::MessageKind::Character};
        message.character = c;
        push(message);
    }
    return *this;
}

ScriptedMessages& ScriptedMessages::mouse(platform::MessageKind kind, int x, int y) {
    platform::Message message{kind};
    message.x = x;
    message.y = y;
    return push(message);
}

ScriptedMessages& ScriptedMessages::wheel(int delta) {
    platform::Message message{platform::MessageKind::MouseWheel};
    message.wheelDelta = delta;
    return push(message);
}

ScriptedMessages& ScriptedMessages::size(platform::SizeKind kind, int width, int height) {
    platform::Message message{platform::MessageKind::Size};
    message.sizeKind = kind;
    // A Size message carries the width in x and the height in y.
    message.x = width;
    message.y = height;
    return push(message);
}

ScriptedMessages& ScriptedMessages::activate(bool active) {
    platform::Message message{platform::MessageKind::Activate};
    message.active = active;
    return push(message);
}

ScriptedMessages& ScriptedMessages::simple(platform::MessageKind kind) {
    return push(platform::Message{kind});
}

ExitCapture::ExitCapture() {
    platform::setExitHandler(throwExit);
}

ExitCapture::~ExitCapture() {
    platform::setExitHandler(nullptr);
}

MessageBoxScript::MessageBoxScript(platform::MessageAnswer answer) {
    scriptedAnswer = answer;
    // Drops questions recorded under an earlier script, so asked() holds only those put since this
    // one began.
    questions.clear();
    platform::setMessageBoxHandler(answerScripted);
}

MessageBoxScript::~MessageBoxScript() {
    platform::setMessageBoxHandler(nullptr);
}

const std::vector<AskedQuestion>& MessageBoxScript::asked() {
    return questions;
}
