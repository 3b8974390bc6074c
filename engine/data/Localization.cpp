/*
 * Turns localization JSON into a checked table of languages and terms, then merges such tables
 * into one store that answers translation lookups. Parsing goes from file to text to JSON document
 * to table, and the first fault found ends it with a ContentError naming the source and the place
 * in the document. A merge checks the new table against what is already loaded before it changes
 * the store. The first language loaded into the store becomes both the source language and the
 * initial current one. Lookups try the current language, then the source language, and listeners
 * run after the current language has been switched.
 */
#include "engine/data/Localization.h"

#include "engine/core/ContentErrors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

using Json = nlohmann::json;

std::string Quoted(std::string_view text) {
    // Replace rather than throw: codes passed by callers need not be valid UTF-8.
    return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Decides between dot and bracket notation in paths. The unsigned char parameter matters: isalnum
// is undefined for negative values, which a plain char can hold for bytes above 127.
bool IsPlainKey(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_' || c == '-';
    });
}

// Paths read like the accessors one would write for them: terms[3].translations.xx
std::string Member(std::string_view parent, std::string_view key) {
    std::string path(parent);
    // With parent terms[3], the key name gives terms[3].name, while a key with a space such as a b
    // gives terms[3]["a b"]. At the document's root no leading dot is written.
    if (IsPlainKey(key)) {
        if (!path.empty()) path += '.';
        path += key;
    } else {
        path += '[';
        path += Quoted(key);
        path += ']';
    }
    return path;
}

std::string Element(std::string_view parent, std::size_t index) {
    return std::string(parent) + '[' + std::to_string(index) + ']';
}

// Names only the three types that Expect is called with here; a check for another type needs its
// own case, or messages will call it a string.
const char* Describe(Json::value_t type) {
    switch (type) {
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "an array";
    default:
        return "a string";
    }
}

// nlohmann keeps the last of repeated object keys silently; for authored tables that hides a
// copy-paste slip, so the parse callback tracks where it is and rejects repeats.
class DuplicateKeyGuard {
public:
    explicit DuplicateKeyGuard(const std::string& source) : _source(source) {}

    // Keeps one frame for each open object or array, the innermost last. For
    // {"terms":[{"name":"a","name":"b"}]} the frames get the paths "", terms and terms[0]; the
    // second name is already in the last frame's Keys, so the error is reported at terms[0].name.
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        switch (event) {
        case Json::parse_event_t::object_start:
            // ChildPath runs before the push, so it still sees the parent as the last frame.
            _frames.push_back(Frame{false, ChildPath(), 0, {}, {}});
            break;
        case Json::parse_event_t::array_start:
            _frames.push_back(Frame{true, ChildPath(), 0, {}, {}});
            break;
        case Json::parse_event_t::key: {
            Frame& frame = _frames.back();
            frame.Key = parsed.get<std::string>();
            if (!frame.Keys.insert(frame.Key).second)
                throw ContentError(_source, Member(frame.Path, frame.Key), "duplicate key");
            break;
        }
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            // Pop first: the container that just closed counts as one element of its parent, not
            // of itself.
            _frames.pop_back();
            ElementDone();
            break;
        case Json::parse_event_t::value:
            ElementDone();
            break;
        }
        // Returning false would make the parser drop the value from the document.
        return true;
    }

private:
    // Index is used for arrays only, Key and Keys for objects only. Key is the member being read,
    // which gives a nested container its path.
    struct Frame {
        bool IsArray;
        std::string Path;
        std::size_t Index;
        std::string Key;
        std::set<std::string, std::less<>> Keys;
    };

    std::string ChildPath() const {
        if (_frames.empty()) return {};
        const Frame& parent = _frames.back();
        return parent.IsArray ? Element(parent.Path, parent.Index) : Member(parent.Path, parent.Key);
    }

    // Moves an array on to its next index. Object members need no counting, and a lone value at
    // the top level has no frame at all.
    void ElementDone() {
        if (!_frames.empty() && _frames.back().IsArray) ++_frames.back().Index;
    }

    // Held by reference, also in the copies the parser makes of this callback, so the name must
    // outlive the parse.
    const std::string& _source;
    std::vector<Frame> _frames;
};

// Holds the checks for one document. It keeps nothing but the source name, and its failures go
// through Fail, so a check that returns has passed.
class Reader {
public:
    explicit Reader(const std::string& source) : _source(source) {}

    [[noreturn]] void Fail(std::string path, std::string message) const {
        throw ContentError(_source, std::move(path), std::move(message));
    }

    // The catch blocks need no return, since Fail never comes back. parse_error must be caught
    // before its base class exception, as only it carries a byte position.
    Json Parse(std::string_view text) const {
        try {
            return Json::parse(text.begin(), text.end(), DuplicateKeyGuard(_source));
        } catch (const Json::parse_error& error) {
            Fail({}, "invalid JSON at byte " + std::to_string(error.byte) + " (" + Untagged(error) + ")");
        } catch (const Json::exception& error) {
            // The rest of the library's family, such as a number too large for a double.
            Fail({}, "invalid JSON (" + Untagged(error) + ")");
        }
    }

    // The library's text without its "[json.exception.kind.N] " tag.
    static std::string Untagged(const Json::exception& error) {
        std::string detail = error.what();
        if (const auto tagEnd = detail.find("] "); tagEnd != std::string::npos) detail.erase(0, tagEnd + 2);
        return detail;
    }

    // The match is exact: null is not accepted in place of a string, nor is a number converted.
    void Expect(const Json& value, const std::string& path, Json::value_t type) const {
        if (value.type() != type)
            Fail(path, std::string("expected ") + Describe(type) + ", got " + value.type_name());
    }

    void ExpectObject(const Json& value, const std::string& path,
                      std::initializer_list<std::string_view> fields) const {
        // The type check comes first because items() also walks arrays, giving their indexes as
        // keys, and would then report a misleading unknown field.
        Expect(value, path, Json::value_t::object);
        // Unknown fields are usually misspelt known ones; ignoring them would lose data.
        for (const auto& [key, member] : value.items()) {
            if (std::find(fields.begin(), fields.end(), key) == fields.end())
                Fail(Member(path, key), "unknown field");
        }
    }

    // The result refers into `object`, so it is valid only as long as the document is.
    const Json& Field(const Json& object, const std::string& path, const char* key,
                      Json::value_t type) const {
        const auto found = object.find(key);
        if (found == object.end()) Fail(path, std::string("missing field \"") + key + '"');
        Expect(*found, Member(path, key), type);
        return *found;
    }

    std::string NonEmptyText(const Json& object, const std::string& path, const char* key) const {
        auto text = Field(object, path, key, Json::value_t::string).get<std::string>();
        if (text.empty()) Fail(Member(path, key), "must not be empty");
        return text;
    }

private:
    const std::string& _source;
};

std::string JoinCodes(const std::vector<std::string>& codes) {
    std::string joined;
    for (const auto& code : codes) {
        if (!joined.empty()) joined += ", ";
        joined += code;
    }
    return joined.empty() ? "none" : joined;
}

} // namespace

// The error_code overload of status reports problems through its result instead of throwing
// filesystem_error, so a bad path ends in a ContentError like other faults.
LocalizationTable LocalizationTable::FromFile(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) throw ContentError(source, {}, "file not found");
    if (!std::filesystem::is_regular_file(status)) throw ContentError(source, {}, "not a regular file");
    // Binary mode avoids newline translation, so the byte position in a parse error matches the
    // file.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) throw ContentError(source, {}, "cannot open file");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw ContentError(source, {}, "cannot read file");
    return FromJson(text, source);
}

// The source name is stored before the reader is made, as the reader refers to it. Languages are
// read before terms because each translation's code is checked against them.
LocalizationTable LocalizationTable::FromJson(std::string_view text, std::string sourceName) {
    LocalizationTable table;
    table._sourceName = std::move(sourceName);
    const Reader reader(table._sourceName);
    const Json document = reader.Parse(text);
    reader.ExpectObject(document, {}, {"languages", "terms"});

    const Json& languages = reader.Field(document, {}, "languages", Json::value_t::array);
    if (languages.empty())
        reader.Fail("languages", "must declare at least one language (the first is the source)");
    for (std::size_t i = 0; i < languages.size(); ++i) {
        const std::string path = Element("languages", i);
        reader.ExpectObject(languages[i], path, {"code", "name"});
        LocalizationLanguage language{reader.NonEmptyText(languages[i], path, "code"),
                                      reader.NonEmptyText(languages[i], path, "name")};
        // Codes must be unique within the file; names may repeat. A code used at 0 and again at 2
        // is reported at languages[2].code, pointing back to languages[0].
        const auto same = std::find_if(table._languages.begin(), table._languages.end(),
                                       [&](const auto& other) { return other.Code == language.Code; });
        if (same != table._languages.end())
            reader.Fail(Member(path, "code"), "language " + Quoted(language.Code) + " already declared at " +
                                                  Element("languages", same - table._languages.begin()));
        table._languages.push_back(std::move(language));
    }

    const Json& terms = reader.Field(document, {}, "terms", Json::value_t::array);
    // Maps a term name to where it first appeared, so the message for a repeat can point there.
    std::unordered_map<std::string, std::size_t> firstIndex;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::string path = Element("terms", i);
        reader.ExpectObject(terms[i], path, {"name", "category", "translations"});
        LocalizationTerm term;
        term.Name = reader.NonEmptyText(terms[i], path, "name");
        if (const auto [at, added] = firstIndex.emplace(term.Name, i); !added)
            reader.Fail(Member(path, "name"), "duplicate term " + Quoted(term.Name) + " (first at " +
                                                  Element("terms", at->second) + ")");
        term.Category = reader.NonEmptyText(terms[i], path, "category");

        const Json& translations = reader.Field(terms[i], path, "translations", Json::value_t::object);
        const std::string translationsPath = Member(path, "translations");
        for (const auto& item : translations.items()) {
            const std::string& code = item.key();
            const Json& text = item.value();
            const std::string textPath = Member(translationsPath, code);
            const bool declared = std::any_of(table._languages.begin(), table._languages.end(),
                                              [&](const auto& language) { return language.Code == code; });
            // The code must be declared in this same file; a language loaded earlier from another
            // file does not count.
            if (!declared) reader.Fail(textPath, "unknown language " + Quoted(code));
            reader.Expect(text, textPath, Json::value_t::string);
            // A term may leave out languages or give an empty text. Both are accepted here and
            // handled by the fallback at lookup.
            term.Translations.emplace(code, text.get<std::string>());
        }
        table._terms.push_back(std::move(term));
    }
    return table;
}

// The file is read and checked in full before Add sees it, so a faulty file leaves the store as it
// was.
void Localization::LoadFile(const std::filesystem::path& path) {
    Add(LocalizationTable::FromFile(path));
}

void Localization::LoadJson(std::string_view text, std::string sourceName) {
    Add(LocalizationTable::FromJson(text, std::move(sourceName)));
}

// Compares the table only with what is loaded. That it has at least one language and no repeats of
// its own is what FromJson ensures.
void Localization::Add(LocalizationTable table) {
    const std::string& source = table.GetSourceName();

    // Check everything before changing anything, so a rejected table leaves no trace.
    for (std::size_t i = 0; i < table._languages.size(); ++i) {
        const LocalizationLanguage& language = table._languages[i];
        // Several files may declare the same language, but they must agree on its name.
        if (const auto known = FindLanguage(language.Code); known && _languages[*known].Name != language.Name)
            throw ContentError(source, Member(Element("languages", i), "name"),
                               "language " + Quoted(language.Code) + " is named " +
                                   Quoted(_languages[*known].Name) + " in " +
                                   _sources[_languageSources[*known]]);
    }
    for (std::size_t i = 0; i < table._terms.size(); ++i) {
        // Term names are unique across all loaded files; a later file cannot replace or extend an
        // earlier term.
        if (const StoredTerm* loaded = FindTerm(table._terms[i].Name))
            throw ContentError(source, Member(Element("terms", i), "name"),
                               "duplicate term " + Quoted(table._terms[i].Name) + " (already loaded from " +
                                   _sources[loaded->Source] + ")");
    }

    // Taken before the push, so it is the index of the source about to be added.
    const std::size_t sourceIndex = _sources.size();
    _sources.push_back(source);
    // _languageCodes, _languageSources and _languages are parallel: one index means the same
    // language in all three, so they must grow together. The code is copied before the language is
    // moved from.
    for (LocalizationLanguage& language : table._languages) {
        if (FindLanguage(language.Code)) continue;
        _languageCodes.push_back(language.Code);
        _languageSources.push_back(sourceIndex);
        _languages.push_back(std::move(language));
    }
    for (LocalizationTerm& term : table._terms) {
        // Keeps the categories unique, in the order they were first seen.
        if (std::find(_categories.begin(), _categories.end(), term.Category) == _categories.end())
            _categories.push_back(term.Category);
        // The size before the push is the index the term will get. The move comes last because the
        // lines above it still read the name and category.
        _termIndex.emplace(term.Name, _terms.size());
        _termNames.push_back(term.Name);
        _terms.push_back(StoredTerm{std::move(term), sourceIndex});
    }

    // Only the first load gets here with no language chosen. It comes last so that listeners
    // called by it find the new terms in place.
    if (_currentLanguage.empty()) ChangeLanguage(_languageCodes.front());
}

// Names come in load order; an unknown category gives an empty list.
std::vector<std::string> Localization::GetTermsList(std::string_view category) const {
    std::vector<std::string> names;
    for (const StoredTerm& stored : _terms) {
        if (stored.Term.Category == category) names.push_back(stored.Term.Name);
    }
    return names;
}

const std::string& Localization::GetLanguageName(std::string_view code) const {
    const auto index = FindLanguage(code);
    if (!index) throw std::invalid_argument("unknown language code " + Quoted(code));
    return _languages[*index].Name;
}

// Later files cannot change the source language, since new codes are appended. The static string
// gives the reference something lasting to refer to while nothing is loaded.
const std::string& Localization::GetSourceLanguage() const noexcept {
    static const std::string none;
    return _languageCodes.empty() ? none : _languageCodes.front();
}

// True for a loaded term even if it has no text in any language, so TryGetTranslation may still
// find nothing.
bool Localization::HasTerm(std::string_view name) const {
    return FindTerm(name) != nullptr;
}

std::optional<std::string> Localization::TryGetTranslation(std::string_view term) const {
    const StoredTerm* stored = FindTerm(term);
    if (!stored) return std::nullopt;
    // An empty text counts as missing. If the current language has no text for the term, the
    // source language's is used; if that is missing too, the result is nullopt. When both are the
    // same language, the second pass merely repeats the first.
    for (const std::string* code : {&_currentLanguage, &GetSourceLanguage()}) {
        const auto& translations = stored->Term.Translations;
        if (const auto found = translations.find(*code);
            found != translations.end() && !found->second.empty())
            return found->second;
    }
    return std::nullopt;
}

// Falls back to the term's own name, so a gap shows up in the text instead of failing.
std::string Localization::GetTranslation(std::string_view term) const {
    return TryGetTranslation(term).value_or(std::string(term));
}

void Localization::SetCurrentLanguage(std::string_view code) {
    if (!FindLanguage(code))
        throw std::invalid_argument("unknown language code " + Quoted(code) +
                                    " (loaded: " + JoinCodes(_languageCodes) + ")");
    // Setting the language that is already current does not notify listeners. The view is copied
    // into a string first, so it may even refer to the current language's own storage.
    if (code != _currentLanguage) ChangeLanguage(std::string(code));
}

// The listener is not called on registration, only at later changes. Keep the id, as it is the
// only way to remove the listener again.
Localization::ListenerId Localization::OnLanguageChanged(std::function<void()> listener) {
    if (!listener) throw std::invalid_argument("OnLanguageChanged: empty listener");
    const ListenerId id = _nextListenerId++;
    _listeners.emplace_back(id, std::move(listener));
    return id;
}

// False when the id is unknown or was already removed, so removing twice does no harm.
bool Localization::RemoveLanguageChangedListener(ListenerId id) {
    const auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                    [id](const auto& entry) { return entry.first == id; });
    if (found == _listeners.end()) return false;
    _listeners.erase(found);
    return true;
}

const Localization::StoredTerm* Localization::FindTerm(std::string_view name) const {
    const auto found = _termIndex.find(name);
    return found == _termIndex.end() ? nullptr : &_terms[found->second];
}

// The index works for the codes, names and sources alike. Zero is a valid result, the source
// language, so callers must test the optional and not its value.
std::optional<std::size_t> Localization::FindLanguage(std::string_view code) const {
    const auto found = std::find(_languageCodes.begin(), _languageCodes.end(), code);
    if (found == _languageCodes.end()) return std::nullopt;
    return static_cast<std::size_t>(found - _languageCodes.begin());
}

// The new language is stored first, so listeners that look up text already get it.
void Localization::ChangeLanguage(std::string code) {
    _currentLanguage = std::move(code);
    // Listeners may subscribe or unsubscribe while being notified: walk a snapshot of ids,
    // skip those removed meanwhile, and call a copy so a listener removing itself stays alive.
    std::vector<ListenerId> ids;
    ids.reserve(_listeners.size());
    for (const auto& entry : _listeners)
        ids.push_back(entry.first);
    // With listeners 1, 2 and 3, if 1 removes 2 and adds 4, then 3 is still called, 2 is skipped
    // and 4 waits for the next change. A listener that changes the language itself starts a full
    // inner round before this one goes on.
    for (const ListenerId id : ids) {
        const auto found = std::find_if(_listeners.begin(), _listeners.end(),
                                        [id](const auto& entry) { return entry.first == id; });
        if (found == _listeners.end()) continue;
        const std::function<void()> listener = found->second;
        listener();
    }
}

} // namespace Engine
