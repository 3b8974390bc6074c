#pragma once

#include "engine/services/PreferenceStore.h"

#include <cstdint>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

// Preferences in an SQLite file. Every Set/Delete/DeleteAll is committed and synced to disk before
// it returns, so a crash or power cut afterwards cannot lose it, and a crash during it leaves either
// the old or the new value.
//
// Opening creates missing parent folders (mode 0700) and a missing file (mode 0600). Folders and
// files that already exist keep their permissions: a player may have widened them on purpose.
//
// Our files are marked with SQLite's application id (kApplicationId) and a format version in its
// user version. An empty file becomes ours; an unmarked file that holds only our table (written
// before files were marked) is marked and used. Anything else - another program's database, a
// newer format, a read-only file or folder - is refused with std::runtime_error naming the path,
// and the file is left as it was.
// Failure to open, a file that is not an SQLite database, a corrupt one and failed writes all throw
// std::runtime_error naming the path and SQLite's (or the OS's) error text.
//
// Values this store never writes (integers wider than 32 bits, blobs) but another tool might have
// put in the file count as a type mismatch: HasKey sees them, every Get returns its default.
class SqlitePreferenceStore final : public IPreferenceStore {
public:
    explicit SqlitePreferenceStore(std::filesystem::path path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    // $XDG_DATA_HOME/quizbrawl/<profile>.prefs.sqlite, or $HOME/.local/share/quizbrawl/... when
    // XDG_DATA_HOME is unset, empty or relative. The profile must be non-empty [A-Za-z0-9_-] so
    // it cannot leave the folder; anything else throws std::invalid_argument.
    static std::filesystem::path DefaultPreferencePath(std::string_view profile = "default");

    const std::filesystem::path& Path() const { return m_path; }

    static constexpr std::int32_t kApplicationId = 0x51425046; // "QBPF"
    static constexpr int kSchemaVersion = 1;

    void DeleteAll() override;
    // Checkpoints the write-ahead log into the database file; durability does not depend on it.
    void Save() override;

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    std::optional<PreferenceValue> LoadValue(std::string_view key) override;
    void StoreValue(std::string_view key, PreferenceValue value) override;
    bool ContainsKey(std::string_view key) override;
    void EraseKey(std::string_view key) override;

    enum class FileKind { Empty, Unmarked, Ours };
    // Reads what the file holds without changing it; throws when it is not for us.
    FileKind Inspect() const;

    void Execute(const char* sql);
    Statement Prepare(const char* sql);
    void BindKey(sqlite3_stmt* statement, std::string_view key);
    void RunToCompletion(sqlite3_stmt* statement, const char* what);
    [[noreturn]] void Fail(const char* what) const;

    std::filesystem::path m_path;
    // Declared before the statements so they are finalized before the connection closes.
    std::unique_ptr<sqlite3, DatabaseCloser> m_db;
    Statement m_select;
    Statement m_exists;
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
};

} // namespace Engine
