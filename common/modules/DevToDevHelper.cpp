/*
 * Writes level events to the development log as name and number. All four hooks go through Report,
 * which writes nothing while Track::LogToConsole is false, its default, so logging has to be
 * switched on first.
 */
#include "common/modules/DevToDevHelper.h"

#include "messaging/VellumLog.h"

#include <string>

namespace Quillon::Common::DevToDevHelper {

namespace {
void Report(const char* event, int level) {
    if (Track::LogToConsole)
        Vellum::Utils::VellumLog::LogFormat("[DevToDev] {0}: {1}", event, std::to_string(level));
}
} // namespace

void Track::LevelStart(int level) {
    Report(EventNames::Level_start, level);
}
void Track::LevelWin(int level) {
    Report(EventNames::Level_win, level);
}
void Track::LevelFail(int level) {
    Report(EventNames::Level_fail, level);
}
void Track::PlayerLevel(int level) {
    Report("PlayerLevel", level);
}

} // namespace Quillon::Common::DevToDevHelper
