#include "app/autoplay/BotRandom.h"

namespace QuizBrawl::Autoplay {

std::uint32_t BotRandom::DeriveSeed(std::uint32_t gameSeed) {
    // A 32-bit finaliser (murmur3's) over the seed tagged with the bot's own constant.
    std::uint32_t h = gameSeed ^ 0xb07b07u;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}

} // namespace QuizBrawl::Autoplay
