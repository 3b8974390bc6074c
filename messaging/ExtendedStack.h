#pragma once

#include <functional>
#include <limits>
#include <list>
#include <stdexcept>
#include <vector>

namespace Vellum::Utils {

// A stack with a capacity: pushing onto a full stack drops the bottom item, adding at the
// bottom of a full stack drops the top item. Enumerates from top to bottom.
template <class T>
class ExtendedStack {
public:
    using const_iterator = typename std::list<T>::const_iterator;

    ExtendedStack() : ExtendedStack(std::numeric_limits<int>::max()) {}
    explicit ExtendedStack(int maxSize) : m_MaxSize(maxSize) {
        if (maxSize < 0) throw std::invalid_argument("maxSize must not be negative");
    }

    int Count() const { return static_cast<int>(m_InternalCollection.size()); }
    int MaxSize() const { return m_MaxSize; }

    void Push(T item) {
        m_InternalCollection.push_front(std::move(item));
        if (Count() > m_MaxSize) m_InternalCollection.pop_back();
    }
    void Add(T item) {
        m_InternalCollection.push_back(std::move(item));
        if (Count() > m_MaxSize) m_InternalCollection.pop_front();
    }

    // The top item, or an empty value when there is none.
    T Peek() const { return m_InternalCollection.empty() ? T{} : m_InternalCollection.front(); }
    T Pop() {
        if (m_InternalCollection.empty()) throw std::logic_error("The stack is empty");
        T top = std::move(m_InternalCollection.front());
        m_InternalCollection.pop_front();
        return top;
    }
    // Replaces the top item.
    void PushOverride(T item) {
        if (m_InternalCollection.empty()) throw std::logic_error("The stack is empty");
        m_InternalCollection.front() = std::move(item);
    }

    // Removes the topmost equal item; false when there is none.
    bool Remove(const T& item) {
        for (auto it = m_InternalCollection.begin(); it != m_InternalCollection.end(); ++it) {
            if (*it == item) {
                m_InternalCollection.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes every item the predicate accepts (all of them without a predicate); returns how
    // many went.
    int RemoveAll(const std::function<bool(const T&)>& predicate) {
        const int before = Count();
        if (!predicate)
            m_InternalCollection.clear();
        else
            m_InternalCollection.remove_if([&](const T& item) { return predicate(item); });
        return before - Count();
    }
    // The library's historical spelling of RemoveAll, kept for its callers.
    int RemoweAll(const std::function<bool(const T&)>& predicate) { return RemoveAll(predicate); }

    void Clear() { m_InternalCollection.clear(); }
    bool Contains(const T& item) const {
        for (const T& each : m_InternalCollection)
            if (each == item) return true;
        return false;
    }
    // The items from top to bottom.
    std::vector<T> ToArray() const { return {m_InternalCollection.begin(), m_InternalCollection.end()}; }

    const_iterator begin() const { return m_InternalCollection.begin(); }
    const_iterator end() const { return m_InternalCollection.end(); }

private:
    int m_MaxSize;
    std::list<T> m_InternalCollection; // front is the top
};

} // namespace Vellum::Utils
