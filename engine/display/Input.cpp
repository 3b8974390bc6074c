/*
 * Keeps the latest keyboard and pointer state in one static object, written by the Report calls
 * and read by the polling calls. Key presses and releases are stamped with a frame number, and a
 * key counts as gone down or up while its stamp equals the current frame. Pointer reports also go
 * on to the registered sink.
 */
#include "engine/display/Input.h"

#include "engine/core/Runtime.h"

#include <stdexcept>

namespace Engine {

namespace {

struct KeyState {
    bool held = false;
    long downFrame = -1;
    long upFrame = -1;
};

struct InputState {
    IPointerSink* sink = nullptr;
    KeyState keys[kKeyCount];
    glm::vec2 pointer{0.0f};
    bool pointerPressed = false;
};

InputState& State() {
    static InputState state;
    return state;
}

KeyState& KeyOf(Key key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index >= kKeyCount) throw std::invalid_argument("key");
    return State().keys[index];
}

// The frame an event belongs to: the one running, or the next one between frames.
long EventFrame() {
    if (!Runtime::Exists()) return 0;
    const Runtime& rt = Runtime::Current();
    // Between frames with a count of 10, an event is stamped 11, so GetKeyDown turns true once the
    // count reaches 11.
    return rt.InFrame() ? rt.FrameCount() : rt.FrameCount() + 1;
}

long CurrentFrame() {
    return Runtime::Exists() ? Runtime::Current().FrameCount() : 0;
}

} // namespace

void Input::SetPointerSink(IPointerSink* sink) {
    State().sink = sink;
}

IPointerSink* Input::PointerSink() {
    return State().sink;
}

Signal<>& Input::BackPressed() {
    static Signal<> signal;
    return signal;
}

bool Input::GetKeyDown(Key key) {
    return KeyOf(key).downFrame == CurrentFrame();
}

bool Input::GetKey(Key key) {
    return KeyOf(key).held;
}

bool Input::GetKeyUp(Key key) {
    return KeyOf(key).upFrame == CurrentFrame();
}

glm::vec2 Input::PointerPosition() {
    return State().pointer;
}

bool Input::IsPointerPressed() {
    return State().pointerPressed;
}

void Input::ReportKeyDown(Key key) {
    KeyState& k = KeyOf(key);
    // Auto-repeat from a held key is not a new press.
    if (k.held) return;
    // The key state is stored before the signal is raised, so a listener already sees the key as
    // held.
    k.held = true;
    k.downFrame = EventFrame();
    if (key == Key::Escape) BackPressed().Execute();
}

void Input::ReportKeyUp(Key key) {
    KeyState& k = KeyOf(key);
    // A tap that starts and ends between two frames leaves `held` false, yet both stamps match the
    // next frame, so GetKeyDown and GetKeyUp still report it.
    if (!k.held) return;
    k.held = false;
    k.upFrame = EventFrame();
}

void Input::ReportPointerDown(glm::vec2 position) {
    InputState& s = State();
    s.pointer = position;
    s.pointerPressed = true;
    if (s.sink) s.sink->PointerDown(position);
}

void Input::ReportPointerMove(glm::vec2 position) {
    InputState& s = State();
    s.pointer = position;
    if (s.sink) s.sink->PointerMove(position);
}

void Input::ReportPointerUp(glm::vec2 position) {
    InputState& s = State();
    s.pointer = position;
    s.pointerPressed = false;
    if (s.sink) s.sink->PointerUp(position);
}

void Input::Reset() {
    State() = InputState{};
}

} // namespace Engine
