#pragma once

#include "startup/ITask.h"

#include <optional>
#include <string>

namespace Vellum::HyperCasualTemplate::Initialization {

// A task of the start-up loading queue: its share of the loading bar, what it reports on
// failure, its own progress and the text to show while it runs.
class ILoadingTask : public ITask<ILoadingTask> {
public:
    virtual int Weight() const = 0;
    std::string ErrorMsg;
    virtual std::string ErrorCode() const = 0;
    // 0..1, or negative when the task has no progress to tell.
    virtual float Progress() const = 0;
    // Localisation key of the text to show while the task runs; none for no text.
    virtual std::optional<std::string> LoadingText() const = 0;
    bool SendLoadingEvent = false;
    // The class name, for log lines.
    virtual std::string Name() const = 0;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
