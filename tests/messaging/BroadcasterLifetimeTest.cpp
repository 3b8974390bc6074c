#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "messaging/Broadcaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Engine;
using namespace Vellum::Utils;

namespace {
class Listening : public Component {
public:
    int* heard = nullptr;
    void OnEvent(EventParams) { ++*heard; }
};
} // namespace

// A listener made from a component's member lives as long as the component: once the
// component is gone (destroyed, or its whole runtime ended) raising the code calls nothing.
TEST(BroadcasterLifetime, ComponentListenersEndWithTheirComponent) {
    struct Case {
        const char* name;
        // Ends the listener's component; may replace the runtime.
        std::function<void(std::unique_ptr<Runtime>&, Listening*)> end;
    };
    const Case cases[] = {
        {"component destroyed",
         [](std::unique_ptr<Runtime>&, Listening* l) { GameObject::DestroyImmediate(l); }},
        {"scene object destroyed",
         [](std::unique_ptr<Runtime>&, Listening* l) { GameObject::DestroyImmediate(&l->GetGameObject()); }},
        {"runtime ended",
         [](std::unique_ptr<Runtime>& rt, Listening*) {
             rt.reset();
             rt = std::make_unique<Runtime>();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rt = std::make_unique<Runtime>();
        int heard = 0;
        auto* listener = GameObject::Create("Listener")->AddComponent<Listening>();
        listener->heard = &heard;
        // Raised through the run's broadcaster and through one the test owns.
        Broadcaster own;
        for (Broadcaster* bus : {&Broadcaster::Instance(), &own}) {
            bus->AddListener(-1, EventListener::Of<&Listening::OnEvent>(listener));
            bus->AddListener(GameObject::Create("Bound"), 5,
                             EventListener::Of<&Listening::OnEvent>(listener));
        }
        Broadcaster::Instance().Invoke(-1);
        own.Invoke(-1);
        ASSERT_EQ(heard, 2);
        c.end(rt, listener);
        Broadcaster::Instance().Invoke(-1);
        own.Invoke(-1);
        EXPECT_EQ(heard, 2);
        EXPECT_EQ(Broadcaster::Instance().ListenerCount(-1), 0);
        EXPECT_EQ(own.ListenerCount(-1), 0);
    }
}
