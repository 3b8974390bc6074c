#pragma once

namespace Quillon::Common::DevToDevHelper {

// The event names of the level hooks.
struct EventNames {
    static constexpr const char* Level_start = "Level_start";
    static constexpr const char* Level_fail = "Level_fail";
    static constexpr const char* Level_win = "Level_win";
};

// Level-tracking hooks the game manager calls at the start, end and advance of every level.
// They are the one place where an analytics service would be attached; this build has none,
// so with LogToConsole set they only write a development log line (never an identifier).
struct Track {
    static inline bool LogToConsole = false;

    static void LevelStart(int level);
    static void LevelWin(int level);
    static void LevelFail(int level);
    static void PlayerLevel(int level);
};

} // namespace Quillon::Common::DevToDevHelper
