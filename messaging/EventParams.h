#pragma once

#include "messaging/VellumLog.h"

#include <any>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Vellum::Utils {

// The arguments of a broadcast event, in order, with a read cursor for Next. Copies are
// cheap and share the arguments; each copy has its own cursor.
class EventParams {
public:
    EventParams() : EventParams(std::vector<std::any>{}) {}
    explicit EventParams(std::vector<std::any> args)
        : m_Args(std::make_shared<const std::vector<std::any>>(std::move(args))) {}

    // EventParams::Of(5, "a"): string literals are kept as std::string.
    template <class... A>
    static EventParams Of(A&&... args) {
        std::vector<std::any> list;
        list.reserve(sizeof...(A));
        (list.emplace_back(Store(std::forward<A>(args))), ...);
        return EventParams(std::move(list));
    }
    static const EventParams& Empty();

    int Count() const { return static_cast<int>(m_Args->size()); }
    unsigned CurrentPosition() const { return m_CurrentPosition; }

    // The argument at `index`, as it is (std::out_of_range past the end).
    const std::any& operator[](std::size_t index) const { return m_Args->at(index); }

    // The argument at the cursor as a T (see ElementAt); the cursor moves on either way.
    template <class T>
    T Next() {
        T value = ElementAt<T>(static_cast<int>(m_CurrentPosition));
        ++m_CurrentPosition;
        return value;
    }
    // The argument at `index` if it holds a T exactly, otherwise an empty T. An index outside
    // the arguments is logged as an error.
    template <class T>
    T ElementAt(int index) const {
        if (index < 0 || index >= Count()) {
            VellumLog::LogErrorFormat("Index is {0} but args count is {1}", index, Count());
            return T{};
        }
        if (const T* value = std::any_cast<T>(&(*m_Args)[static_cast<std::size_t>(index)])) return *value;
        return T{};
    }
    // The first argument that holds a T, or an empty T.
    template <class T>
    T FirstOf() const {
        for (const std::any& arg : *m_Args)
            if (const T* value = std::any_cast<T>(&arg)) return *value;
        return T{};
    }

    const std::vector<std::any>& Args() const { return *m_Args; }
    operator const std::vector<std::any>&() const { return *m_Args; }
    auto begin() const { return m_Args->begin(); }
    auto end() const { return m_Args->end(); }

private:
    template <class A>
    static std::any Store(A&& value) {
        using V = std::decay_t<A>;
        if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>)
            return std::any(std::string(value));
        else
            return std::any(std::forward<A>(value));
    }

    std::shared_ptr<const std::vector<std::any>> m_Args;
    unsigned m_CurrentPosition = 0;
};

} // namespace Vellum::Utils
