// Which files the store takes as its own, and that it leaves every other file as it found it.
#include "engine/services/SqlitePreferenceStore.h"
#include "tests/engine/services/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// The table as builds before the marking wrote it.
constexpr const char* kOldTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";

// Talks to SQLite directly instead of through the store, so a test decides exactly what the file
// holds before the store sees it. sqlite3_open creates a file that does not exist yet. A failed
// ASSERT here leaves only this helper, not the test that called it.
void Exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs all the semicolon-separated statements in order and stops at the first
    // failure. The error text belongs to SQLite's allocator, hence sqlite3_free, which accepts
    // null.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    // Closing the last connection to a WAL database normally folds the log into the main file and
    // removes the side files, so the store starts from one plain file.
    sqlite3_close(db);
}

// Opened read-only, so looking at a mark can neither create nor change the file. When no row comes
// back the result stays -1.
long long Pragma(const fs::path& file, const char* name) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, (std::string("PRAGMA ") + name).c_str(), -1, &statement, nullptr);
    long long value = -1;
    if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

std::string Bytes(const fs::path& file) {
    // Binary mode keeps every byte as stored. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file in the folder with the size and a hash of its contents, so a side file (-wal,
// -shm) counts as a change too.
std::string Snapshot(const fs::path& folder) {
    std::ostringstream out;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files.push_back(entry.path());
    // directory_iterator gives no fixed order; without the sort two snapshots of an unchanged
    // folder could differ.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        out << file.filename().string() << ' ' << fs::file_size(file) << ' '
            << std::hash<std::string>()(Bytes(file)) << '\n';
    return out.str();
}

TEST(SqlitePreferenceFile, NewAndOldStoresAreMarkedAndKeepTheirValues) {
    TempFolder temp;
    const fs::path fresh = temp.Path() / "fresh.sqlite";
    { SqlitePreferenceStore store(fresh); }
    // The inner scope has already destroyed the store, so the marks are read back from the file
    // over a separate connection.
    EXPECT_EQ(Pragma(fresh, "application_id"), SqlitePreferenceStore::kApplicationId);
    EXPECT_EQ(Pragma(fresh, "user_version"), SqlitePreferenceStore::kSchemaVersion);

    // A store written before files were marked: our table only, in WAL mode, with a value.
    const fs::path old = temp.Path() / "old.sqlite";
    // kOldTable ends with a semicolon, so more statements can be appended to it. Neither
    // application_id nor user_version is set, so both are still 0, SQLite's default for an
    // unmarked file.
    Exec(old, std::string(kOldTable) + "PRAGMA journal_mode=WAL; INSERT INTO prefs VALUES ('level', 7);");
    {
        SqlitePreferenceStore store(old);
        EXPECT_EQ(store.GetInt("level"), 7);
        // A write after the old file was taken over, so the reopening below has to find both the
        // old value and a new one.
        store.SetInt("money", 30);
    }
    EXPECT_EQ(Pragma(old, "application_id"), SqlitePreferenceStore::kApplicationId);
    EXPECT_EQ(Pragma(old, "user_version"), SqlitePreferenceStore::kSchemaVersion);
    // This time the file already carries the marks, so the store must accept it as its own and not
    // only as an old unmarked one.
    SqlitePreferenceStore reopened(old);
    EXPECT_EQ(reopened.GetInt("level"), 7);
    EXPECT_EQ(reopened.GetInt("money"), 30);
}

// Each case builds a file that resembles a store to some degree. The constructor must throw an
// error naming the file and the cause, and the folder must be the same before and after.
TEST(SqlitePreferenceFile, OtherDatabasesAreRefusedAndLeftUntouched) {
    // The last two cases carry our own id, so they get past the application check: version 2 is
    // refused for its format, version 1 for its tables. Those numbers are written out in the SQL
    // and have to follow a change of kSchemaVersion.
    const std::string ours = std::to_string(SqlitePreferenceStore::kApplicationId);
    const struct {
        const char* name;
        std::string sql;
        // A part of the error text that tells the reasons for refusal apart.
        const char* cause;
    } cases[] = {
        {"another program's table", "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a');",
         "another database"},
        {"our table and another", std::string(kOldTable) + "CREATE TABLE extra (x);", "another database"},
        {"our table with an index", std::string(kOldTable) + "CREATE INDEX byValue ON prefs(value);",
         "another database"},
        {"a table named prefs of another shape", "CREATE TABLE prefs (k, v);", "another database"},
        {"only a view", "CREATE VIEW answer AS SELECT 42;", "another database"},
        {"an unmarked file with a user version", std::string(kOldTable) + "PRAGMA user_version = 3;",
         "another database"},
        {"another application's id", std::string(kOldTable) + "PRAGMA application_id = 1234;",
         "another application"},
        {"a newer format of ours",
         std::string(kOldTable) + "PRAGMA application_id = " + ours + "; PRAGMA user_version = 2;",
         "preference format 2"},
        {"marked but not our tables",
         "CREATE TABLE other (x); PRAGMA application_id = " + ours + "; PRAGMA user_version = 1;",
         "tables are not ours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the snapshot holds this case's files only.
        TempFolder temp;
        const fs::path file = temp.Path() / "foreign.sqlite";
        Exec(file, c.sql);
        const std::string before = Snapshot(temp.Path());
        // The matcher calls the lambda itself and catches what it throws; constructing the store
        // directly would throw before the matcher could look.
        EXPECT_THAT([&] { SqlitePreferenceStore store(file); },
                    ThrowsMessage<std::runtime_error>(
                        AllOf(HasSubstr(file.string()), HasSubstr(c.cause), HasSubstr("left untouched"))));
        EXPECT_EQ(Snapshot(temp.Path()), before);
    }
}

// Opens `file` as a user who may read but not write it, and reports what happened.
void OpenWithoutWriteAccess(const fs::path& file) {
    // Permission bits do not stop root, so the process first gives up that identity. Exit code 2
    // keeps a failed switch apart from a refusal by the store.
    if (::geteuid() == 0 && ::setuid(65534) != 0) _exit(2); // root may write anything
    try {
        SqlitePreferenceStore store(file);
    } catch (const std::exception& e) {
        // EXPECT_EXIT matches its pattern against stderr, so the message has to be printed there.
        std::fprintf(stderr, "%s\n", e.what());
        // _exit skips static destructors and exit handlers, which belong to the parent test
        // process. Code 3 means refused, 0 below means the store opened.
        _exit(3);
    }
    _exit(0);
}

TEST(SqlitePreferenceFileDeathTest, ReadOnlyFileIsRefusedAtOpenAndLeftUntouched) {
    TempFolder temp;
    // mkdtemp makes the folder accessible to its owner only. Another user must be able to enter
    // it, or the open would fail for the folder and not for the file.
    ASSERT_EQ(::chmod(temp.Path().c_str(), 0755), 0);
    const fs::path file = temp.Path() / "readonly.sqlite";
    {
        SqlitePreferenceStore store(file);
        store.SetInt("level", 4);
    }
    // Done after the store's scope has ended, since the store needs write access to create the
    // file and save the value.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    const std::string before = Snapshot(temp.Path());
    // The statement runs in a child process, so the changed user id and the _exit never reach the
    // test runner.
    EXPECT_EXIT(OpenWithoutWriteAccess(file), ::testing::ExitedWithCode(3),
                "readonly.sqlite': the file is read-only; it was left untouched");
    EXPECT_EQ(Snapshot(temp.Path()), before);
}

} // namespace
} // namespace Engine::Testing
