/*
 * Keeps one replaceable implementation of each device facility for the whole process. Getters go
 * through Current, which creates the headless form on first use, and setters through Replace,
 * which swaps the slot. One mutex guards all the slots, but not the use of a returned reference,
 * so callers must not hold one across a replacement or reset.
 */
#include "engine/platform/Devices.h"

#include "engine/platform/RecordingHaptics.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/ScriptedDeviceScore.h"
#include "engine/platform/ScriptedUptimeClock.h"
#include "engine/platform/ScriptedWebRequest.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

namespace {

// An empty slot means that the headless form has yet to be made. The slots are shared, though
// setters take unique pointers, so another owner can keep a form alive after it is replaced.
struct Forms {
    std::mutex mutex;
    std::shared_ptr<IHaptics> haptics;
    std::shared_ptr<IUrlOpener> urlOpener;
    std::shared_ptr<IWebRequest> webRequest;
    std::shared_ptr<IUptimeClock> uptimeClock;
    std::shared_ptr<IDeviceScore> deviceScore;
};

Forms& TheForms() {
    // Built on the first call, which the language makes thread-safe, so it also works during
    // static initialisation elsewhere.
    static Forms forms;
    return forms;
}

// The member pointer picks the slot, so one body serves every facility. The headless constructor
// runs under the lock and must not call back into Devices, as the mutex is not recursive.
template <class Form, class Headless>
Form& Current(std::shared_ptr<Form> Forms::*slot) {
    Forms& forms = TheForms();
    std::lock_guard lock(forms.mutex);
    auto& form = forms.*slot;
    if (!form) form = std::make_shared<Headless>();
    return *form;
}

template <class Form>
void Replace(std::shared_ptr<Form> Forms::*slot, std::unique_ptr<Form> form, const char* name) {
    if (!form) throw std::invalid_argument(std::string(name) + ": a device form is required");
    std::shared_ptr<Form> previous;
    {
        Forms& forms = TheForms();
        std::lock_guard lock(forms.mutex);
        // The new shared_ptr is complete before the exchange, so if its allocation throws, the
        // slot keeps its old form.
        previous = std::exchange(forms.*slot, std::shared_ptr<Form>(std::move(form)));
    }
    // `previous` is released outside the lock: its destructor may take time or log.
}

} // namespace

IHaptics& Devices::Haptics() {
    return Current<IHaptics, RecordingHaptics>(&Forms::haptics);
}
void Devices::SetHaptics(std::unique_ptr<IHaptics> haptics) {
    Replace(&Forms::haptics, std::move(haptics), "haptics");
}

IUrlOpener& Devices::UrlOpener() {
    return Current<IUrlOpener, RecordingUrlOpener>(&Forms::urlOpener);
}
void Devices::SetUrlOpener(std::unique_ptr<IUrlOpener> urlOpener) {
    Replace(&Forms::urlOpener, std::move(urlOpener), "urlOpener");
}

IWebRequest& Devices::WebRequest() {
    return Current<IWebRequest, ScriptedWebRequest>(&Forms::webRequest);
}
void Devices::SetWebRequest(std::unique_ptr<IWebRequest> webRequest) {
    Replace(&Forms::webRequest, std::move(webRequest), "webRequest");
}

IUptimeClock& Devices::UptimeClock() {
    return Current<IUptimeClock, ScriptedUptimeClock>(&Forms::uptimeClock);
}
void Devices::SetUptimeClock(std::unique_ptr<IUptimeClock> uptimeClock) {
    Replace(&Forms::uptimeClock, std::move(uptimeClock), "uptimeClock");
}

IDeviceScore& Devices::DeviceScore() {
    return Current<IDeviceScore, ScriptedDeviceScore>(&Forms::deviceScore);
}
void Devices::SetDeviceScore(std::unique_ptr<IDeviceScore> deviceScore) {
    Replace(&Forms::deviceScore, std::move(deviceScore), "deviceScore");
}

void Devices::ResetToHeadless() {
    // Takes over the old forms and is destroyed after the inner block, so their destructors run
    // without the lock held. Its own mutex is never used.
    Forms replaced;
    {
        Forms& forms = TheForms();
        std::lock_guard lock(forms.mutex);
        // Slots are only emptied here; the next getter call makes a fresh headless form. Doing all
        // of them under one lock keeps other threads from seeing a half-finished reset.
        replaced.haptics = std::exchange(forms.haptics, nullptr);
        replaced.urlOpener = std::exchange(forms.urlOpener, nullptr);
        replaced.webRequest = std::exchange(forms.webRequest, nullptr);
        replaced.uptimeClock = std::exchange(forms.uptimeClock, nullptr);
        replaced.deviceScore = std::exchange(forms.deviceScore, nullptr);
    }
}

} // namespace Engine
