/*
 * Pins down the event broadcaster: listeners register under an integer code, either globally or
 * bound to one game object, and a raise calls those of its code and scope in the order they were
 * added. The fixture gives each test a fresh bus, a log capture and two receivers that append to a
 * shared call list, which Take reads and empties between steps. Removal relies on listener
 * equality, which goes by target and operation. A missing target is reported as an error line in
 * the log, whereas a listener's exception reaches the sender. The last test covers the argument
 * cursor by itself.
 */
#include "LogCapture.h"

#include "engine/core/GameObject.h"
#include "engine/core/HeadlessDriver.h"
#include "engine/core/Runtime.h"
#include "messaging/Broadcaster.h"

#include <gtest/gtest.h>

#include <utility>

using namespace Engine;
using namespace Vellum::Utils;
using Calls = std::vector<std::string>;

namespace Probe {
// Records which listener ran, in order.
struct Receiver {
    std::string id;
    // Not owned; the list has to outlive every call made through the receiver.
    Calls* calls;
    void OnFirst(EventParams) { calls->push_back(id + ".first"); }
    // Takes the parameters by reference where OnFirst takes a copy, so both signatures are bound
    // and called.
    void OnSecond(const EventParams&) { calls->push_back(id + ".second"); }
};
// A free function has no target that could carry the list, so a test must set this before
// FreeListener may run.
Calls* g_freeCalls = nullptr;
void FreeListener(EventParams) {
    g_freeCalls->push_back("free");
}
} // namespace Probe

namespace {
// An empty component that lets a raise be aimed at a game object by way of one of its components.
class Host : public Component {};

class BroadcasterTest : public ::testing::Test {
protected:
    Runtime rt;
    LogCapture log;
    Broadcaster bus;
    Calls calls;
    Probe::Receiver a{"a", &calls};
    Probe::Receiver b{"b", &calls};

    // Builds a new listener on each call, so removing with First(a) has to work by equality and
    // not by identity.
    static EventListener First(Probe::Receiver& r) {
        return EventListener::Of<&Probe::Receiver::OnFirst>(&r);
    }
    static EventListener Second(Probe::Receiver& r) {
        return EventListener::Of<&Probe::Receiver::OnSecond>(&r);
    }
    // Leaves the list empty, so the next check sees only the calls made after this one.
    Calls Take() { return std::exchange(calls, {}); }
    // The name doubles as the operation and so takes part in equality: recordings with different
    // names are different listeners, though they share this fixture as target.
    EventListener Recording(std::string name) {
        return EventListener::Make(this, "Test", name, [this, name](EventParams) { calls.push_back(name); });
    }
};
} // namespace

TEST_F(BroadcasterTest, GlobalListenersRunInOrderUntilRemoved) {
    // The constant and -1 are the same code, as the single raise of -1 below reaches both
    // listeners.
    bus.AddListener(BroadcasterEventCodes::LoadingQueueFinished, First(a));
    bus.AddListener(-1, First(b));
    bus.Invoke(-1);
    EXPECT_EQ(Take(), (Calls{"a.first", "b.first"}));
    bus.RemoveListener(-1, First(a));
    bus.Invoke(-1);
    EXPECT_EQ(Take(), (Calls{"b.first"}));
    bus.RemoveListener(-1, First(b));
    EXPECT_EQ(bus.ListenerCount(-1), 0);
    bus.Invoke(-1);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(log.Messages.empty()) << "raising a code nobody hears says nothing";
    bus.PrintListenersFor(-1);
    EXPECT_EQ(log.Texts(LogType::Error), (Calls{"No listeners for event with code -1"}));
}

TEST_F(BroadcasterTest, RemovingTakesTheLastEqualListenerOnly) {
    bus.AddListener(3, First(a));
    bus.AddListener(3, First(b));
    bus.AddListener(3, First(a));
    bus.Invoke(3);
    EXPECT_EQ(Take(), (Calls{"a.first", "b.first", "a.first"}));
    // Drops the third entry and keeps the first. Had the first one gone instead, the next raise
    // would give b before a.
    bus.RemoveListener(3, First(a));
    bus.Invoke(3);
    EXPECT_EQ(Take(), (Calls{"a.first", "b.first"}));
    // Another operation of the same object, or another code, is not the same listener.
    bus.RemoveListener(3, Second(a));
    bus.RemoveListener(4, First(a));
    bus.Invoke(3);
    EXPECT_EQ(Take(), (Calls{"a.first", "b.first"}));
}

TEST_F(BroadcasterTest, ListenerEqualityIsTargetAndOperation) {
    Probe::g_freeCalls = &calls;
    struct Case {
        EventListener x, y;
        bool equal;
    };
    int owner = 0, other = 0;
    // One callable is shared by all the Make cases, so it cannot be what makes two of them differ;
    // the owner's address and the operation name do that.
    auto noop = [](EventParams) {};
    const Case cases[] = {
        {First(a), First(a), true},
        {First(a), First(b), false},
        {First(a), Second(a), false},
        {EventListener::Of<&Probe::FreeListener>(), EventListener::Of<&Probe::FreeListener>(), true},
        {EventListener::Make(&owner, "T", "Op", noop), EventListener::Make(&owner, "T", "Op", noop), true},
        {EventListener::Make(&owner, "T", "Op", noop), EventListener::Make(&other, "T", "Op", noop), false},
        {EventListener::Make(&owner, "T", "Op", noop), EventListener::Make(&owner, "T", "Other", noop),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.x == c.y, c.equal) << c.x.DeclaringType() << "." << c.x.Operation() << " vs "
                                       << c.y.DeclaringType() << "." << c.y.Operation();
    // A null target or an empty callable is refused when the listener is built, not later during a
    // raise.
    EXPECT_THROW(EventListener::Of<&Probe::Receiver::OnFirst>(static_cast<Probe::Receiver*>(nullptr)),
                 std::invalid_argument);
    EXPECT_THROW(EventListener::Make(&owner, "T", "Op", nullptr), std::invalid_argument);
}

TEST_F(BroadcasterTest, PrintListenersNamesDeclaringClassAndOperation) {
    Probe::g_freeCalls = &calls;
    bus.AddListener(-1, First(a));
    bus.AddListener(-1, Second(b));
    bus.AddListener(-1, EventListener::Of<&Probe::FreeListener>());
    bus.AddListener(-1, EventListener::Make(this, "Vellum::HyperCasualTemplate::Managers::MGame", "OnLoaded",
                                            [](EventParams) {}));
    bus.PrintListenersFor(-1);
    // Types are printed with their namespaces, and a free function is listed under its namespace
    // alone, as in Probe.FreeListener.
    EXPECT_EQ(log.Texts(LogType::Error),
              (Calls{"Probe::Receiver.OnFirst", "Probe::Receiver.OnSecond", "Probe.FreeListener",
                     "Vellum::HyperCasualTemplate::Managers::MGame.OnLoaded"}));
    EXPECT_TRUE(calls.empty()) << "printing does not call anyone";
}

TEST_F(BroadcasterTest, SetListenerAddsOrRemoves) {
    bus.SetListener(true, 1, First(a));
    // Adding twice keeps two entries and the removal takes one of them, so the raise makes exactly
    // one call.
    bus.SetListener(true, 1, First(a));
    bus.SetListener(false, 1, First(a));
    bus.Invoke(1);
    EXPECT_EQ(Take(), (Calls{"a.first"}));
}

TEST_F(BroadcasterTest, ChangesDuringARaiseCountFromTheNextOne) {
    bool changed = false;
    auto late = Recording("late");
    auto victim = Recording("victim");
    bus.AddListener(5, EventListener::Make(this, "Test", "changer", [&](EventParams) {
                        calls.push_back("changer");
                        // Limits the changes to the first raise, so the second one shows their
                        // effect without adding late again.
                        if (changed) return;
                        changed = true;
                        bus.AddListener(5, late);
                        bus.RemoveListener(5, victim);
                    }));
    bus.AddListener(5, victim);
    bus.Invoke(5);
    // The raise under way still calls victim, which has just been removed, and not late, which has
    // just been added: it keeps to the listeners present when it began.
    EXPECT_EQ(Take(), (Calls{"changer", "victim"}));
    bus.Invoke(5);
    EXPECT_EQ(Take(), (Calls{"changer", "late"}));
}

TEST_F(BroadcasterTest, ClearingDuringARaiseIsSafe) {
    auto* box = GameObject::Create("Box");
    bus.AddListener(box, 2, EventListener::Make(this, "Test", "clear", [&](EventParams) {
                        calls.push_back("clear");
                        bus.ClearAndRemoveAllListeners();
                    }));
    bus.AddListener(box, 2, Recording("after"));
    bus.Invoke(box, 2, true);
    // The raise carries on to its second listener even though the first has emptied the bus.
    EXPECT_EQ(Take(), (Calls{"clear", "after"}));
    // Passes false because the box has no listeners left, and with true that would be reported as
    // an error.
    bus.Invoke(box, 2, false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(BroadcasterTest, AThrowingListenerStopsTheRaiseAndReachesTheSender) {
    bus.AddListener(9, Recording("before"));
    bus.AddListener(9, EventListener::Make(this, "Test", "thrower",
                                           [](EventParams) { throw std::runtime_error("listener failed"); }));
    bus.AddListener(9, Recording("after"));
    // The exception leaves through Invoke, so after is never reached. What before has done stays
    // done.
    EXPECT_THROW(bus.Invoke(9), std::runtime_error);
    EXPECT_EQ(Take(), (Calls{"before"}));
}

TEST_F(BroadcasterTest, EachListenerReadsTheArgumentsFromTheStart) {
    std::vector<int> seen;
    // Taking the parameters by value gives each call a cursor of its own. With a shared one, r2
    // would start behind the 7 and read past the end.
    auto reader = [&](EventParams p) {
        seen.push_back(p.Next<int>());
        seen.push_back(p.Next<int>());
    };
    bus.AddListener(1, EventListener::Make(this, "Test", "r1", reader));
    bus.AddListener(1, EventListener::Make(this, "Test", "r2", reader));
    bus.Invoke(1, EventParams::Of(4, 7));
    EXPECT_EQ(seen, (std::vector<int>{4, 7, 4, 7}));
}

TEST_F(BroadcasterTest, BoundListenersHearOnlyRaisesAimedAtTheirObject) {
    auto* left = GameObject::Create("Twin");
    auto* right = GameObject::Create("Twin"); // same name, another object
    bus.AddListener(left, 1, First(a));
    bus.AddListener(right, 1, First(b));
    // Uses the same code 1 as the bound listeners, which shows that an aimed raise does not reach
    // global listeners and a global raise does not reach bound ones.
    bus.AddListener(1, Second(a)); // global
    bus.Invoke(left, 1, true);
    EXPECT_EQ(Take(), (Calls{"a.first"}));
    auto* host = right->AddComponent<Host>();
    // Host registered nothing itself; the raise goes to the listeners of the game object it sits
    // on.
    bus.Invoke(Ref<Component>(host), 1, true);
    EXPECT_EQ(Take(), (Calls{"b.first"}));
    bus.Invoke(1);
    EXPECT_EQ(Take(), (Calls{"a.second"}));
    EXPECT_TRUE(log.Messages.empty());
}

TEST_F(BroadcasterTest, AimedRaiseReportsMissingReceiversOnlyWhenOneIsRequired) {
    auto* box = GameObject::Create("Box");
    auto* bare = GameObject::Create("Bare");
    bus.AddListener(box, 1, First(a));
    struct Case {
        GameObject* target;
        int code;
        bool require;
        Calls errors;
    };
    // The box has listeners but none for code 2, while bare has none at all, and the two
    // situations get different messages. With require false both stay silent.
    const Case cases[] = {
        {box, 2, true, {"Unable to find any event with code 2 that is registered for game object Box"}},
        {box, 2, false, {}},
        {bare, 1, true, {"Target game object Bare doesn't registered"}},
        {bare, 1, false, {}},
    };
    for (const Case& c : cases) {
        // Drops the lines of the previous case, so each one is compared with its own errors only.
        log.Reset();
        bus.Invoke(c.target, c.code, c.require);
        EXPECT_EQ(log.Texts(LogType::Error), c.errors) << c.target->Name() << " code " << c.code;
    }
    EXPECT_TRUE(Take().empty());
}

TEST_F(BroadcasterTest, RemovingTheLastBoundListenerDropsTheObjectsCollection) {
    auto* box = GameObject::Create("Box");
    bus.AddListener(box, 1, First(a));
    bus.AddListener(box, 2, First(a));
    EXPECT_EQ(bus.BoundObjectCount(), 1);
    bus.RemoveListener(box, 1, First(a));
    // Code 2 still holds a listener, so the object stays registered. Only the second removal
    // brings the count to 0, and the raise then reports the object as unregistered rather than the
    // code as unknown.
    EXPECT_EQ(bus.BoundObjectCount(), 1);
    EXPECT_EQ(bus.ListenerCount(box, 2), 1);
    bus.RemoveListener(box, 2, First(a));
    EXPECT_EQ(bus.BoundObjectCount(), 0);
    bus.Invoke(box, 2, true);
    EXPECT_EQ(log.Texts(LogType::Error), (Calls{"Target game object Box doesn't registered"}));
}

TEST_F(BroadcasterTest, MissingTargetsAreReportedAndNothingElseHappens) {
    auto* gone = GameObject::Create("Gone");
    bus.AddListener(gone, 1, First(a));
    // Made while the object is alive; once it is destroyed only this Ref is used, not the raw
    // pointer.
    Ref<GameObject> goneRef(gone);
    GameObject::DestroyImmediate(gone);
    auto* host = GameObject::Create("H")->AddComponent<Host>();
    Ref<Component> goneComponent(host);
    // Destroying the game object takes its component with it, so goneComponent then counts as
    // null.
    GameObject::DestroyImmediate(&host->GetGameObject());
    struct Case {
        std::function<void()> call;
        std::string error;
    };
    // A destroyed object and a null pointer give the same message. Unlike a missing receiver, a
    // missing target is reported even when require is false, as the second case shows.
    const Case cases[] = {
        {[&] { bus.Invoke(goneRef, 1, true); }, "Target game object is null"},
        {[&] { bus.Invoke(static_cast<GameObject*>(nullptr), 1, false); }, "Target game object is null"},
        {[&] { bus.Invoke(goneComponent, 1, true); }, "Target component is null"},
        {[&] { bus.Invoke(static_cast<Component*>(nullptr), 1, true); }, "Target component is null"},
        {[&] { bus.AddListener(goneRef, 1, First(a)); },
         "Trying to add listener, but target game object in null"},
        {[&] { bus.RemoveListener(goneRef, 1, First(a)); },
         "Trying to remove listener, but target game object in null"},
    };
    for (const Case& c : cases) {
        log.Reset();
        c.call();
        EXPECT_EQ(log.Texts(LogType::Error), (Calls{c.error}));
    }
    EXPECT_TRUE(Take().empty());
    // Listeners of a destroyed object could never be raised or removed again: they are gone.
    EXPECT_EQ(bus.BoundObjectCount(), 0);
}

TEST_F(BroadcasterTest, ClearForgetsGlobalAndBoundListeners) {
    auto* box = GameObject::Create("Box");
    bus.AddListener(1, First(a));
    bus.AddListener(box, 1, First(b));
    // One call empties both kinds, so neither the global raise nor the one aimed at the box finds
    // a listener.
    bus.ClearAndRemoveAllListeners();
    bus.Invoke(1);
    bus.Invoke(box, 1, false);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(bus.BoundObjectCount(), 0);
}

TEST_F(BroadcasterTest, TheProcessWideInstanceIsOne) {
    Broadcaster& shared = Broadcaster::Instance();
    EXPECT_EQ(&shared, &Broadcaster::Instance());
    shared.AddListener(-1, First(a));
    // Raising through the interface must reach the listener that was added on the concrete type.
    IBroadcaster& contract = shared;
    contract.Invoke(BroadcasterEventCodes::LoadingQueueFinished);
    // The instance outlives this test while its listener points at the fixture's receiver, so it
    // has to be emptied before the fixture goes away.
    shared.ClearAndRemoveAllListeners();
    EXPECT_EQ(Take(), (Calls{"a.first"}));
}

TEST(EventParams, CursorConversionsAndRangeErrors) {
    Runtime rt;
    LogCapture log;
    EventParams p = EventParams::Of(5, "a");
    EXPECT_EQ(p.Next<int>(), 5);
    EXPECT_EQ(p.Next<std::string>(), "a");
    // Reading past the end logs an error and gives a default value, and the cursor still moves on,
    // here from 2 to 3.
    EXPECT_EQ(p.Next<std::string>(), "");
    EXPECT_EQ(p.CurrentPosition(), 3u);
    EXPECT_EQ(log.Texts(LogType::Error), (Calls{"Index is 2 but args count is 2"}));
    log.Reset();
    // Searches by type from the beginning, so it finds the string although the cursor already
    // stands behind it.
    EXPECT_EQ(p.FirstOf<std::string>(), "a");
    EXPECT_EQ(p.FirstOf<float>(), 0.0f);
    // A value of the wrong type gives a default without a log line; of these reads only the index
    // -1 is reported, as the check below shows.
    EXPECT_EQ(p.ElementAt<std::string>(0), "");
    EXPECT_EQ(p.ElementAt<long>(0), 0) << "no conversion between number types";
    EXPECT_EQ(p.ElementAt<int>(-1), 0);
    EXPECT_EQ(log.Texts(LogType::Error), (Calls{"Index is -1 but args count is 2"}));
    EXPECT_EQ(std::any_cast<int>(p[0]), 5);
    // The subscript is the strict way in: it throws on an index for which ElementAt would log and
    // return a default.
    EXPECT_THROW(p[2], std::out_of_range);
    const std::vector<std::any>& args = p;
    EXPECT_EQ(args.size(), 2u);
    // Each argument that holds a value adds 1, so 2 means the loop visits both, again regardless
    // of the cursor.
    int walked = 0;
    for (const std::any& arg : p)
        walked += arg.has_value();
    EXPECT_EQ(walked, 2);
    EXPECT_EQ(EventParams::Empty().Count(), 0);
}
