#pragma once

#include "engine/core/Debug.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <iterator>
#include <ranges>
#include <stdexcept>
#include <utility>

namespace RxECS::Extensions {

// Helpers over any sequence (a range with begin/end).
struct IEnumerableExtension {
    template <std::ranges::input_range Source, class Action>
    static void ForEach(Source&& source, Action&& action) {
        for (auto&& item : source)
            action(item);
    }

    // Every item of `target` is in `source`; true for an empty target.
    template <std::ranges::input_range Source, std::ranges::input_range Target>
    static bool ContainsAllItems(const Source& source, const Target& target) {
        for (const auto& item : target)
            if (!Contains(source, item)) return false;
        return true;
    }

    // Some item of `target` is in `source`; false for an empty target.
    template <std::ranges::input_range Source, std::ranges::input_range Target>
    static bool ContainsAnyItems(const Source& source, const Target& target) {
        for (const auto& item : target)
            if (Contains(source, item)) return true;
        return false;
    }

    // A uniformly drawn item (the engine's shared random generator). An empty source raises
    // std::out_of_range; so does a source that ends before its own count.
    template <std::ranges::forward_range Source>
    static std::ranges::range_value_t<Source> GetRandomElement(Source&& source) {
        const auto count = std::ranges::distance(source);
        if (count <= 0) {
            Engine::Debug::LogError("Couldn't get random element. Source IEnumerable is empty.");
            throw std::out_of_range("source is empty");
        }
        const int index = Engine::Random::Range(0, static_cast<int>(count));
        auto it = std::ranges::begin(source);
        const auto end = std::ranges::end(source);
        for (int i = 0; i < index && it != end; ++i)
            ++it;
        if (it == end) {
            Engine::Debug::LogError("Couldn't get random element. Reason = unknown.");
            throw std::out_of_range("source ended before the drawn position");
        }
        return *it;
    }

private:
    template <class Source, class Item>
    static bool Contains(const Source& source, const Item& item) {
        if constexpr (requires { source.contains(item); })
            return source.contains(item);
        else
            return std::ranges::find(source, item) != std::ranges::end(source);
    }
};

} // namespace RxECS::Extensions
