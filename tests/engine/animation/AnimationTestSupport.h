/*
 * Shared helpers for the animation tests. EventProbe sits beside an Animator and turns each event
 * it receives into an EventCall in a list owned by the test, which FramesOf then reduces to frame
 * numbers. LogCapture does the same for log messages of one type, and FixturePath locates
 * controller files.
 */
#pragma once

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One call made by an animation event.
struct EventCall {
    long Frame;
    std::string Who;
    std::string Function;
    Engine::MethodArg Arg;
};
using EventCalls = std::vector<EventCall>;

// Receives animation events by name and writes them, with the frame, to a shared list.
class EventProbe : public Engine::Component {
public:
    // Registers the methods before the probe can receive an event. The list is not owned and must
    // be alive whenever an event is delivered.
    EventProbe(EventCalls* calls, std::string who) : _calls(calls), _who(std::move(who)) { Register(); }

    // One method for each kind of argument an event can carry: none, int, float and string.
    void Step() { Add("Step", {}); }
    void Hit(int n) { Add("Hit", n); }
    void Shake(float amount) { Add("Shake", amount); }
    void Say(const std::string& line) { Add("Say", line); }

private:
    static void Register() {
        // The static initialiser runs once per process, however many probes are created.
        static const bool once = [] {
            Engine::Methods::Register<EventProbe>("Step", &EventProbe::Step);
            Engine::Methods::Register<EventProbe>("Hit", &EventProbe::Hit);
            Engine::Methods::Register<EventProbe>("Shake", &EventProbe::Shake);
            Engine::Methods::Register<EventProbe>("Say", &EventProbe::Say);
            return true;
        }();
        (void)once;
    }
    void Add(const char* function, Engine::MethodArg arg) {
        _calls->push_back({Engine::Time::FrameCount(), _who, function, std::move(arg)});
    }

    EventCalls* _calls;
    std::string _who;
};

// Keeps call order and repeats, so an event that fires twice in one frame gives that frame twice.
inline std::vector<long> FramesOf(const EventCalls& calls, const std::string& function) {
    std::vector<long> frames;
    for (const EventCall& c : calls)
        if (c.Function == function) frames.push_back(c.Frame);
    return frames;
}

// Keeps log messages of one type while alive, and keeps them off the test output.
class LogCapture {
public:
    explicit LogCapture(Engine::LogType type) : _wasEnabled(Engine::Debug::OutputEnabled()) {
        Engine::Debug::SetOutputEnabled(false);
        // The handler holds this, which is why copying is disabled. _sub is declared last so that
        // it is destroyed first, while Messages still exists.
        _sub = Engine::Debug::MessageReceived().Subscribe([this, type](const Engine::LogMessage& m) {
            if (m.Type == type) Messages.push_back(m.Text);
        });
    }
    ~LogCapture() { Engine::Debug::SetOutputEnabled(_wasEnabled); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Messages;

private:
    bool _wasEnabled;
    Engine::Subscription _sub;
};

inline std::string FixturePath(const std::string& name) {
    return std::string(QB_SOURCE_DIR) + "/tests/engine/animation/fixtures/" + name;
}
