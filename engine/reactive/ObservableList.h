/*
 * Wraps a vector so that each change is applied first and then announced synchronously, through
 * one signal per kind of change. Handlers therefore read the list in its new state, and an add or
 * remove is followed by the count. An index out of range throws before anything is changed or
 * announced.
 */
#pragma once

#include "engine/reactive/Signal.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

namespace Engine {

template <class T>
struct ListAddEvent {
    std::size_t Index;
    T Value;
};
template <class T>
struct ListRemoveEvent {
    std::size_t Index;
    T Value;
};
template <class T>
struct ListReplaceEvent {
    std::size_t Index;
    T OldValue;
    T NewValue;
};

// A list that notifies additions, removals, replacements and resets.
template <class T>
class ObservableList {
public:
    ObservableList() = default;
    ObservableList(const ObservableList&) = delete;
    ObservableList& operator=(const ObservableList&) = delete;

    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    // Goes through at(), so a bad index throws std::out_of_range instead of being undefined.
    const T& operator[](std::size_t index) const { return _items.at(index); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }
    const std::vector<T>& Items() const { return _items; }

    void Add(T value) { Insert(_items.size(), std::move(value)); }
    void Insert(std::size_t index, T value) {
        if (index > _items.size()) throw std::out_of_range("index");
        // Inserts a copy, because the event below still needs the value. An index equal to the
        // size appends, which Add relies on.
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), value);
        _onAdd.Execute(ListAddEvent<T>{index, std::move(value)});
        _onCount.Execute(_items.size());
    }
    void RemoveAt(std::size_t index) {
        if (index >= _items.size()) throw std::out_of_range("index");
        T value = std::move(_items[index]);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(index));
        _onRemove.Execute(ListRemoveEvent<T>{index, std::move(value)});
        // The size is read after the remove handlers ran, so it includes changes they made.
        _onCount.Execute(_items.size());
    }
    // Removes the first equal item; false when there is none.
    bool Remove(const T& value) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            if (_items[i] == value) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    void Set(std::size_t index, T value) {
        if (index >= _items.size()) throw std::out_of_range("index");
        // No comparison is made: setting an equal value still raises the replace event.
        T old = _items[index];
        _items[index] = value;
        _onReplace.Execute(ListReplaceEvent<T>{index, std::move(old), std::move(value)});
    }
    void Clear() {
        const bool had = !_items.empty();
        _items.clear();
        // Reset is raised even for an empty list, the count only if items were dropped: clearing 3
        // items raises reset, then 0.
        _onReset.Execute();
        if (had) _onCount.Execute(0);
    }

    Signal<ListAddEvent<T>>& ObserveAdd() { return _onAdd; }
    Signal<ListRemoveEvent<T>>& ObserveRemove() { return _onRemove; }
    Signal<ListReplaceEvent<T>>& ObserveReplace() { return _onReplace; }
    Signal<Unit>& ObserveReset() { return _onReset; }
    Signal<std::size_t>& ObserveCountChanged() { return _onCount; }

private:
    std::vector<T> _items;
    Signal<ListAddEvent<T>> _onAdd;
    Signal<ListRemoveEvent<T>> _onRemove;
    Signal<ListReplaceEvent<T>> _onReplace;
    Signal<Unit> _onReset;
    Signal<std::size_t> _onCount;
};

} // namespace Engine
