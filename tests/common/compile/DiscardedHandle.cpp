// Compiled by the build's compile checks, once per CASE: with CASE 0 every handle is kept and
// the file must compile; with any other CASE one handle is thrown away, which must not compile
// (the subscription or registration would end at once).
#include "common/Container.h"
#include "engine/reactive/ObservableValue.h"
#include "engine/reactive/Signal.h"
#include "engine/reactive/Stream.h"

#include <memory>

namespace {
class CProbe : public Quillon::Common::Contract<CProbe> {};
} // namespace

void Probe(Quillon::Common::Container& container, Engine::Signal<int>& signal,
           Engine::ObservableValue<int>& value, Engine::Stream<int> stream, Engine::IFrameScheduler& frames) {
    auto contract = std::make_shared<CProbe>();
    Engine::SubscriptionBag keep;
#if CASE == 0
    keep.Add(container.Register(contract));
    keep.Add(signal.Subscribe([](int) {}));
    keep.Add(value.Subscribe([](int) {}));
    keep.Add(stream.Subscribe([](int) {}));
    keep.Add(frames.After(1.0, false, [] {}));
    signal.Subscribe([](int) {}).AddTo(keep);
#elif CASE == 1
    container.Register(contract);
#elif CASE == 2
    container.Register(contract, &typeid(CProbe));
#elif CASE == 3
    signal.Subscribe([](int) {});
#elif CASE == 4
    value.Subscribe([](int) {});
#elif CASE == 5
    stream.Subscribe([](int) {});
#elif CASE == 6
    frames.After(1.0, false, [] {});
#elif CASE == 7
    Engine::Subscription::FromAction([] {});
#endif
}
