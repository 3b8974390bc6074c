#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

struct LocalizationLanguage {
    std::string Code; // e.g. "en"; what SetCurrentLanguage takes
    std::string Name; // e.g. "English"; for language pickers
};

struct LocalizationTerm {
    std::string Name;
    std::string Category;
    // Language code -> text. An empty text counts as missing.
    std::map<std::string, std::string, std::less<>> Translations;
};

// One validated localisation source (see LOCALIZATION_FORMAT.md). Parsing either yields a
// complete table or throws ContentError; there is no half-loaded state.
class LocalizationTable {
public:
    // The file's path, as given, is the FILE of every error.
    static LocalizationTable FromFile(const std::filesystem::path& path);
    static LocalizationTable FromJson(std::string_view text, std::string sourceName);

    const std::string& GetSourceName() const noexcept { return _sourceName; }
    const std::vector<LocalizationLanguage>& GetLanguages() const noexcept { return _languages; }
    // In file order, which is the table order.
    const std::vector<LocalizationTerm>& GetTerms() const noexcept { return _terms; }

private:
    friend class Localization; // moves the parsed data out

    // Only the factories make tables, so every table has passed validation.
    LocalizationTable() = default;

    std::string _sourceName;
    std::vector<LocalizationLanguage> _languages;
    std::vector<LocalizationTerm> _terms;
};

// The game's text service: the terms of every loaded table, in load order, and the current
// language. Lookup rule:
//   1. the term's non-empty text in the current language;
//   2. otherwise its non-empty text in the source language (the first language of the first
//      loaded table);
//   3. otherwise TryGetTranslation gives nullopt and GetTranslation the term name itself, so
//      a missing text shows its key on screen where a tester can report it.
// Not thread-safe: meant to be used from the main thread.
class Localization {
public:
    using ListenerId = std::uint64_t;

    // Appends the table's terms after those already loaded. Throws ContentError, leaving the
    // service unchanged, when a term name is already loaded or a language code is declared
    // with another name than before. The first table loaded selects its first language as
    // the current one.
    void LoadFile(const std::filesystem::path& path);
    void LoadJson(std::string_view text, std::string sourceName);
    void Add(LocalizationTable table);

    const std::vector<std::string>& GetTermsList() const noexcept { return _termNames; }
    // Terms of one category, in table order; empty for an unknown category.
    std::vector<std::string> GetTermsList(std::string_view category) const;
    // In order of first appearance.
    const std::vector<std::string>& GetCategories() const noexcept { return _categories; }
    // Codes in order of first declaration across the loaded tables.
    const std::vector<std::string>& GetLanguages() const noexcept { return _languageCodes; }
    // Throws std::invalid_argument for a code no table declares.
    const std::string& GetLanguageName(std::string_view code) const;
    // Empty until a table is loaded.
    const std::string& GetSourceLanguage() const noexcept;

    bool HasTerm(std::string_view name) const;
    std::optional<std::string> TryGetTranslation(std::string_view term) const;
    std::string GetTranslation(std::string_view term) const;

    // Empty until a table is loaded.
    const std::string& CurrentLanguage() const noexcept { return _currentLanguage; }
    // Throws std::invalid_argument naming the code when no loaded table declares it; there
    // is no silent fallback, since a wrong code in settings is a bug to surface.
    void SetCurrentLanguage(std::string_view code);

    // Listeners run after every change of CurrentLanguage() (including the first load's
    // choice), never when the language is set to the one already current. They may add or
    // remove listeners; one removed during a notification is not called from then on.
    ListenerId OnLanguageChanged(std::function<void()> listener);
    // False if the id is unknown or already removed.
    bool RemoveLanguageChangedListener(ListenerId id);

private:
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const noexcept {
            return std::hash<std::string_view>{}(text);
        }
    };
    struct StoredTerm {
        LocalizationTerm Term;
        std::size_t Source; // index into _sources, for duplicate reports
    };

    const StoredTerm* FindTerm(std::string_view name) const;
    std::optional<std::size_t> FindLanguage(std::string_view code) const;
    void ChangeLanguage(std::string code);

    std::vector<std::string> _sources;
    std::vector<LocalizationLanguage> _languages;
    std::vector<std::string> _languageCodes;
    std::vector<std::size_t> _languageSources; // index into _sources, per language
    std::vector<StoredTerm> _terms;
    std::vector<std::string> _termNames;
    std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> _termIndex;
    std::vector<std::string> _categories;
    std::string _currentLanguage;

    std::vector<std::pair<ListenerId, std::function<void()>>> _listeners;
    ListenerId _nextListenerId = 1;
};

} // namespace Engine
