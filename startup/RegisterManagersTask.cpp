/*
 * Waits for one contract after another in a chain of coroutines. Start launches AwaitContracts,
 * each Step that finds its contract adds one to progress, and the end of the chain raises
 * Complete, which the queue listens to. The coroutines hold the task weakly, because the task owns
 * them and a shared pointer would keep it alive.
 */
#include "startup/RegisterManagersTask.h"

#include "common/App.h"
#include "common/modules/CInput.h"
#include "common/modules/CVibrationsManager.h"
#include "game/managers/CCollection.h"
#include "game/managers/CConfig.h"
#include "game/managers/CData.h"
#include "game/managers/CGame.h"
#include "game/managers/CRateUs.h"
#include "game/managers/CSound.h"
#include "graphics/CQM.h"
#include "graphics/ShadersWarmUp.h"
#include "gui/CGUI.h"
#include "messaging/VellumLog.h"

#include <typeinfo>

namespace Vellum::HyperCasualTemplate::Initialization {

namespace {
using Quillon::Common::App;
using Quillon::Common::Modules;
namespace M = Vellum::HyperCasualTemplate::Managers;

// One step: wait for the contract, then count it, unless the task went away meanwhile.
template <class T>
Engine::Awaitable<bool> Step(Quillon::Common::Container& container, std::weak_ptr<ILoadingTask> task) {
    co_await container.ResolveAsync<T>();
    // Checked after the wait, as the task may have been dropped during it; false ends the whole
    // chain.
    auto self = task.lock();
    if (!self) co_return false;
    Vellum::Utils::VellumLog::LogFormat("[RegisterManagersTask] Found {0}", Quillon::Common::ShortTypeName(typeid(T)));
    // With 3 of 11 found, Progress returns about 0.27. The cast holds because the pointer comes
    // from this class's own Start.
    ++static_cast<RegisterManagersTask&>(*self).progress;
    co_return true;
}
} // namespace

void RegisterManagersTask::Start() {
    _routine.emplace(AwaitContracts(weak_from_this()));
}

Engine::Awaitable<> RegisterManagersTask::AwaitContracts(std::weak_ptr<ILoadingTask> task) {
    auto& modules = Modules::All();
    auto& common = App::Common();
    // A contract that registers early is counted only when its turn comes. The number of steps has
    // to match ContractCount, or progress would not end at 1.
    if (!co_await Step<Quillon::Common::CInput>(modules, task)) co_return;
    if (!co_await Step<Vellum::Gui::CGUI>(modules, task)) co_return;
    if (!co_await Step<Quillon::Common::CVibrationsManager>(modules, task)) co_return;
    if (!co_await Step<Vellum::GameGraphics::CShadersWarmUpHelper>(modules, task)) co_return;
    if (!co_await Step<Vellum::GameGraphics::CQM>(modules, task)) co_return;
    if (!co_await Step<M::CConfig>(common, task)) co_return;
    if (!co_await Step<M::CData>(common, task)) co_return;
    if (!co_await Step<M::CCollection>(common, task)) co_return;
    if (!co_await Step<M::CSound>(common, task)) co_return;
    if (!co_await Step<M::CRateUs>(common, task)) co_return;
    if (!co_await Step<M::CGame>(common, task)) co_return;
    if (auto self = task.lock()) self->Complete(self);
}

} // namespace Vellum::HyperCasualTemplate::Initialization
