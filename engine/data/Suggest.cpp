/*
 * Turns a mistyped name into a hint by measuring its edit distance to every candidate of at most
 * 200 characters and keeping the nearest within a length-based limit. DidYouMean words what
 * Closest picks, and an empty pick yields no hint.
 */
#include "engine/data/Suggest.h"

#include "engine/data/FieldContext.h"

#include <algorithm>
#include <cctype>

namespace Engine::Detail {

namespace {

char Lower(char c) {
    // tolower is undefined for negative values, which a plain char may hold for non-ASCII bytes.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits (insert, delete, replace, swap two neighbours) between a and b, ignoring case.
std::size_t Distance(std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    // Three rows suffice: before is row i-2, needed only for swaps, and previous is row i-1.
    std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const bool same = Lower(a[i - 1]) == Lower(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            // "ab" against "ba" costs before[0] + 1 = 1 here, not two replacements.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows; current gets stale values, all overwritten in the next pass.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[m];
}

} // namespace

std::string Closest(std::string_view word, const std::vector<std::string>& candidates) {
    // Long names get more slack; a one-letter name matches nothing but itself in another case.
    const std::size_t allowed = std::max<std::size_t>(1, std::min<std::size_t>(3, word.size() / 4));
    constexpr std::size_t kLongest = 200; // nothing authored is longer; keeps the cost bounded
    if (word.empty() || word.size() > kLongest) return {};
    std::string best;
    // One past the limit, so the strict test below admits distances up to allowed: 8 letters allow
    // 2. Ties keep the earlier candidate.
    std::size_t bestDistance = allowed + 1;
    for (const auto& candidate : candidates) {
        if (candidate == word || candidate.size() > kLongest) continue;
        const std::size_t d = Distance(word, candidate);
        // The length test refuses "a" for "b", where every letter differs.
        if (d < bestDistance && d < std::max(word.size(), candidate.size())) {
            best = candidate;
            bestDistance = d;
        }
    }
    return best;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string best = Closest(word, candidates);
    return best.empty() ? std::string() : "; did you mean " + Quote(best) + "?";
}

} // namespace Engine::Detail
