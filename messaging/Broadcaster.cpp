/*
 * Delivers integer-coded events to listeners, either global ones or ones bound to a scene object,
 * and keeps both sets free of listeners whose objects have been destroyed. A subscription goes
 * into a collection that maps each code to an immutable, shared list. A change swaps in a new
 * list, so a raise can walk the old one while its listeners subscribe, unsubscribe or raise again.
 * Global and bound listeners are separate: raising a code on an object does not reach the global
 * listeners of that code, nor the reverse.
 */
#include "messaging/Broadcaster.h"

#include "engine/core/RunState.h"

#include <algorithm>

namespace Vellum::Utils {

// One shared instance serves as the default argument of Invoke; each raise copies it, so its
// cursor stays at zero.
const EventParams& EventParams::Empty() {
    static const EventParams empty;
    return empty;
}

// Tracks bracket depth so that separators inside template arguments or parameter lists are
// ignored, and keeps the last one found at depth zero. "Box<A::B>::Run" gives "Box<A::B>" and
// "Run"; a name without a separator gives an empty scope and the whole name.
std::pair<std::string, std::string> Detail::SplitQualifiedName(std::string_view qualified) {
    int depth = 0;
    std::size_t split = std::string_view::npos;
    // Writing the bound as i + 1 keeps the look-ahead inside the text and avoids unsigned
    // wrap-around when it is empty.
    for (std::size_t i = 0; i + 1 < qualified.size(); ++i) {
        const char c = qualified[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (depth == 0 && c == ':' && qualified[i + 1] == ':')
            split = i;
    }
    if (split == std::string_view::npos) return {std::string(), std::string(qualified)};
    return {std::string(qualified.substr(0, split)), std::string(qualified.substr(split + 2))};
}

// Passes a null operation id, so equality falls back to target and names, and the result never
// equals a listener built by Of. No life token is set either: the sweeps keep such a listener even
// after its target is gone, so it has to be removed explicitly.
EventListener EventListener::Make(const void* target, std::string declaringType, std::string operation,
                                  Callback callback) {
    if (!callback) throw std::invalid_argument("callback must not be empty");
    return EventListener(std::move(callback), target, nullptr, std::move(declaringType),
                         std::move(operation));
}

// ---- InternalEvent ----

Broadcaster::InternalEvent::InternalEvent(EventListener first)
    : m_Event(std::make_shared<const List>(List{std::move(first)})) {}

// Copies the list rather than appending in place, because a running raise may hold the current
// one. Duplicates are kept, and each is called.
void Broadcaster::InternalEvent::Add(EventListener listener) {
    auto next = std::make_shared<List>(*m_Event);
    next->push_back(std::move(listener));
    m_Event = std::move(next);
}

bool Broadcaster::InternalEvent::RemoveLast(const EventListener& listener) {
    auto found = std::find(m_Event->rbegin(), m_Event->rend(), listener);
    if (found == m_Event->rend()) return false;
    auto next = std::make_shared<List>(*m_Event);
    // Turns the reverse iterator into an index valid in the copy. For A, B, A and a search for A,
    // the distance to rend is 3, so index 2 is erased and the earlier A stays.
    next->erase(next->begin() + (std::distance(found, m_Event->rend()) - 1));
    m_Event = std::move(next);
    return true;
}

void Broadcaster::InternalEvent::DropDead() {
    // Every sweep passes here, including the one before each raise, so the list is copied only
    // when something has died.
    if (std::all_of(m_Event->begin(), m_Event->end(), [](const EventListener& l) { return l.IsLive(); }))
        return;
    auto next = std::make_shared<List>(*m_Event);
    std::erase_if(*next, [](const EventListener& l) { return !l.IsLive(); });
    m_Event = std::move(next);
}

// ---- InternalEventCollection ----

void Broadcaster::InternalEventCollection::DropDead() {
    for (auto it = m_Events.begin(); it != m_Events.end();) {
        it->second.DropDead();
        it = it->second.IsEmpty() ? m_Events.erase(it) : std::next(it);
    }
}

// An entry is created together with its first listener, so a code in the map starts with a
// non-empty list.
void Broadcaster::InternalEventCollection::Add(int eventCode, EventListener listener) {
    auto it = m_Events.find(eventCode);
    if (it != m_Events.end())
        it->second.Add(std::move(listener));
    else
        m_Events.emplace(eventCode, InternalEvent(std::move(listener)));
}

void Broadcaster::InternalEventCollection::Remove(int eventCode, const EventListener& listener) {
    auto it = m_Events.find(eventCode);
    if (it == m_Events.end()) return;
    it->second.RemoveLast(listener);
    // Erasing the emptied code lets Raise and Find treat a missing entry as "no listeners".
    if (it->second.IsEmpty()) m_Events.erase(it);
}

bool Broadcaster::InternalEventCollection::Raise(int eventCode, const EventParams& args) const {
    auto it = m_Events.find(eventCode);
    if (it == m_Events.end()) return false;
    // The list as it stands now; changes made by the listeners replace it, not this copy.
    const auto listeners = it->second.Snapshot();
    // Each listener receives its own copy of the arguments, so reading with Next in one does not
    // move the cursor for the following ones. One whose object dies during the loop is skipped by
    // its own life check.
    for (const EventListener& listener : *listeners)
        listener(args);
    return true;
}

// The pointer refers into the map and is valid only until that code is erased.
const Broadcaster::InternalEvent* Broadcaster::InternalEventCollection::Find(int eventCode) const {
    auto it = m_Events.find(eventCode);
    return it == m_Events.end() ? nullptr : &it->second;
}

// ---- Broadcaster ----

Broadcaster& Broadcaster::Instance() {
    return Engine::RunState<Broadcaster>();
}

// Objects go first, then dead listeners within the surviving ones, since a listener's own object
// can be destroyed before the scene object it is bound to.
void Broadcaster::DropDeadListeners() {
    m_DefaultEventCollection.DropDead();
    DropDestroyedObjects();
    for (auto it = _boundCollections.begin(); it != _boundCollections.end();) {
        it->second.Events.DropDead();
        it = it->second.Events.IsEmpty() ? _boundCollections.erase(it) : std::next(it);
    }
}

void Broadcaster::SetListener(bool isSubscribe, int eventCode, EventListener listener) {
    if (isSubscribe)
        AddListener(eventCode, std::move(listener));
    else
        RemoveListener(eventCode, listener);
}

void Broadcaster::AddListener(int eventCode, EventListener listener) {
    DropDeadListeners();
    m_DefaultEventCollection.Add(eventCode, std::move(listener));
}

void Broadcaster::AddListener(Engine::Ref<Engine::GameObject> target, int eventCode, EventListener listener) {
    Engine::GameObject* go = target.Get();
    if (!go) {
        VellumLog::LogError("Trying to add listener, but target game object in null");
        return;
    }
    DropDestroyedObjects();
    auto& bound = _boundCollections[go->InstanceId()];
    // The id key cannot tell whether the object still exists; this reference is what
    // DropDestroyedObjects tests.
    bound.Object = go;
    bound.Events.Add(eventCode, std::move(listener));
}

void Broadcaster::RemoveListener(int eventCode, const EventListener& listener) {
    m_DefaultEventCollection.Remove(eventCode, listener);
}

void Broadcaster::RemoveListener(Engine::Ref<Engine::GameObject> target, int eventCode,
                                 const EventListener& listener) {
    Engine::GameObject* go = target.Get();
    if (!go) {
        VellumLog::LogError("Trying to remove listener, but target game object in null");
        return;
    }
    DropDestroyedObjects();
    auto it = _boundCollections.find(go->InstanceId());
    if (it == _boundCollections.end()) return;
    it->second.Events.Remove(eventCode, listener);
    // Without this an object with no listeners left would still count in BoundObjectCount.
    if (it->second.Events.IsEmpty()) _boundCollections.erase(it);
}

void Broadcaster::Invoke(int eventCode, EventParams args) {
    DropDeadListeners();
    m_DefaultEventCollection.Raise(eventCode, args);
}

// A null target is logged regardless of requireReceiver. The flag governs the two other misses: an
// object with no listeners at all, and one with none for this code.
void Broadcaster::Invoke(Engine::Ref<Engine::GameObject> target, int eventCode, bool requireReceiver,
                         EventParams args) {
    Engine::GameObject* go = target.Get();
    if (!go) {
        VellumLog::LogError("Target game object is null");
        return;
    }
    DropDeadListeners();
    auto it = _boundCollections.find(go->InstanceId());
    if (it == _boundCollections.end()) {
        if (requireReceiver)
            VellumLog::LogErrorFormat("Target game object {0} doesn't registered", go->Name());
        return;
    }
    // The collection may be dropped by a listener; raising works on a snapshot of the code's list.
    const bool raised = it->second.Events.Raise(eventCode, args);
    // Nothing was called when raised is false, so the object is still there to be named.
    if (!raised && requireReceiver)
        VellumLog::LogErrorFormat(
            "Unable to find any event with code {0} that is registered for game object {1}", eventCode,
            go->Name());
}

void Broadcaster::Invoke(Engine::Ref<Engine::Component> target, int eventCode, bool requireReceiver,
                         EventParams args) {
    Engine::Component* component = target.Get();
    if (!component) {
        VellumLog::LogError("Target component is null");
        return;
    }
    Invoke(Engine::Ref<Engine::GameObject>(&component->GetGameObject()), eventCode, requireReceiver,
           std::move(args));
}

// A raise in progress holds its own snapshot and still finishes its list.
void Broadcaster::ClearAndRemoveAllListeners() {
    m_DefaultEventCollection.Clear();
    for (auto& [id, bound] : _boundCollections)
        bound.Events.Clear();
    _boundCollections.clear();
}

void Broadcaster::PrintListenersFor(int eventCode) {
    DropDeadListeners();
    const InternalEvent* entry = m_DefaultEventCollection.Find(eventCode);
    if (!entry) {
        VellumLog::LogErrorFormat("No listeners for event with code {0}", eventCode);
        return;
    }
    const auto listeners = entry->Snapshot();
    for (const EventListener& listener : *listeners)
        VellumLog::LogErrorFormat("{0}.{1}", listener.DeclaringType(), listener.Operation());
}

// Does not sweep, so listeners of destroyed objects count until the next add or raise drops them.
int Broadcaster::ListenerCount(int eventCode) const {
    const InternalEvent* entry = m_DefaultEventCollection.Find(eventCode);
    return entry ? entry->ListenerCount() : 0;
}

int Broadcaster::ListenerCount(Engine::Ref<Engine::GameObject> target, int eventCode) const {
    Engine::GameObject* go = target.Get();
    if (!go) return 0;
    auto it = _boundCollections.find(go->InstanceId());
    if (it == _boundCollections.end()) return 0;
    const InternalEvent* entry = it->second.Events.Find(eventCode);
    return entry ? entry->ListenerCount() : 0;
}

int Broadcaster::BoundObjectCount() {
    DropDestroyedObjects();
    return static_cast<int>(_boundCollections.size());
}

void Broadcaster::DropDestroyedObjects() {
    std::erase_if(_boundCollections, [](const auto& entry) { return !entry.second.Object; });
}

} // namespace Vellum::Utils
