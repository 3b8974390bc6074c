#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "messaging/EventParams.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vellum::Utils {

// The event codes in use.
namespace BroadcasterEventCodes {
// Raised by the loading screen once start-up is over.
inline constexpr int LoadingQueueFinished = -1;
} // namespace BroadcasterEventCodes

namespace Detail {
// "Ns::Class::Method" of a function or member given as a template argument, from the
// compiler's own signature text.
template <auto Operation>
std::string_view QualifiedName() {
    const std::string_view signature = __PRETTY_FUNCTION__;
    const std::string_view marker = "Operation = ";
    std::string_view name = signature.substr(signature.find(marker) + marker.size());
    if (name.starts_with('&')) name.remove_prefix(1);
    return name.substr(0, name.find_first_of(";]"));
}

// Splits "Ns::Class::Method" at its last scope separator outside template arguments.
std::pair<std::string, std::string> SplitQualifiedName(std::string_view qualified);

template <auto Operation>
struct OperationTag {
    static constexpr char id = 0;
};
} // namespace Detail

// One listener of a broadcast event. Two listeners are equal when they call the same
// operation on the same object, so a listener can be removed by building it again. A listener
// made from a member of an engine object (a component) lives as long as that object: once it
// is destroyed the listener is never called again and drops out of its event.
//   broadcaster.AddListener(code, EventListener::Of<&MGame::OnLoadingFinished>(this));
//   broadcaster.RemoveListener(code, EventListener::Of<&MGame::OnLoadingFinished>(this));
class EventListener {
public:
    using Callback = std::function<void(EventParams)>;

    // A member function of `target`, taking EventParams (by value or const reference).
    template <auto Method, class T>
    static EventListener Of(T* target) {
        static_assert(std::is_member_function_pointer_v<decltype(Method)>);
        if (!target) throw std::invalid_argument("target must not be null");
        auto [type, name] = Detail::SplitQualifiedName(Detail::QualifiedName<Method>());
        EventListener listener([target](EventParams args) { std::invoke(Method, target, std::move(args)); },
                               target, &Detail::OperationTag<Method>::id, std::move(type), std::move(name));
        if constexpr (std::is_base_of_v<Engine::Object, T>) listener._life = target->Token();
        return listener;
    }
    // A free or static function taking EventParams.
    template <auto Function>
    static EventListener Of() {
        static_assert(!std::is_member_function_pointer_v<decltype(Function)>);
        auto [scope, name] = Detail::SplitQualifiedName(Detail::QualifiedName<Function>());
        return EventListener([](EventParams args) { std::invoke(Function, std::move(args)); }, nullptr,
                             &Detail::OperationTag<Function>::id, std::move(scope), std::move(name));
    }
    // Any callable, identified by the caller: equal to another listener made with the same
    // target, declaring type and operation name.
    static EventListener Make(const void* target, std::string declaringType, std::string operation,
                              Callback callback);

    void operator()(EventParams args) const {
        if (IsLive()) _callback(std::move(args));
    }
    // False once the object the listener is bound to has been destroyed.
    bool IsLive() const { return !_life || _life->alive; }

    const std::string& DeclaringType() const { return _declaringType; }
    const std::string& Operation() const { return _operation; }
    const void* Target() const { return _target; }

    friend bool operator==(const EventListener& a, const EventListener& b) {
        if (a._target != b._target || a._operationId != b._operationId) return false;
        // Listeners made by hand have no operation identity but their names.
        return a._operationId || (a._declaringType == b._declaringType && a._operation == b._operation);
    }

private:
    EventListener(Callback callback, const void* target, const void* operationId, std::string declaringType,
                  std::string operation)
        : _callback(std::move(callback)), _target(target), _operationId(operationId),
          _declaringType(std::move(declaringType)), _operation(std::move(operation)) {}

    Callback _callback;
    std::shared_ptr<const Engine::LifeToken> _life; // the bound object's, if any
    const void* _target;
    const void* _operationId;
    std::string _declaringType;
    std::string _operation;
};

class IBroadcaster {
public:
    virtual ~IBroadcaster() = default;

    virtual void SetListener(bool isSubscribe, int eventCode, EventListener listener) = 0;
    virtual void AddListener(int eventCode, EventListener listener) = 0;
    virtual void AddListener(Engine::Ref<Engine::GameObject> target, int eventCode,
                             EventListener listener) = 0;
    virtual void RemoveListener(int eventCode, const EventListener& listener) = 0;
    virtual void RemoveListener(Engine::Ref<Engine::GameObject> target, int eventCode,
                                const EventListener& listener) = 0;
    virtual void Invoke(int eventCode, EventParams args = EventParams::Empty()) = 0;
    virtual void Invoke(Engine::Ref<Engine::GameObject> target, int eventCode, bool requireReceiver,
                        EventParams args = EventParams::Empty()) = 0;
    virtual void Invoke(Engine::Ref<Engine::Component> target, int eventCode, bool requireReceiver,
                        EventParams args = EventParams::Empty()) = 0;
    virtual void ClearAndRemoveAllListeners() = 0;
    virtual void PrintListenersFor(int eventCode) = 0;
};

// The process-wide bus of integer-coded events, with global listeners and listeners bound
// to one scene object. A raise calls the listeners as they stood when it began; listeners
// added or removed meanwhile count from the next raise. A listener that throws stops the
// raise and the error reaches the sender. Main thread only.
class Broadcaster final : public IBroadcaster {
public:
    // The listeners of one code, in subscription order; replaced as a whole on change.
    class InternalEvent {
    public:
        using List = std::vector<EventListener>;

        explicit InternalEvent(EventListener first);
        void Add(EventListener listener);
        // Removes the last equal listener; false when there is none.
        bool RemoveLast(const EventListener& listener);
        // Drops the listeners whose object has been destroyed.
        void DropDead();
        int ListenerCount() const { return static_cast<int>(m_Event->size()); }
        bool IsEmpty() const { return m_Event->empty(); }
        std::shared_ptr<const List> Snapshot() const { return m_Event; }

    private:
        std::shared_ptr<const List> m_Event;
    };

    class InternalEventCollection {
    public:
        void Add(int eventCode, EventListener listener);
        void Remove(int eventCode, const EventListener& listener);
        // Calls the code's listeners; false when the code has none.
        bool Raise(int eventCode, const EventParams& args) const;
        const InternalEvent* Find(int eventCode) const;
        // Drops listeners of destroyed objects, and the codes left without listeners.
        void DropDead();
        bool IsEmpty() const { return m_Events.empty(); }
        void Clear() { m_Events.clear(); }
        auto begin() const { return m_Events.begin(); }
        auto end() const { return m_Events.end(); }

    private:
        std::map<int, InternalEvent> m_Events;
    };

    Broadcaster() = default;
    Broadcaster(const Broadcaster&) = delete;
    Broadcaster& operator=(const Broadcaster&) = delete;

    // The one broadcaster of the run, made on first use; a new runtime starts with a new one.
    static Broadcaster& Instance();

    void SetListener(bool isSubscribe, int eventCode, EventListener listener) override;
    void AddListener(int eventCode, EventListener listener) override;
    void AddListener(Engine::Ref<Engine::GameObject> target, int eventCode, EventListener listener) override;
    void RemoveListener(int eventCode, const EventListener& listener) override;
    void RemoveListener(Engine::Ref<Engine::GameObject> target, int eventCode,
                        const EventListener& listener) override;
    void Invoke(int eventCode, EventParams args = EventParams::Empty()) override;
    void Invoke(Engine::Ref<Engine::GameObject> target, int eventCode, bool requireReceiver,
                EventParams args = EventParams::Empty()) override;
    void Invoke(Engine::Ref<Engine::Component> target, int eventCode, bool requireReceiver,
                EventParams args = EventParams::Empty()) override;
    void ClearAndRemoveAllListeners() override;
    void PrintListenersFor(int eventCode) override;

    // ---- inspection ----
    int ListenerCount(int eventCode) const;
    int ListenerCount(Engine::Ref<Engine::GameObject> target, int eventCode) const;
    // Scene objects that have bound listeners (destroyed ones are no longer counted).
    int BoundObjectCount();

private:
    struct BoundCollection {
        Engine::Ref<Engine::GameObject> Object;
        InternalEventCollection Events;
    };
    // Listeners bound to a destroyed scene object can no longer be raised or removed: drop them.
    void DropDestroyedObjects();
    void DropDeadListeners();

    InternalEventCollection m_DefaultEventCollection;
    std::unordered_map<std::uint64_t, BoundCollection> _boundCollections; // by instance identity
};

} // namespace Vellum::Utils
