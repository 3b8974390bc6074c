#pragma once

#include "engine/core/Awaitable.h"
#include "startup/ILoadingTask.h"

#include <optional>

namespace Vellum::HyperCasualTemplate::Initialization {

// Waits until every manager of the game has registered its contract, in a fixed order:
// the framework modules first, then the game's managers, CGame last. There is no time-out:
// a manager that never registers holds the loading bar at its step.
class RegisterManagersTask : public ILoadingTask {
public:
    static constexpr int ContractCount = 11;

    int Weight() const override { return 1; }
    std::string ErrorCode() const override { return "RMT"; }
    float Progress() const override { return static_cast<float>(progress) / ContractCount; }
    std::optional<std::string> LoadingText() const override { return "STR_REGISTER_MANAGERS"; }
    std::string Name() const override { return "RegisterManagersTask"; }

    void Start() override;
    void Stop() override {}

    int progress = 0;

private:
    static Engine::Awaitable<> AwaitContracts(std::weak_ptr<ILoadingTask> task);

    // Ends with the task: nothing resumes into a task that is gone.
    std::optional<Engine::Awaitable<>> _routine;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
