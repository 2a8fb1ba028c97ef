#pragma once
// Drives the window code without a display: scripted window messages, message-box answers and
// a process exit that can be caught.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/window.h"

// Plays back the messages a test queued. While alive it is the program's message source.
class ScriptedMessages : public platform::MessageSource {
  public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    bool next(platform::Message& message) override;
    void wait() override { ++waits; }

    ScriptedMessages& push(const platform::Message& message);
    ScriptedMessages& keyDown(int key, bool repeat = false);
    ScriptedMessages& keyUp(int key);
    // One Character message per byte (ASCII text).
    ScriptedMessages& type(const std::string& text);
    ScriptedMessages& mouse(platform::MessageKind kind, int x, int y);
    ScriptedMessages& wheel(int delta);
    ScriptedMessages& size(platform::SizeKind kind, int width, int height);
    ScriptedMessages& activate(bool active);
    ScriptedMessages& simple(platform::MessageKind kind);
    // The messages queued so far belong to one pump: the next pump stops here.
    ScriptedMessages& endPump();

    size_t pending() const { return queue.size(); }
    int waits = 0;  // how often the program blocked waiting for a message

  private:
    std::deque<std::optional<platform::Message>> queue;  // empty entries end a pump
};

struct ProcessExit {
    int code;
};

// While alive, platform::exitProcess throws ProcessExit instead of ending the process.
class ExitCapture {
  public:
    ExitCapture();
    ~ExitCapture();
};

struct AskedQuestion {
    std::string text, caption;
    platform::MessageButtons buttons;
    platform::MessageIcon icon;
};

// While alive, message boxes are answered with `answer` and recorded in asked().
class MessageBoxScript {
  public:
    explicit MessageBoxScript(platform::MessageAnswer answer);
    ~MessageBoxScript();
    static const std::vector<AskedQuestion>& asked();
};
