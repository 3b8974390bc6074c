#pragma once

#include "common/extensions/RandomSource.h"
#include "engine/core/Debug.h"
#include "engine/reactive/ObservableList.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <iterator>
#include <list>
#include <queue>
#include <stdexcept>
#include <string>
#include <utility>

namespace Quillon::Common::Extensions {

namespace Detail {
inline constexpr const char* c_EmptyCollection = "Trying to get random from empty collection!";

inline int CountAsInt(std::size_t count) {
    if (count > static_cast<std::size_t>(INT_MAX))
        throw std::length_error("collection too large to draw from");
    return static_cast<int>(count);
}

// A drawn index, checked: a random source answering outside what it was asked is a fault of
// the source, and must not read past the list.
inline std::size_t Checked(int index, std::size_t count) {
    if (index < 0 || static_cast<std::size_t>(index) >= count)
        throw std::out_of_range("drawn index " + std::to_string(index) + " is outside the list");
    return static_cast<std::size_t>(index);
}

// Walks a collection and fails when the action changed its size, instead of walking on
// over invalidated positions.
template <class It, class Sized, class F>
void WalkUnchanged(It first, It last, const Sized& collection, F& action) {
    const std::size_t count = collection.size();
    for (auto it = first; it != last; ++it) {
        action(*it);
        if (collection.size() != count) throw std::logic_error("Collection was modified during enumeration");
    }
}
} // namespace Detail

// Lists with indexed access: std::vector, std::deque, std::array, spans.
namespace IListExtension {

// The item at a uniformly drawn index; an empty list is an error (std::out_of_range).
template <class List>
auto& RandomElement(List& list, IRandomSource& random = SharedRandomSource()) {
    if (std::size(list) == 0) throw std::out_of_range("list is empty");
    const int index = random.Range(0, Detail::CountAsInt(std::size(list)));
    return list[Detail::Checked(index, std::size(list))];
}

// Removes and returns the item at a uniformly drawn index; an empty list logs a warning and
// gives an empty value.
template <class List>
auto GetRandomAndRemove(List& list, IRandomSource& random = SharedRandomSource()) {
    using T = typename List::value_type;
    if (list.empty()) {
        Engine::Debug::LogWarning(Detail::c_EmptyCollection);
        return T{};
    }
    const int index = random.Range(0, Detail::CountAsInt(list.size()));
    auto it = list.begin() + static_cast<std::ptrdiff_t>(Detail::Checked(index, list.size()));
    T item = std::move(*it);
    list.erase(it);
    return item;
}

// Fisher–Yates: for i = 0 … n − 2 swaps item i with an item drawn from i … n − 1.
template <class List>
void Shuffle(List& list, IRandomSource& random = SharedRandomSource()) {
    const int n = Detail::CountAsInt(std::size(list));
    for (int i = 0; i < n - 1; ++i) {
        const int j = random.Range(i, n);
        if (j < i || j >= n)
            throw std::out_of_range("drawn index " + std::to_string(j) + " is outside the list");
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

// action(item, index) for each index while it is below the count, read anew every step, so
// the action may add or remove items.
template <class List, class F>
void For(List& list, F&& action) {
    for (std::size_t i = 0; i < std::size(list); ++i)
        action(list[i], static_cast<int>(i));
}

template <class List, class F>
void ForEach(List& list, F&& action) {
    for (std::size_t i = 0; i < std::size(list); ++i)
        action(list[i]);
}

template <class List>
auto& GetFirst(List& list) {
    if (std::size(list) == 0) throw std::out_of_range("list is empty");
    return list[0];
}

template <class List>
auto& GetLast(List& list) {
    if (std::size(list) == 0) throw std::out_of_range("list is empty");
    return list[std::size(list) - 1];
}

} // namespace IListExtension

// Linked lists (std::list), such as the info registry's.
namespace ILinkedListExtension {

namespace Detail {
template <class T>
typename std::list<T>::iterator Drawn(std::list<T>& list, IRandomSource& random) {
    const int index = random.Range(0, Extensions::Detail::CountAsInt(list.size()));
    if (index < 0) return list.end();
    auto it = list.begin();
    for (int i = 0; i < index && it != list.end(); ++i)
        ++it;
    return it;
}
// The drawn node; the end (with a warning for an empty list, an error when the draw runs past
// the end) when there is none.
template <class T>
typename std::list<T>::iterator DrawnOrLogged(std::list<T>& list, IRandomSource& random) {
    if (list.empty()) {
        Engine::Debug::LogWarning(Extensions::Detail::c_EmptyCollection);
        return list.end();
    }
    auto it = Drawn(list, random);
    if (it == list.end()) Engine::Debug::LogError("Couldn't get random element.'");
    return it;
}
} // namespace Detail

// The item at a uniformly drawn position from the head; an empty value (and a warning) for an
// empty list.
template <class T>
T RandomElement(std::list<T>& list, IRandomSource& random = SharedRandomSource()) {
    auto it = Detail::DrawnOrLogged(list, random);
    return it == list.end() ? T{} : *it;
}

// The same item, removed from the list: the first node holding an equal item goes.
template <class T>
T GetRandomAndRemove(std::list<T>& list, IRandomSource& random = SharedRandomSource()) {
    auto it = Detail::DrawnOrLogged(list, random);
    if (it == list.end()) return T{};
    T item = *it;
    list.erase(std::find(list.begin(), list.end(), item));
    return item;
}

// Head to tail; an action that adds or removes items stops the walk with std::logic_error.
template <class T, class F>
void ForEach(std::list<T>& list, F&& action) {
    Extensions::Detail::WalkUnchanged(list.begin(), list.end(), list, action);
}

} // namespace ILinkedListExtension

namespace QueueExtension {

namespace Detail {
// The queue's container, which std::queue keeps protected.
template <class T, class C>
const C& Container(const std::queue<T, C>& queue) {
    struct Access : std::queue<T, C> {
        static const C& Of(const std::queue<T, C>& q) { return q.*(&Access::c); }
    };
    return Access::Of(queue);
}
} // namespace Detail

// Front to back; an action that adds or removes items stops the walk with std::logic_error.
template <class T, class C, class F>
void ForEach(std::queue<T, C>& queue, F&& action) {
    const C& items = Detail::Container(queue);
    const std::size_t count = items.size();
    // By position: a deque's iterators would not survive a push from the action.
    for (std::size_t i = 0; i < count; ++i) {
        action(items[i]);
        if (items.size() != count) throw std::logic_error("Collection was modified during enumeration");
    }
}

} // namespace QueueExtension

namespace ReactiveCollectionExtensions {

template <class T, class F>
void ForEach(const Engine::ObservableList<T>& list, F&& action) {
    for (std::size_t i = 0; i < list.Count(); ++i)
        action(list[i]);
}

// action(item[i], item[j]) for every pair i < j, i ascending, then j ascending.
template <class T, class F>
void ForEachPair(const Engine::ObservableList<T>& list, F&& action) {
    for (std::size_t i = 0; i < list.Count(); ++i)
        for (std::size_t j = i + 1; j < list.Count(); ++j)
            action(list[i], list[j]);
}

} // namespace ReactiveCollectionExtensions

} // namespace Quillon::Common::Extensions
