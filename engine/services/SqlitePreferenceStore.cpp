#include "engine/services/SqlitePreferenceStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowOsError(const fs::path& storePath, const std::string& what, int error) {
    throw std::runtime_error("preference store '" + storePath.string() + "': " + what + ": " +
                             std::strerror(error));
}

// Makes a new directory entry survive a power cut. Best effort: some filesystems refuse to sync
// folders, and the store still works there, only with the filesystem's own guarantees.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void CreateFolders(const fs::path& storePath, const fs::path& folder) {
    if (folder.empty()) return;
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) return; // Not a folder: opening the file reports it.
    fs::path parent = folder.parent_path();
    if (parent != folder) CreateFolders(storePath, parent);
    if (::mkdir(folder.c_str(), 0700) != 0) {
        if (errno == EEXIST) return;
        ThrowOsError(storePath, "cannot create folder '" + folder.string() + "'", errno);
    }
    // The umask may have narrowed the mode; the folder holds private data, so make it exactly 0700.
    if (::chmod(folder.c_str(), 0700) != 0) {
        ThrowOsError(storePath, "cannot set permissions of folder '" + folder.string() + "'", errno);
    }
    SyncFolder(parent);
}

// SQLite would create the file with 0644 (less the umask); create it first so it is owner-only from
// the start. The -wal and -shm files SQLite adds later copy the database file's permissions.
void CreateFileIfMissing(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return;
        ThrowOsError(path, "cannot create file", errno);
    }
    if (::fchmod(fd, 0600) != 0) {
        int error = errno;
        ::close(fd);
        ThrowOsError(path, "cannot set file permissions", error);
    }
    ::close(fd);
    SyncFolder(path.parent_path());
}

fs::path HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
        result->pw_dir != nullptr && fs::path(result->pw_dir).is_absolute()) {
        return result->pw_dir;
    }
    throw std::runtime_error("preference store: cannot find the home folder (HOME is unset or relative)");
}

bool IsValidProfile(std::string_view profile) {
    if (profile.empty()) return false;
    for (char c : profile) {
        bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

// Resets and unbinds a cached statement when a call is done with it: a statement left mid-step
// holds a read transaction open, and the key/value buffers are bound without copying.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : m_statement(statement) {}
    ~StatementUse() {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* m_statement;
};

} // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path path) : m_path(std::move(path)) {
    if (m_path.empty()) throw std::invalid_argument("preference store path must not be empty");
    CreateFolders(m_path, m_path.parent_path());
    CreateFileIfMissing(m_path);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    m_db.reset(db);
    if (rc != SQLITE_OK) {
        if (!m_db) throw std::runtime_error("preference store '" + m_path.string() + "': out of memory");
        Fail("cannot open");
    }
    // Another copy of the game may hold the file briefly; wait for it rather than fail at once.
    sqlite3_busy_timeout(m_db.get(), 2000);

    // WAL with synchronous=FULL: a commit appends to the -wal file and fsyncs it once before
    // returning, so a completed write survives a killed process and a power cut alike, and a torn
    // commit is discarded on the next open. A rollback journal with FULL gives the same guarantee
    // but costs several fsyncs per commit (journal, journal header, database) plus creating and
    // deleting the journal each time. Where WAL is unavailable SQLite keeps the rollback journal,
    // which FULL still makes durable.
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = FULL");

    // The file is tiny, so checking it up front is cheap and reports damage at open, with the path,
    // instead of on some later read.
    {
        Statement check = Prepare("PRAGMA quick_check");
        if (sqlite3_step(check.get()) != SQLITE_ROW) Fail("cannot check");
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        std::string text = verdict != nullptr ? reinterpret_cast<const char*>(verdict) : "";
        if (text != "ok") {
            // The report lists every damaged page; the first lines are enough to tell what happened.
            constexpr size_t ReportLimit = 300;
            if (text.size() > ReportLimit) text = text.substr(0, ReportLimit) + "...";
            throw std::runtime_error("preference store '" + m_path.string() +
                                     "': database is corrupt: " + text);
        }
    }

    // No declared type on value, so SQLite keeps each value's own storage class (INTEGER, REAL,
    // TEXT) and the class tells us which type was set.
    Execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID");

    m_select = Prepare("SELECT value FROM prefs WHERE key = ?1");
    m_exists = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    m_upsert = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    m_delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    m_deleteAll = Prepare("DELETE FROM prefs");
}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

std::filesystem::path SqlitePreferenceStore::DefaultPreferencePath(std::string_view profile) {
    if (!IsValidProfile(profile)) {
        throw std::invalid_argument("preference profile '" + std::string(profile) +
                                    "' must be non-empty and use only A-Z, a-z, 0-9, '_' and '-'");
    }
    fs::path base;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome != nullptr && fs::path(dataHome).is_absolute()) {
        base = dataHome;
    } else {
        base = HomeFolder() / ".local" / "share";
    }
    return base / "quizbrawl" / (std::string(profile) + ".prefs.sqlite");
}

void SqlitePreferenceStore::DeleteAll() {
    StatementUse use(m_deleteAll.get());
    RunToCompletion(m_deleteAll.get(), "cannot delete all keys");
}

void SqlitePreferenceStore::Save() {
    // Passive: never waits for other readers; whatever it cannot copy now stays safe in the log.
    int rc = sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) Fail("cannot checkpoint");
}

std::optional<PreferenceValue> SqlitePreferenceStore::LoadValue(std::string_view key) {
    sqlite3_stmt* statement = m_select.get();
    StatementUse use(statement);
    BindKey(statement, key);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read key");
    switch (sqlite3_column_type(statement, 0)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 value = sqlite3_column_int64(statement, 0);
        if (value < INT_MIN || value > INT_MAX) return std::nullopt;
        return static_cast<int>(value);
    }
    case SQLITE_FLOAT:
        return static_cast<float>(sqlite3_column_double(statement, 0));
    case SQLITE_TEXT: {
        // Text first, then its length in bytes: the length counts embedded NULs.
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (text == nullptr) {
            if (sqlite3_errcode(m_db.get()) == SQLITE_NOMEM) Fail("cannot read key");
            return std::string();
        }
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    default:
        return std::nullopt;
    }
}

void SqlitePreferenceStore::StoreValue(std::string_view key, PreferenceValue value) {
    sqlite3_stmt* statement = m_upsert.get();
    StatementUse use(statement);
    BindKey(statement, key);
    int rc = SQLITE_OK;
    if (const int* number = std::get_if<int>(&value)) {
        rc = sqlite3_bind_int(statement, 2, *number);
    } else if (const float* real = std::get_if<float>(&value)) {
        rc = sqlite3_bind_double(statement, 2, *real);
    } else {
        const std::string& text = std::get<std::string>(value);
        // c_str() is never null, so an empty string binds as empty text rather than NULL.
        rc = sqlite3_bind_text64(statement, 2, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) Fail("cannot bind value");
    RunToCompletion(statement, "cannot write key");
}

bool SqlitePreferenceStore::ContainsKey(std::string_view key) {
    sqlite3_stmt* statement = m_exists.get();
    StatementUse use(statement);
    BindKey(statement, key);
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail("cannot look up key");
    return false;
}

void SqlitePreferenceStore::EraseKey(std::string_view key) {
    sqlite3_stmt* statement = m_delete.get();
    StatementUse use(statement);
    BindKey(statement, key);
    RunToCompletion(statement, "cannot delete key");
}

void SqlitePreferenceStore::Execute(const char* sql) {
    if (sqlite3_exec(m_db.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(sql);
}

SqlitePreferenceStore::Statement SqlitePreferenceStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        Fail(sql);
    }
    return Statement(statement);
}

void SqlitePreferenceStore::BindKey(sqlite3_stmt* statement, std::string_view key) {
    if (sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK) {
        Fail("cannot bind key");
    }
}

void SqlitePreferenceStore::RunToCompletion(sqlite3_stmt* statement, const char* what) {
    if (sqlite3_step(statement) != SQLITE_DONE) Fail(what);
}

void SqlitePreferenceStore::Fail(const char* what) const {
    throw std::runtime_error("preference store '" + m_path.string() + "': " + what + ": " +
                             sqlite3_errmsg(m_db.get()));
}

} // namespace Engine
