#pragma once

// "did you mean ..." for names a file gets wrong.

#include <string>
#include <string_view>
#include <vector>

namespace Engine::Detail {

// The candidate closest to `word` (edit distance, ignoring case) when it is close enough to
// be a likely misspelling; empty otherwise.
std::string Closest(std::string_view word, const std::vector<std::string>& candidates);

// "; did you mean \"X\"?" for the closest candidate, or "" when none is close.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

} // namespace Engine::Detail
