#include "engine/services/SqlitePreferenceStore.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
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
// True when it made the file.
bool CreateFileIfMissing(const fs::path& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        ThrowOsError(path, "cannot create file", errno);
    }
    if (::fchmod(fd, 0600) != 0) {
        int error = errno;
        ::close(fd);
        ThrowOsError(path, "cannot set file permissions", error);
    }
    ::close(fd);
    SyncFolder(path.parent_path());
    return true;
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

// No declared type on value, so SQLite keeps each value's own storage class (INTEGER, REAL,
// TEXT) and the class tells us which type was set. kStoredTable is how SQLite records it.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
constexpr const char* kStoredTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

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
    const bool created = CreateFileIfMissing(m_path);
    // SQLite would open a write-protected file read-only without a word, and the first write
    // would fail some time later; refuse it now, before anything touches it.
    if (!created && ::access(m_path.c_str(), W_OK) != 0) {
        const int error = errno;
        ThrowOsError(m_path, "the file is read-only; it was left untouched", error);
    }
    const fs::path folder = m_path.parent_path().empty() ? fs::path(".") : m_path.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        const int error = errno;
        ThrowOsError(m_path, "cannot write in the folder '" + folder.string() + "' (the journal lives there)",
                     error);
    }

    // What the file holds is decided on a read-only connection, so a file that is not ours
    // is refused exactly as it was found.
    struct stat info {};
    if (::stat(m_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        ThrowOsError(m_path, "unable to open database file", EISDIR);
    const FileKind kind = Inspect();

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(m_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    m_db.reset(db);
    if (rc != SQLITE_OK) {
        if (!m_db) throw std::runtime_error("preference store '" + m_path.string() + "': out of memory");
        Fail("cannot open");
    }
    if (sqlite3_db_readonly(m_db.get(), "main") == 1)
        throw std::runtime_error("preference store '" + m_path.string() +
                                 "': the file is read-only; it was left untouched");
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

    if (kind != FileKind::Ours) {
        // A new file, or one written before files were marked: create the table if missing and
        // mark the file in one transaction, so it is either untouched or fully ours.
        Execute("BEGIN IMMEDIATE");
        Execute(kCreateTable);
        Execute(("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
        Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        Execute("COMMIT");
    }

    m_select = Prepare("SELECT value FROM prefs WHERE key = ?1");
    m_exists = Prepare("SELECT 1 FROM prefs WHERE key = ?1");
    m_upsert = Prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    m_delete = Prepare("DELETE FROM prefs WHERE key = ?1");
    m_deleteAll = Prepare("DELETE FROM prefs");
}

SqlitePreferenceStore::FileKind SqlitePreferenceStore::Inspect() const {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(m_path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, DatabaseCloser> db(raw);
    const auto fail = [&](const char* what) {
        const bool corrupt = db && sqlite3_errcode(db.get()) == SQLITE_CORRUPT;
        throw std::runtime_error("preference store '" + m_path.string() +
                                 "': " + (corrupt ? "database is corrupt" : what) + ": " +
                                 (db ? sqlite3_errmsg(db.get()) : "out of memory"));
    };
    if (rc != SQLITE_OK) fail("cannot open");
    // As on the writing connection: another copy of the game may hold the file briefly.
    sqlite3_busy_timeout(db.get(), 2000);
    // Runs `sql` and hands each row's first column, as text, to `row`.
    const auto query = [&](const char* sql, const std::function<void(const std::string&)>& row) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), sql, -1, &statement, nullptr) != SQLITE_OK) fail("cannot read");
        Statement owned(statement);
        int step = SQLITE_OK;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            row(text ? reinterpret_cast<const char*>(text) : "");
        }
        if (step != SQLITE_DONE) fail("cannot read");
    };

    // The file is tiny, so checking it up front is cheap and reports damage at open, with the path,
    // instead of on some later read.
    std::string verdict;
    query("PRAGMA quick_check",
          [&](const std::string& line) { verdict += verdict.empty() ? line : "; " + line; });
    if (verdict != "ok") {
        // The report lists every damaged page; the first lines are enough to tell what happened.
        constexpr size_t ReportLimit = 300;
        if (verdict.size() > ReportLimit) verdict = verdict.substr(0, ReportLimit) + "...";
        throw std::runtime_error("preference store '" + m_path.string() +
                                 "': database is corrupt: " + verdict);
    }

    std::string applicationId, version;
    query("PRAGMA application_id", [&](const std::string& v) { applicationId = v; });
    query("PRAGMA user_version", [&](const std::string& v) { version = v; });
    std::vector<std::string> schema;
    query("SELECT type || ' ' || name || ': ' || coalesce(sql, '') FROM sqlite_schema ORDER BY name",
          [&](const std::string& v) { schema.push_back(v); });
    const std::string ourTable = std::string("table prefs: ") + kStoredTable;
    const bool onlyOurTable = schema.size() == 1 && schema[0] == ourTable;

    const auto refusal = [&](const std::string& why) {
        return std::runtime_error("preference store '" + m_path.string() + "': " + why +
                                  "; it was left untouched");
    };
    if (applicationId == std::to_string(kApplicationId)) {
        if (version != std::to_string(kSchemaVersion)) {
            throw refusal("the file has preference format " + version + ", this build reads format " +
                          std::to_string(kSchemaVersion));
        }
        if (!onlyOurTable)
            throw refusal("the file is marked as a preference file but its tables are not ours");
        return FileKind::Ours;
    }
    if (applicationId != "0")
        throw refusal("the file belongs to another application (application id " + applicationId + ")");
    if (schema.empty() && version == "0") return FileKind::Empty;
    if (onlyOurTable && version == "0") return FileKind::Unmarked;
    std::string names;
    for (const std::string& entry : schema)
        names += (names.empty() ? "" : ", ") + entry.substr(0, entry.find(':'));
    throw refusal("the file is another database, not a preference file (it holds " +
                  (names.empty() ? "user version " + version : names) + ")");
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
