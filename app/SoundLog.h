#pragma once

#include <ostream>

namespace QuizBrawl {

// Writes what the headless (recording) audio backend played, one line per voice started or
// stopped: "<seconds> play <clip> <volume>[ loop]" or "<seconds> stop <clip>", oldest first.
// Returns false when sound went to a real device and nothing was recorded.
bool WriteSoundLog(std::ostream& out);

} // namespace QuizBrawl
