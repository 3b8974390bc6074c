/*
 * Checks a preference store kept in an SQLite file from the outside: values go in through one
 * store object and come back through a second one, SQLite's C API or file system calls. Earlier
 * tests cover reopening, foreign value types, permissions, unusable files and the default path.
 * The last test forks a writer that reports each finished write through a pipe, kills it, and
 * compares the file with a model built from the number of reports. Both processes derive write
 * number n from the same function, so only indices cross the pipe.
 */
#include "engine/services/SqlitePreferenceStore.h"
#include "tests/engine/services/PreferenceTestSupport.h"
#include "tests/engine/services/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

// Keeps the permission, set-id and sticky bits and drops the file type. A failed stat gives 0,
// which matches no mode the tests expect, so a missing file fails the comparison.
unsigned ModeOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

class SqlitePreferenceStoreTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Must stay declared after temp, since members are initialised in declaration order and this
    // one reads temp.Path().
    fs::path path = temp.Path() / "prefs.sqlite";
};

TEST_F(SqlitePreferenceStoreTest, ReopenedStoreHasEveryCompletedWrite) {
    // The blob value has an inner and a trailing zero byte, so a length taken from a C string
    // would cut it. The last key holds a quote and SQL text, which would break a statement built
    // by pasting keys into it.
    const std::vector<Entry> entries{{"level", 12},
                                     {"volume", 0.75f},
                                     {"name", "Ada"s},
                                     {"blob", "a\0b\0"s},
                                     {"'; DROP TABLE prefs; --", 1}};
    {
        SqlitePreferenceStore store(path);
        for (const Entry& entry : entries)
            Put(store, entry.key, entry.value);
        store.Save();
        // These writes follow the last explicit Save and must still be in the reopened file.
        store.SetInt("replaced", 1);
        store.SetString("replaced", "now text");
        store.SetInt("deleted", 5);
        store.DeleteKey("deleted");
    }
    SqlitePreferenceStore reopened(path);
    for (const Entry& entry : entries) {
        EXPECT_EQ(Describe(Fetch(reopened, entry.key, KindOf(entry.value))), Describe(entry.value))
            << entry.key;
    }
    EXPECT_EQ(reopened.GetString("replaced"), "now text");
    // The string took over the key, so an int read gives the caller's default -1 and not the
    // earlier 1.
    EXPECT_EQ(reopened.GetInt("replaced", -1), -1);
    EXPECT_FALSE(reopened.HasKey("deleted"));
}

TEST_F(SqlitePreferenceStoreTest, ValuesOfForeignTypesReadAsDefaults) {
    { SqlitePreferenceStore create(path); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // 4294967296 is 2^32, too large for a 32-bit int, and cutting it to 32 bits would give 0
    // instead of the default. The other row holds an SQL blob. With no column names in the INSERT,
    // it relies on prefs having exactly two columns.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('wide', 4294967296), ('blob', x'00ff')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    SqlitePreferenceStore store(path);
    for (const char* key : {"wide", "blob"}) {
        // The rows exist, so HasKey is true even though each kind of read falls back to its
        // default.
        EXPECT_TRUE(store.HasKey(key)) << key;
        for (Kind kind : AllKinds)
            EXPECT_EQ(Describe(Fetch(store, key, kind)), Describe(Fallback(kind))) << key;
    }
}

TEST_F(SqlitePreferenceStoreTest, NewFileAndFoldersAreOwnerOnly) {
    fs::path nested = temp.Path() / "data" / "quizbrawl" / "prefs.sqlite";
    SqlitePreferenceStore store(nested);
    // The store must stay open during the checks below: SQLite normally removes the -wal and -shm
    // files when the last connection closes.
    store.SetInt("written", 1);

    EXPECT_EQ(ModeOf(nested), 0600u);
    // SQLite gives its side files the database file's mode; they hold the same data.
    EXPECT_EQ(ModeOf(nested.string() + "-wal"), 0600u);
    EXPECT_EQ(ModeOf(nested.string() + "-shm"), 0600u);
    EXPECT_EQ(ModeOf(temp.Path() / "data"), 0700u);
    EXPECT_EQ(ModeOf(temp.Path() / "data" / "quizbrawl"), 0700u);
}

TEST_F(SqlitePreferenceStoreTest, ExistingFileKeepsItsPermissions) {
    // SQLite takes an empty file as an empty database, so the store can open it and create its
    // table there.
    std::ofstream(path).close();
    // The umask does not affect chmod, so the starting mode is exactly 0640 in any environment.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    SqlitePreferenceStore store(path);
    store.SetInt("written", 1);
    EXPECT_EQ(ModeOf(path), 0640u);
}

TEST_F(SqlitePreferenceStoreTest, UnusableFilesThrowNamingThePathAndTheCause) {
    // prepare builds the bad file inside the given folder and returns the path to open; cause is
    // text that the error must contain besides that path.
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path& folder)> prepare;
        const char* cause;
    };
    const std::vector<Case> cases{
        {"not a database",
         [](const fs::path& folder) {
             // The file is not empty and lacks the header text that starts an SQLite database, so
             // it cannot pass for a new one.
             std::ofstream(folder / "junk.sqlite") << std::string(4096, 'j');
             return folder / "junk.sqlite";
         },
         "file is not a database"},
        {"damaged page",
         [](const fs::path& folder) {
             fs::path file = folder / "damaged.sqlite";
             {
                 // The inner scope closes the store before the file is damaged. 500 values of 100
                 // bytes make at least 50000 bytes, so the table needs many pages of 4096 bytes.
                 SqlitePreferenceStore store(file);
                 for (int i = 0; i < 500; ++i)
                     store.SetString("key" + std::to_string(i), std::string(100, 'v'));
             }
             // Overwrite the second page: the header stays valid, the table does not.
             std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
             // With 4096-byte pages the second page starts at this offset. Opening the stream for
             // both in and out keeps the rest of the file from being truncated.
             stream.seekp(4096);
             stream << std::string(4096, '\x5a');
             return file;
         },
         "corrupt"},
        {"path is a folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "folder.sqlite");
             return folder / "folder.sqlite";
         },
         "unable to open"},
        {"parent is a file",
         [](const fs::path& folder) {
             // A plain file stands where a parent folder is needed, so the expected cause is the
             // system's text for ENOTDIR and not an SQLite message.
             std::ofstream(folder / "plain").close();
             return folder / "plain" / "prefs.sqlite";
         },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::path file = c.prepare(folder.Path());
        // Only the constructor runs here, so even the damaged page has to be noticed on opening,
        // not at a later read.
        EXPECT_THAT([&] { SqlitePreferenceStore store(file); },
                    ThrowsMessage<std::runtime_error>(AllOf(HasSubstr(file.string()), HasSubstr(c.cause))));
    }
}

// Sets or unsets one environment variable for a scope.
class EnvironmentOverride {
public:
    // Copies the old value before changing the variable, as the pointer from getenv may not
    // survive the change. An empty m_old means the variable was unset, and the destructor then
    // unsets it again.
    EnvironmentOverride(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        Apply(value);
    }
    ~EnvironmentOverride() { Apply(m_old); }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(m_name, value->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // Holds only the pointer, so the name must outlive this object; the tests pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DefaultPreferencePathTest, FollowsXdgDataHomeAndFallsBackToHome) {
    struct Case {
        std::optional<std::string> dataHome;
        std::string profile;
        fs::path expected;
    };
    // An unset, empty or relative XDG_DATA_HOME leads to the folder under HOME, in line with the
    // XDG base directory rules, which ignore relative paths.
    const std::vector<Case> cases{
        {"/xdg/data", "default", "/xdg/data/quizbrawl/default.prefs.sqlite"},
        {"/xdg/data/", "Player_2-b", "/xdg/data/quizbrawl/Player_2-b.prefs.sqlite"},
        {std::nullopt, "default", "/home/ada/.local/share/quizbrawl/default.prefs.sqlite"},
        {"", "default", "/home/ada/.local/share/quizbrawl/default.prefs.sqlite"},
        {"relative/data", "default", "/home/ada/.local/share/quizbrawl/default.prefs.sqlite"},
    };
    EnvironmentOverride home("HOME", "/home/ada");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome.value_or("<unset>") + " " + c.profile);
        // Lives for one pass of the loop, so the variable is restored before the next case sets
        // its own.
        EnvironmentOverride dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(SqlitePreferenceStore::DefaultPreferencePath(c.profile).lexically_normal(), c.expected);
    }
    EnvironmentOverride dataHome("XDG_DATA_HOME", "/xdg");
    EXPECT_EQ(SqlitePreferenceStore::DefaultPreferencePath(), "/xdg/quizbrawl/default.prefs.sqlite");
}

TEST(DefaultPreferencePathTest, RejectsProfilesThatCouldLeaveTheFolder) {
    // The s suffix keeps the bytes after the zero; as a C string that entry would shrink to "nul"
    // and look acceptable. Names such as "x.y" and "a b" are refused too, although they would stay
    // within the folder.
    for (const std::string& profile :
         {""s, "."s, ".."s, "../up"s, "a/b"s, "/abs"s, "a b"s, "x.y"s, "naïve"s, "nul\0byte"s, "~"s}) {
        EXPECT_THAT([&] { SqlitePreferenceStore::DefaultPreferencePath(profile); },
                    ThrowsMessage<std::invalid_argument>(HasSubstr("profile")))
            << profile;
    }
}

// --- Crash durability -------------------------------------------------------------------------------

// Write number `index` of a burst: a new int key, a new string key, then an overwrite of one key.
Entry BurstWrite(int round, std::uint32_t index) {
    // Three writes in a row share a suffix: in round 1, index 7 gives 7 / 3 = 2 and 7 % 3 = 1, so
    // the key is text.1.2. The round number keeps one round from overwriting the numbered keys of
    // another.
    std::string suffix = std::to_string(round) + "." + std::to_string(index / 3);
    switch (index % 3) {
    case 0:
        return {"int." + suffix, static_cast<int>(index)};
    case 1:
        return {"text." + suffix, "value " + suffix};
    default:
        // All rounds share this key. Indices stay below 2^24, so a float holds each of them
        // exactly.
        return {"last", static_cast<float>(index)};
    }
}

// Far more writes than the parent waits for, so the child is always killed mid-burst.
constexpr std::uint32_t BurstLength = 1'000'000;
constexpr std::uint32_t AcksBeforeKill = 200;

// Runs in the forked child and leaves only through _exit or a signal, so the child never goes on
// into the parent's test code or flushes stdio buffers copied from it. The death signal ends the
// burst if the parent dies first. Exit code 2 stands for an exception and 3 for a failed report.
[[noreturn]] void RunBurst(const fs::path& path, int round, int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    try {
        SqlitePreferenceStore store(path);
        for (std::uint32_t index = 0; index < BurstLength; ++index) {
            Entry write = BurstWrite(round, index);
            Put(store, write.key, write.value);
            // The report goes out only after Put has returned, so a received index proves a
            // finished write. Four bytes are far below PIPE_BUF, so the pipe takes them whole.
            if (::write(ackFd, &index, sizeof index) != sizeof index) ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
    ::_exit(0);
}

// Reads one acknowledgement; false at end of stream or when none arrives in time.
bool ReadAck(int fd, std::uint32_t& ack) {
    auto* bytes = reinterpret_cast<char*>(&ack);
    size_t got = 0;
    // A read may deliver fewer bytes than asked for, so the loop collects them until the number is
    // complete.
    while (got < sizeof ack) {
        pollfd waiting{fd, POLLIN, 0};
        // Each wait is limited to 30 seconds, so a stuck writer fails the test instead of hanging
        // it. A timeout returns 0 and an error -1.
        if (::poll(&waiting, 1, 30'000) <= 0) return false;
        ssize_t n = ::read(fd, bytes + got, sizeof ack - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

using Model = std::map<std::string, PreferenceValue>;

// What a store holds for the model's keys, plus its total row count, in comparable form.
struct Observed {
    std::map<std::string, std::string> values;
    // Counts rows under any key, so a stray row breaks equality even though values lists only the
    // model's keys.
    long long rows = 0;
    bool operator==(const Observed&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup and prints both sides with it when a
// comparison fails.
void PrintTo(const Observed& observed, std::ostream* out) {
    *out << observed.rows << " rows";
    for (const auto& [key, value] : observed.values)
        *out << "\n  " << key << " = " << value;
}

Observed Expect(const Model& model) {
    Observed observed;
    for (const auto& [key, value] : model)
        observed.values[key] = Describe(value);
    // One row per key: writes 0 to 4 of the first round give five rows, and write 5 overwrites
    // "last", so there are still five.
    observed.rows = static_cast<long long>(model.size());
    return observed;
}

long long CountRows(const fs::path& path) {
    sqlite3* db = nullptr;
    // Remains -1 if any step below fails; no model has that size, so the failure shows as a
    // mismatch.
    long long rows = -1;
    sqlite3_stmt* count = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr) == SQLITE_OK &&
        sqlite3_step(count) == SQLITE_ROW) {
        rows = sqlite3_column_int64(count, 0);
    }
    // Both calls accept null, so this cleanup fits whichever step failed. The statement has to go
    // first, because sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

Observed Observe(const fs::path& path, const Model& keys) {
    // The first connection after the kill recovers the log the writer left behind, so this also
    // tests opening after a crash.
    SqlitePreferenceStore store(path);
    Observed observed;
    for (const auto& [key, value] : keys) {
        // A missing key gets no entry, so it cannot be mistaken for a key that holds a default
        // value.
        if (store.HasKey(key)) observed.values[key] = Describe(Fetch(store, key, KindOf(value)));
    }
    observed.rows = CountRows(path);
    return observed;
}

TEST_F(SqlitePreferenceStoreTest, KilledWriterLosesNoAcknowledgedWrite) {
    // Several rounds on one file, so later rounds also write on top of a crash-recovered log.
    Model model;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int acks[2];
        ASSERT_EQ(::pipe2(acks, O_CLOEXEC), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            RunBurst(path, round, acks[1]);
        }
        ::close(acks[1]);

        // With the parent's write end closed, the child holds the only one, so its death ends the
        // stream and lets the second read loop stop.
        std::uint32_t acknowledged = 0;
        std::uint32_t ack = 0;
        while (acknowledged < AcksBeforeKill && ReadAck(acks[0], ack))
            ++acknowledged;
        ::kill(child, SIGKILL);
        // Waiting comes before the pipe is drained: a dead child adds no more reports, and those
        // already in the pipe stay readable.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Acknowledgements already in the pipe are completed writes too.
        while (ReadAck(acks[0], ack))
            ++acknowledged;
        ::close(acks[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer was not killed mid-burst; status " << status;
        ASSERT_GE(acknowledged, AcksBeforeKill);

        // Reports arrive in order from index 0, so their count alone names the finished writes: 0
        // to acknowledged - 1.
        for (std::uint32_t index = 0; index < acknowledged; ++index) {
            Entry write = BurstWrite(round, index);
            model[write.key] = write.value;
        }
        // The write in flight at the kill may have committed or not, but nothing in between.
        Model withInFlight = model;
        // The child makes one write at a time, so at most one lacks its report. After 250 reports
        // that is index 250, and 250 % 3 = 1 makes it a string write.
        Entry inFlight = BurstWrite(round, acknowledged);
        withInFlight[inFlight.key] = inFlight.value;

        Observed observed = Observe(path, withInFlight);
        if (observed == Expect(withInFlight)) {
            // The state actually found becomes the base for the next round, whose row count
            // depends on it.
            model = withInFlight;
        } else {
            ASSERT_EQ(observed, Expect(model)) << "after " << acknowledged << " acknowledged writes";
        }
    }
}

} // namespace
} // namespace Engine::Testing
