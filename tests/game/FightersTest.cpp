/*
 * Plays fights through the state names of a level and checks what they leave on the fighters, the
 * bar panel and the fight log. A test makes a level, enters "SpawnPlayers", and only then reads
 * the two characters from the level. Strikes come either from a whole round, whose two flags say
 * whether the player and the opponent strike, or from a fighting session with the attack state set
 * by hand. Tests that play several levels close each one before making the next.
 */
#include "FightTestSupport.h"

#include "game/managers/CFightLog.h"

#include <glm/gtc/quaternion.hpp>

#include <set>

namespace FightTest {
namespace {

TEST(CharactersNames, ThirtyOneSingleWordsAllDifferent) {
    std::set<std::string_view> seen;
    for (std::string_view name : CharactersInfo::names) {
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name.find(' '), std::string_view::npos) << name;
        seen.insert(name);
    }
    EXPECT_EQ(seen.size(), 31u);
}

TEST_F(FightersTest, SpawnSetsUpBothFighters) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    ASSERT_TRUE(player && enemy);
    EXPECT_EQ(player->GetGameObject().Name(), "BoxFighter");
    EXPECT_EQ(enemy->GetGameObject().Name(), "BoxFighterB");
    EXPECT_EQ(player->GetGameObject().Tag(), "Player");
    EXPECT_EQ(enemy->GetGameObject().Tag(), "Enemy");
    EXPECT_EQ(level->playerName, "You");
    EXPECT_EQ(level->enemyName, enemy->nameCharacter);
    EXPECT_NE(std::find(CharactersInfo::names.begin(), CharactersInfo::names.end(), enemy->nameCharacter),
              CharactersInfo::names.end());
    EXPECT_TRUE(player->isPlayer);
    EXPECT_FALSE(enemy->isPlayer);
    EXPECT_TRUE(SameYaw(player->GetTransform(), 100.0f));
    EXPECT_TRUE(SameYaw(enemy->GetTransform(), -100.0f));
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, -4.0f, 1e-5f);
    EXPECT_NEAR(enemy->GetTransform().LocalPosition().x, 4.0f, 1e-5f);
    // The player's animated child is mirrored along x, the opponent's is not; the yaw and the
    // starting x differ only in sign.
    EXPECT_EQ(player->anim->GetTransform().LocalScale(), glm::vec3(-1, 1, 1));
    EXPECT_EQ(enemy->anim->GetTransform().LocalScale(), glm::vec3(1, 1, 1));
}

// Stored attack and health against the numbers of a fight: the opponent's full health is
// four times the attack, its strike a quarter of the health, cut toward zero.
TEST_F(FightersTest, HitsNeededFollowFromTheStoredStats) {
    struct Case {
        int attack, health;
        int enemyHp, enemyPower, hitsOnEnemy, hitsOnPlayer;
    };
    // With health 110 the opponent's strike is 110 / 4 = 27.5, cut to 27. Four strikes leave 110 -
    // 108 = 2, so a fifth is needed, while 100 falls to exactly 0 after four strikes of 25.
    const Case cases[] = {{25, 100, 100, 25, 4, 4}, {25, 110, 100, 27, 4, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // The stats have to be stored before the level spawns its fighters, since hpBase and power
        // are checked straight after spawning.
        SetStats(c.attack, c.health);
        LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
        State("SpawnPlayers");
        CharactersInfo* player = level->firstCharacterInfo.Get();
        CharactersInfo* enemy = level->secondCharacterInfo.Get();
        ASSERT_TRUE(player && enemy);
        EXPECT_EQ(enemy->hpBase, c.enemyHp);
        EXPECT_EQ(level->hpNumsEnemy, c.enemyHp);
        EXPECT_EQ(enemy->power, c.enemyPower);
        EXPECT_EQ(player->hpBase, c.health);
        EXPECT_EQ(level->hpNumsPlayer, c.health);

        ShowDamageLog shown(*game);
        int hits = 0;
        // The limit of ten ends the loop if strikes stop doing damage; the hit count then fails
        // the test instead of it hanging.
        while (player->HP > 0 && hits < 10) {
            Round(*level, false, true);
            ++hits;
            if (hits == 1) {
                // For health 110: 110 - 27 = 83 left, shown as "-27" and "83/110", with the bar
                // filled to 1 - 27 / 110, about 0.755.
                EXPECT_EQ(player->HP, c.health - c.enemyPower);
                EXPECT_EQ(TextOf(panel->playerDamage), "-" + std::to_string(c.enemyPower));
                EXPECT_EQ(TextOf(panel->hpNumsPlayer),
                          std::to_string(c.health - c.enemyPower) + "/" + std::to_string(c.health));
                EXPECT_NEAR(panel->playerBarImage->FillAmount(),
                            1.0f - static_cast<float>(c.enemyPower) / static_cast<float>(c.health), 1e-5f);
                EXPECT_EQ(shown.values, std::vector<bool>{true});
            }
        }
        EXPECT_EQ(hits, c.hitsOnPlayer);
        EXPECT_EQ(player->HP, 0);
        EXPECT_FALSE(player->isLive);
        EXPECT_EQ(TextOf(panel->hpNumsPlayer), "0/" + std::to_string(c.health));
        EXPECT_NEAR(panel->playerBarImage->FillAmount(), 0.0f, 1e-5f);

        // A beaten fighter strikes no more, so the other side is counted in a level of its own.
        EndLevel(*level);
        level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
        State("SpawnPlayers");
        enemy = level->secondCharacterInfo.Get();
        // The same log listens through both levels, so the requests from the first half are
        // dropped before the second is counted.
        shown.values.clear();
        hits = 0;
        while (enemy->HP > 0 && hits < 10) {
            Round(*level, true, false);
            ++hits;
        }
        EXPECT_EQ(hits, c.hitsOnEnemy);
        EXPECT_FALSE(enemy->isLive);
        EXPECT_NEAR(panel->enemyBarImage->FillAmount(), 0.0f, 1e-5f);
        EXPECT_EQ(TextOf(panel->hpNumsEnemy), "0/" + std::to_string(c.enemyHp));
        EXPECT_EQ(TextOf(panel->enemyDamage), "-" + std::to_string(c.attack));
        EXPECT_EQ(shown.values, std::vector<bool>(static_cast<std::size_t>(c.hitsOnEnemy), false));
        EndLevel(*level);
    }
}

TEST_F(FightersTest, FinalBlowTakesAllThatIsLeft) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    // Health is written directly, without a strike, so the bar is set to the matching 40 / 100 by
    // hand. With afterFatallity set, the blow takes the whole 40 instead of the usual 25.
    player->HP = 40;
    panel->playerBarImage->SetFillAmount(0.4f);
    level->afterFatallity = true;
    Round(*level, false, true);
    EXPECT_EQ(TextOf(panel->playerDamage), "-40");
    EXPECT_EQ(TextOf(panel->hpNumsPlayer), "0/100");
    EXPECT_NEAR(panel->playerBarImage->FillAmount(), 0.0f, 1e-5f);
    EXPECT_FALSE(player->isLive);
}

TEST_F(FightersTest, AttackAlreadySetLandsAtOnce) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    // The attack state is in place before the session begins, so no change of value will follow.
    // The session has to act on the current value: 100 - 25 = 75, with no frame run in between.
    game->AnimationStay.SetValue("Attack");
    fighters->FightingSession(level->firstCharacterInfo.Get(), enemy);
    EXPECT_EQ(enemy->HP, 75);
}

// One strike deals its damage once, however often the clip raises its impact.
TEST_F(FightersTest, RepeatedImpactDealsNoMoreDamage) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    std::vector<std::string> kik;
    auto sub = game->KikAction.Subscribe([&](const std::string& v) { kik.push_back(v); });
    fighters->FightingSession(level->firstCharacterInfo.Get(), enemy);
    game->AnimationStay.SetValue("Attack");
    // Going through "Idle" makes the second "Attack" a real change of value, which a handler still
    // listening would hear again.
    game->AnimationStay.SetValue("Idle");
    game->AnimationStay.SetValue("Attack");
    EXPECT_EQ(enemy->HP, 75);
    // The reaction is sampled twice: still "Kik" after 0.4 seconds, back to "Idle" by 1.4.
    Seconds(0.4);
    EXPECT_EQ(kik.back(), "Kik");
    Seconds(1.0);
    EXPECT_EQ(kik.back(), "Idle");
}

// Outside observers hear of every strike that lands, once, with what it left.
TEST_F(FightersTest, EachLandedStrikeIsReportedToTheFightLog) {
    auto log = std::make_shared<Managers::CFightLog>();
    bag.Add(Quillon::Common::App::Common().Register(log));
    std::vector<Managers::HitRecord> hits;
    auto sub = log->Hit.Subscribe([&](const Managers::HitRecord& hit) { hits.push_back(hit); });
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    CharactersInfo* enemy = level->secondCharacterInfo.Get();

    fighters->FightingSession(player, enemy);
    game->AnimationStay.SetValue("Attack");
    game->AnimationStay.SetValue("Idle");
    game->AnimationStay.SetValue("Attack"); // the clip's impact again: no second hit
    Round(*level, false, true);
    player->HP = 40;
    level->afterFatallity = true;
    Round(*level, false, true);

    struct Want {
        const char* attacker;
        int damage, after, full;
    };
    // The three strikes in order: the player takes 25 from 100, the opponent takes 25 from 100,
    // then, with health put at 40 and afterFatallity set, the opponent takes all 40 and leaves 0.
    // The repeated impact adds no row.
    const Want want[] = {{"Player", 25, 75, 100}, {"Enemy", 25, 75, 100}, {"Enemy", 40, 0, 100}};
    ASSERT_EQ(hits.size(), std::size(want));
    for (std::size_t i = 0; i < hits.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(hits[i].attackerTag, want[i].attacker);
        EXPECT_EQ(hits[i].damage, want[i].damage);
        EXPECT_EQ(hits[i].defenderHealth, want[i].after);
        EXPECT_EQ(hits[i].defenderFullHealth, want[i].full);
    }
}

TEST_F(FightersTest, BothRightAndTheOpponentBeatenItDoesNotStrikeBack) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    CharactersInfo* enemy = level->secondCharacterInfo.Get();
    // Exactly one strike of health, so the player's blow ends the opponent before its turn comes.
    enemy->HP = 25;
    const long start = Engine::Time::FrameCount();
    level->playerWinRound = level->enemyWinRound = true;
    State("StartFight");
    // The frame limit keeps the wait finite if the state never comes.
    while (game->Game_State.Value() != "RoundComplete" && Engine::Time::FrameCount() - start < 600)
        driver.Frame();
    EXPECT_NEAR((Engine::Time::FrameCount() - start) * Dt, 4.0, 2 * Dt);
    EXPECT_FALSE(enemy->isLive);
    EXPECT_EQ(player->HP, 100);
}

TEST_F(FightersTest, BothRightBothStrike) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    Round(*level, true, true);
    EXPECT_EQ(level->secondCharacterInfo->HP, 75);
    EXPECT_EQ(level->firstCharacterInfo->HP, 75);
}

TEST_F(FightersTest, WalkInReachesTheMarksAndStaysUntilFinish) {
    LevelInfo* level = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    CharactersInfo* player = level->firstCharacterInfo.Get();
    State("EnterPlayersOnScene");
    Seconds(0.9);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, -4.0f, 1e-5f); // held for a second
    Seconds(1.0);
    // About 1.9 seconds in, the animator may still be blending, so the walk counts as either the
    // current or the next state.
    EXPECT_TRUE(player->anim->GetCurrentAnimatorStateInfo(0).IsName("Walk") ||
                player->anim->GetNextAnimatorStateInfo(0).IsName("Walk"));
    Seconds(4.0);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, -1.5f, 1e-4f);
    EXPECT_NEAR(level->secondCharacterInfo->GetTransform().LocalPosition().x, 1.5f, 1e-4f);
    // The fighter is pushed off its mark by hand; being moved back shows that its position is
    // still held before "Finish".
    player->GetTransform().SetLocalPosition({-3, 0, 0});
    Seconds(0.2);
    EXPECT_GT(player->GetTransform().LocalPosition().x, -3.0f); // pinned to the mark
    State("Finish");
    player->GetTransform().SetLocalPosition({-3, 0, 0});
    Seconds(1.5);
    EXPECT_EQ(player->GetTransform().LocalPosition().x, -3.0f);
}

// A level closed by a shortcut never reaches "Finish": the next level still spawns once.
TEST_F(FightersTest, ALevelClosedWithoutFinishLeavesNoHandlerBehind) {
    LevelInfo* first = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    State("SpawnPlayers");
    // The level is closed without "Finish", step by step: the fighters go to the pool before the
    // level object is destroyed, then the state is emptied, so that "SpawnPlayers" is a change
    // again for the second level.
    pool->DespawnAll();
    systems->SetActive(false);
    Engine::GameObject::DestroyImmediate(&first->GetGameObject());
    State("");
    LevelInfo* second = MakeLevel({"BoxFighter"}, {"BoxFighter", "BoxFighterB"});
    systems->SetActive(true);
    State("SpawnPlayers");
    // One player and one opponent make two. A handler left from the first level would answer
    // "SpawnPlayers" as well and raise the count.
    int spawned = 0;
    for (const auto& group : pool->Groups())
        spawned += static_cast<int>(group.Spawned.size());
    EXPECT_EQ(spawned, 2);
    EXPECT_TRUE(second->firstCharacterInfo);
}

} // namespace
} // namespace FightTest
