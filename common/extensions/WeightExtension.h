#pragma once

#include "common/extensions/RandomSource.h"

#include <climits>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Quillon::Common::Extensions {

// An item with a relative chance of being chosen.
class IWeighted {
public:
    virtual ~IWeighted() = default;
    virtual int Weight() const = 0;
};

namespace WeightExtension {

namespace Detail {
template <class E>
const IWeighted& AsWeighted(const E& element) {
    if constexpr (std::is_convertible_v<const E&, const IWeighted&>) {
        return element;
    } else {
        // Pointers and smart pointers to weighted items.
        if (!element) throw std::invalid_argument("itemsWithWeight holds a null item");
        return *element;
    }
}
} // namespace Detail

// Draws one item with a chance proportional to its weight: with r drawn from 0 … sum − 1,
// the item whose running total of weights first exceeds r. Items of weight 0 are never
// chosen. Needs at least one item of positive weight and none of negative weight
// (std::invalid_argument otherwise, rather than running past the last item). Works on any
// sequence that can be walked twice: arrays, vectors, lists of items, pointers or shared
// pointers to items; returns a reference to the chosen element.
template <class Range>
auto& GetRandomWeight(Range& itemsWithWeight, IRandomSource& random = SharedRandomSource()) {
    std::int64_t sum = 0;
    for (const auto& item : itemsWithWeight) {
        const int weight = Detail::AsWeighted(item).Weight();
        if (weight < 0)
            throw std::invalid_argument("itemsWithWeight holds a negative weight (" + std::to_string(weight) +
                                        ")");
        sum += weight;
    }
    if (sum <= 0) throw std::invalid_argument("itemsWithWeight has no item of positive weight");
    if (sum > INT_MAX) throw std::invalid_argument("itemsWithWeight weighs more than an int can draw");
    const int drawn = random.Range(0, static_cast<int>(sum));
    std::int64_t remainder = drawn;
    for (auto& item : itemsWithWeight) {
        remainder -= Detail::AsWeighted(item).Weight();
        if (remainder < 0) return item;
    }
    // Only a random source that answers outside the range it was asked for gets here.
    throw std::logic_error("The random source drew " + std::to_string(drawn) + " outside 0 … " +
                           std::to_string(sum - 1));
}

} // namespace WeightExtension
} // namespace Quillon::Common::Extensions
