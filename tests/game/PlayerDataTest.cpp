// Player data on the real SQLite store: what a start writes, what the next start reads, and
// how stored values the game cannot read are repaired without losing them.

#include "GameTestSupport.h"

#include "game/managers/StoredData.h"

#include <sqlite3.h>

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <variant>

using namespace GameTest;
namespace fs = std::filesystem;

namespace {

// The rows of the store file as SQLite holds them: key -> (type, value as text).
struct Row {
    // The storage class as SQLite's typeof names it, such as "integer" or "text". It tells a
    // stored number 0 from a stored text "0".
    std::string type;
    std::string value;
    // Lets whole maps of rows be compared with one EXPECT_EQ, so an unexpected extra key fails as
    // surely as a missing one.
    friend bool operator==(const Row&, const Row&) = default;
};
// Reads through its own read-only connection, past the game's preference classes, so it shows what
// is really on disk. The tests call it after Stop, once the game's store has let go of the file.
std::map<std::string, Row> ReadFile(const fs::path& path) {
    std::map<std::string, Row> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db, "SELECT key, typeof(value), CAST(value AS TEXT) FROM prefs", -1, &st, nullptr),
        SQLITE_OK);
    // SQLite's text pointers last only until the next step or the finalize, so each row is copied
    // into strings at once.
    while (sqlite3_step(st) == SQLITE_ROW)
        rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = {
            reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
            reinterpret_cast<const char*>(sqlite3_column_text(st, 2))};
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // statement is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

class PlayerDataTest : public ManagersTest {
protected:
    // Leaves the game unstarted, so a test can seed the file before its first Start.
    void SetUp() override {
        ManagersTest::SetUp();
        // One file per test and process: tests of several builds may run at once.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Parameterised tests have a slash in their names, which the path would take for a folder
        // that doesn't exist.
        std::replace(name.begin(), name.end(), '/', '-');
        file = fs::temp_directory_path() / ("qb-data-" + std::to_string(::getpid()) + "-" + name + ".sqlite");
        fs::remove(file);
        // SQLite may keep a write-ahead log and its index beside the database. One left by an
        // earlier run doesn't belong to the new file, so they are removed together.
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
    }
    void TearDown() override {
        // The file must be closed before it and its companions are deleted.
        Stop();
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
        fs::remove(file);
        fs::remove(file.string() + "-wal");
        fs::remove(file.string() + "-shm");
        ManagersTest::TearDown();
    }
    // One start of the game: the store file opened, the modules and managers up.
    void Start() {
        // Stopping first makes a second Start within one test a true restart: everything in memory
        // is dropped and the values have to come back from the same file.
        Stop();
        // The store is in place before the modules and managers are built, so what they load and
        // save goes to this file.
        Engine::Preferences::SetStore(std::make_unique<Engine::SqlitePreferenceStore>(file));
        modules = std::make_unique<Modules>();
        modules->RegisterAll();
        rig = std::make_unique<Rig>(Rig::Parts{});
        data = Rig::Get<CData>();
        collection = Rig::Get<CCollection>();
        ASSERT_NE(data, nullptr);
        ASSERT_NE(collection, nullptr);
    }
    // Quits: managers gone, containers empty, the file closed.
    void Stop() {
        // Takes things down in the reverse of Start: managers, then modules, then the contracts
        // held here and in the shared containers. The store is swapped last, so anything written
        // during shutdown still reaches the file. Calling it with nothing running does no harm,
        // which Start and TearDown rely on.
        rig.reset();
        modules.reset();
        data.reset();
        collection.reset();
        Quillon::Common::App::Common().Dispose();
        Quillon::Common::Modules::All().Dispose();
        Engine::Preferences::SetStore(std::make_unique<Engine::MemoryPreferenceStore>());
    }
    // Values written before the game starts, as another run (or tool) would have left them.
    void Seed(const std::map<std::string, Engine::PreferenceValue>& values) {
        // A local store, gone when the function returns, so its connection is closed before Start
        // opens the file.
        Engine::SqlitePreferenceStore store(file);
        for (const auto& [key, value] : values) {
            // The type held by the variant picks the setter and so the type on disk: 90 is written
            // as an integer, 2.5f as a float. The repair cases depend on that difference.
            if (auto* i = std::get_if<int>(&value))
                store.SetInt(key, *i);
            else if (auto* f = std::get_if<float>(&value))
                store.SetFloat(key, *f);
            else
                store.SetString(key, std::get<std::string>(value));
        }
    }
    // Copies the flags out in list order, so that a whole list can be compared at once.
    std::vector<bool> Unlocks() const {
        std::vector<bool> out;
        for (const auto& item : *data->SkinItemsData)
            out.push_back(item.IsUnlocked);
        return out;
    }

    fs::path file;
    // Built before the rig and destroyed after it.
    std::unique_ptr<Modules> modules;
    std::unique_ptr<Rig> rig;
    // Replaced by each Start. A test that restarts must read through this member again, not
    // through a pointer kept from the earlier run.
    std::shared_ptr<CData> data;
    std::shared_ptr<CCollection> collection;
};

// The twelve default entries exactly as the game writes them, with only the first unlocked. The
// unlock test edits a copy of this text.
const std::string kDefaultSkins = "[{\"IsUnlocked\":true},{\"IsUnlocked\":false},{\"IsUnlocked\":false},"
                                  "{\"IsUnlocked\":false},{\"IsUnlocked\":false},{\"IsUnlocked\":false},"
                                  "{\"IsUnlocked\":false},{\"IsUnlocked\":false},{\"IsUnlocked\":false},"
                                  "{\"IsUnlocked\":false},{\"IsUnlocked\":false},{\"IsUnlocked\":false}]";

// Goes through the game's own writer, so a seeded list has the same format as one the game saved.
std::string SkinText(const std::vector<bool>& unlocks) {
    std::vector<Vellum::HyperCasualTemplate::Managers::SkinItemData> items;
    for (bool u : unlocks)
        items.push_back({u});
    return Vellum::HyperCasualTemplate::Managers::StoredData::SkinItemsText(items);
}

// False when the text can't be parsed as well as when it has a different number of entries.
bool StoredDataParsesBack(const std::string& text, std::size_t count) {
    auto parsed = Vellum::HyperCasualTemplate::Managers::StoredData::ParseSkinItems(text);
    return parsed && parsed->size() == count;
}

} // namespace

// The two lists have their defaults in memory but no row in the file, and the comparison of the
// full map proves the absence.
TEST_F(PlayerDataTest, FirstStartGivesTheStartingValuesAndWritesEveryKeyButTheLists) {
    Start();
    EXPECT_EQ(data->Money.Value(), 0);
    EXPECT_EQ(data->Attack.Value(), 25);
    EXPECT_EQ(data->Health.Value(), 100);
    EXPECT_EQ(data->CurrentLevelNumber.Value(), 0);
    EXPECT_EQ(data->SelectedSkinId.Value(), 0);
    EXPECT_TRUE(data->SoundEnabled.Value());
    EXPECT_TRUE(data->VibrationEnabled.Value());
    EXPECT_EQ(Unlocks(), std::vector<bool>({true, false, false, false, false, false, false, false, false,
                                            false, false, false}));
    EXPECT_EQ(data->UpgradeLevels->Items(), std::vector<int>({0, 0}));
    Stop();

    const std::map<std::string, Row> expected = {
        {"Attack", {"integer", "25"}},  {"CurrentLevelNumber", {"integer", "0"}},
        {"Health", {"integer", "100"}}, {"IsFirstRun", {"integer", "1"}},
        {"Money", {"integer", "0"}},    {"SelectedSkinId", {"integer", "0"}},
        {"Sound", {"integer", "1"}},    {"vibroEnabled", {"integer", "1"}},
    };
    EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(PlayerDataTest, SecondStartReadsWhatTheFirstStored) {
    Start();
    data->Money.SetValue(777);
    data->Attack.SetValue(40);
    data->Health.SetValue(130);
    data->CurrentLevelNumber.SetValue(3);
    data->SelectedSkinId.SetValue(2);
    data->SoundEnabled.SetValue(false);
    // Restarts on the same file, so the checks below read reloaded values and not those just set.
    Start();
    EXPECT_EQ(data->Money.Value(), 777);
    EXPECT_EQ(data->Attack.Value(), 40); // not reset: the first-run marker is there
    EXPECT_EQ(data->Health.Value(), 130);
    EXPECT_EQ(data->CurrentLevelNumber.Value(), 3);
    EXPECT_EQ(data->SelectedSkinId.Value(), 2);
    EXPECT_FALSE(data->SoundEnabled.Value());
    Stop();
    EXPECT_EQ(ReadFile(file).at("Sound"), (Row{"integer", "0"}));
}

TEST_F(PlayerDataTest, VibrationOffSurvivesARestart) {
    Start();
    // Switched off on the module's contract, not in the player data. The checks after the restart
    // show that the change was carried to the stored key and back to both sides.
    modules->vibrations->VibrationsEnabled.SetValue(false);
    Start();
    EXPECT_FALSE(data->VibrationEnabled.Value());
    EXPECT_FALSE(modules->vibrations->VibrationsEnabled.Value()); // the stored setting took effect
    Stop();
    EXPECT_EQ(ReadFile(file).at("vibroEnabled"), (Row{"integer", "0"}));
}

TEST_F(PlayerDataTest, SettingTheSameMoneyWritesNothing) {
    Start();
    data->Money.SetValue(50);
    // Take the key away behind the game's back: only a write can bring it back.
    Engine::Preferences::Store().DeleteKey("Money");
    // Money already holds 50, so this assignment is no change and the deleted key stays away. The
    // 51 below is a change and writes the key again.
    data->Money.SetValue(50);
    EXPECT_FALSE(Engine::Preferences::Store().HasKey("Money"));
    data->Money.SetValue(51);
    EXPECT_EQ(Engine::Preferences::Store().GetInt("Money"), 51);
}

TEST_F(PlayerDataTest, UnlockingSkinSevenRewritesTheWholeList) {
    Start();
    // Nothing is stored for the skins until one is unlocked; after that the key holds all twelve
    // entries, not only the changed one.
    EXPECT_FALSE(Engine::Preferences::Store().HasKey("SkinItemsData"));
    collection->OnItemUnlocked.Execute(collection->GetItem(7));
    EXPECT_TRUE((*data->SkinItemsData)[7].IsUnlocked);
    Stop();
    std::string expected = kDefaultSkins;
    // Entry 7 of the default text turned true.
    std::size_t at = 0;
    // Each pass finds the next entry and steps one past its brace, so the same entry isn't found
    // twice. The first match is at 1 and leaves the position at 2, the second is at 21 and leaves
    // 22. After eight passes it stands inside entry 7.
    for (int i = 0; i <= 7; ++i)
        at = expected.find("{\"IsUnlocked\":", at) + 1;
    // The first "false" from there is the value of entry 7, and 5 is the length of that word.
    expected.replace(expected.find("false", at), 5, "true");
    EXPECT_EQ(ReadFile(file).at("SkinItemsData"), (Row{"text", expected}));
    Start();
    EXPECT_EQ(Unlocks(), std::vector<bool>({true, false, false, false, false, false, false, true, false,
                                            false, false, false}));
}

TEST_F(PlayerDataTest, UpgradeLevelsAreStoredOnlyOnTheUpgradeSignal) {
    Start();
    // Changes the level in memory only; the key appears once the signal below is raised.
    data->UpgradeLevels->Set(0, 2);
    EXPECT_FALSE(Engine::Preferences::Store().HasKey("upgradeLevels"));
    data->OnUpgrade.Execute();
    EXPECT_EQ(Engine::Preferences::Store().GetString("upgradeLevels"), "[2,0]");
    // A later change without the signal leaves the stored text at the earlier levels.
    data->UpgradeLevels->Set(1, 4);
    EXPECT_EQ(Engine::Preferences::Store().GetString("upgradeLevels"), "[2,0]");
    Stop();
    EXPECT_EQ(ReadFile(file).at("upgradeLevels"), (Row{"text", "[2,0]"}));
}

TEST_F(PlayerDataTest, ResetDataErasesTheStoreButNotTheValuesInMemory) {
    Start();
    data->Money.SetValue(300);
    data->ResetData.Execute();
    // With the marker gone, the next start counts as a first one and gives the starting values
    // again.
    EXPECT_FALSE(Engine::Preferences::Store().HasKey("IsFirstRun"));
    EXPECT_EQ(data->Money.Value(), 300);
    Start(); // a first start again
    EXPECT_EQ(data->Money.Value(), 0);
    EXPECT_EQ(data->Attack.Value(), 25);
}

// Stored values the game cannot read as they are, and what a start makes of them.
struct RepairCase {
    // Names the test instance and is printed when the case fails.
    const char* name;
    // Seeded before the start. Every case includes IsFirstRun, so the first-start values are not
    // given: Attack without a readable stored value is expected as 0, not 25.
    std::map<std::string, Engine::PreferenceValue> stored;
    std::vector<int> upgrades; // expected UpgradeLevels
    std::vector<bool> unlocks; // expected first entries of SkinItemsData (all when complete)
    std::size_t skinEntries;   // expected SkinItemsData count
    // Both are expected exactly as stored when the stored type fits, and as 0 when it is missing
    // or unreadable.
    int money, attack;
    std::map<std::string, Engine::PreferenceValue> kept; // side keys holding the original values
    int warnings;                                        // "[MData]" warnings of the start
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RepairCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RepairCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayerDataRepairTest : public PlayerDataTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(PlayerDataRepairTest, TheGameStartsWithTheStatedValuesAndKeepsWhatItCannotRead) {
    const RepairCase& c = GetParam();
    Seed(c.stored);
    // Has to exist before Start, because the counted warnings are logged while the values are
    // loaded.
    LogCapture log;
    Start();
    EXPECT_EQ(data->UpgradeLevels->Items(), c.upgrades);
    // Stops the test on a wrong count, since the loop below indexes into the list.
    ASSERT_EQ(data->SkinItemsData->Count(), c.skinEntries);
    for (std::size_t i = 0; i < c.unlocks.size(); ++i)
        EXPECT_EQ((*data->SkinItemsData)[i].IsUnlocked, c.unlocks[i]) << "entry " << i;
    EXPECT_EQ(data->Money.Value(), c.money);
    EXPECT_EQ(data->Attack.Value(), c.attack);
    int warnings = 0;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; a line that mentions the tag further on isn't counted.
    for (const auto& line : log.lines)
        if (line.rfind("[MData]", 0) == 0) ++warnings;
    EXPECT_EQ(warnings, c.warnings);
    // The collection uses the configured skins only.
    std::size_t items = 0;
    for (const auto& page : collection->Items)
        items += page->Count();
    // Stays 12 even for LongLists, where the player data keeps 14 entries.
    EXPECT_EQ(items, 12u);

    // Writes that replace the stored values: every binding, an upgrade and an unlock.
    data->OnUpgrade.Execute();
    // Unlocking makes the game write the skin list over the stored text, so an original that
    // wasn't set aside would be lost by now.
    collection->OnItemUnlocked.Execute(collection->GetItem(5));
    auto& store = Engine::Preferences::Store();
    // The originals must still be there after those writes. Just one of the three type checks
    // applies to each value, so a float such as 2.5 has to come back as a float and not as text.
    for (const auto& [key, value] : c.kept) {
        ASSERT_TRUE(store.HasKey(key)) << key;
        if (auto* s = std::get_if<std::string>(&value)) EXPECT_EQ(store.GetString(key), *s) << key;
        if (auto* f = std::get_if<float>(&value)) EXPECT_EQ(store.GetFloat(key), *f) << key;
        if (auto* i = std::get_if<int>(&value)) EXPECT_EQ(store.GetInt(key), *i) << key;
    }
    // Whatever was stored before, the main key now holds a readable list of full length: 14
    // entries for LongLists, 12 for the other cases.
    EXPECT_TRUE(StoredDataParsesBack(store.GetString("SkinItemsData"), data->SkinItemsData->Count()));
}

// Short lists are filled up with defaults, so "[5]" becomes 5 and 0, while stored entries win even
// where the first skin is locked. Long lists keep their extra entries. Broken JSON and valid JSON
// of the wrong shape both fall back to the defaults, with one warning and one side key per value.
// The same goes for text or a float in place of an integer, while Health at 90 is readable and
// adds no warning. Numbers are not clamped, and a first-run marker holding "yes" counts like 1, so
// Attack stays 7.
INSTANTIATE_TEST_SUITE_P(
    StoredValues, PlayerDataRepairTest,
    ::testing::Values(
        RepairCase{"ShortLists",
                   {{"IsFirstRun", 1},
                    {"upgradeLevels", std::string("[5]")},
                    {"SkinItemsData", std::string("[{\"IsUnlocked\":false},{\"IsUnlocked\":true}]")}},
                   {5, 0},
                   {false, true, false, false},
                   12,
                   0,
                   0,
                   {},
                   0},
        RepairCase{
            "LongLists",
            {{"IsFirstRun", 1},
             {"upgradeLevels", std::string("[1,2,3]")},
             {"SkinItemsData", SkinText({false, true, false, false, false, false, false, false, false, false,
                                         false, false, true, true})}},
            {1, 2, 3},
            {false, true, false, false, false, false, false, false, false, false, false, false, true, true},
            14,
            0,
            0,
            {},
            0},
        RepairCase{"InvalidJson",
                   {{"IsFirstRun", 1}, {"SkinItemsData", std::string("[{\"IsUnlocked\":tru")}},
                   {0, 0},
                   {true, false},
                   12,
                   0,
                   0,
                   {{"SkinItemsData.unreadable", std::string("[{\"IsUnlocked\":tru")}},
                   1},
        RepairCase{"WrongShape",
                   {{"IsFirstRun", 1},
                    {"upgradeLevels", std::string("{\"attack\":2}")},
                    {"SkinItemsData", std::string("[true,false]")}},
                   {0, 0},
                   {true, false},
                   12,
                   0,
                   0,
                   {{"upgradeLevels.unreadable", std::string("{\"attack\":2}")},
                    {"SkinItemsData.unreadable", std::string("[true,false]")}},
                   2},
        RepairCase{"TextWhereAnIntegerBelongs",
                   {{"IsFirstRun", 1}, {"Money", std::string("lots")}, {"Attack", 2.5f}, {"Health", 90}},
                   {0, 0},
                   {true},
                   12,
                   0,
                   0,
                   {{"Money.unreadable", std::string("lots")}, {"Attack.unreadable", 2.5f}},
                   2},
        RepairCase{"NegativeAndHugeNumbersAreTakenAsStored",
                   {{"IsFirstRun", 1}, {"Money", -50}, {"Attack", INT_MAX}},
                   {0, 0},
                   {true},
                   12,
                   -50,
                   INT_MAX,
                   {},
                   0},
        RepairCase{"FirstRunMarkerCountsByPresence",
                   {{"IsFirstRun", std::string("yes")}, {"Attack", 7}},
                   {0, 0},
                   {true},
                   12,
                   0,
                   7,
                   {},
                   0}),
    [](const auto& info) { return std::string(info.param.name); });
