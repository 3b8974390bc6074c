/*
 * Tests the Localization table by itself: loading, ordering, language choice, fallback, change
 * listeners and the errors for bad input. Each test builds its own Localization object, so no
 * tables or listeners carry over between tests. Tables come from fixture files through LoadFile or
 * from inline text through LoadJson, whose second argument is the file name that errors report.
 * The first table loaded matters most, as it sets the source language and selects the current one;
 * later tables add to it.
 */
#include "engine/core/ContentErrors.h"
#include "engine/data/Localization.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::ContentError;
using Engine::Localization;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Does not check that the file exists. An empty name gives the fixture folder itself, which
// FileProblemsNameTheFile uses as a path that is not a regular file.
std::filesystem::path Fixture(const char* name) {
    return std::filesystem::path(QB_SOURCE_DIR) / "tests/engine/data/fixtures/loc" / name;
}

// A table in English (the source) and Russian with the given terms array body.
std::string Table(const std::string& terms) {
    // The terms are pasted in unescaped, so a caller can pass broken JSON or several objects
    // separated by commas. The first object passed is terms[0] in error paths.
    return R"({"languages": [{"code": "en", "name": "English"}, {"code": "ru", "name": "Russian"}],
               "terms": [)" +
           terms + "]}";
}

// Terms keep the order of their file, and a second file's terms follow the first's.
TEST(Localization, TermsKeepTableOrderAcrossFiles) {
    Localization loc;
    loc.LoadFile(Fixture("quiz.json"));
    loc.LoadFile(Fixture("loading.json"));

    EXPECT_THAT(loc.GetTermsList(),
                ElementsAre("key_Q1", "key_Q2", "STR_QUIZ_TITLE", "key_Q3", "STR_LOADING_DEFAULT",
                            "STR_LOADING_SCENE", "STR_REGISTER_MANAGERS"));
    // Categories are listed by first appearance. STR_QUIZ_TITLE sits between two Quiz terms, so
    // Menu comes second although Quiz continues after it.
    EXPECT_THAT(loc.GetCategories(), ElementsAre("Quiz", "Menu", "Loading"));
    EXPECT_THAT(loc.GetTermsList("Quiz"), ElementsAre("key_Q1", "key_Q2", "key_Q3"));
    EXPECT_THAT(loc.GetTermsList("Loading"),
                ElementsAre("STR_LOADING_DEFAULT", "STR_LOADING_SCENE", "STR_REGISTER_MANAGERS"));
    // Category names are case-sensitive, and an unknown one gives an empty list rather than an
    // error.
    EXPECT_THAT(loc.GetTermsList("quiz"), IsEmpty());
    // The second file adds only the language that is new, "de", at the end. The source language
    // remains the one chosen by the first file.
    EXPECT_THAT(loc.GetLanguages(), ElementsAre("en", "ru", "de"));
    EXPECT_EQ(loc.GetLanguageName("de"), "Deutsch");
    EXPECT_EQ(loc.GetSourceLanguage(), "en");
}

// Loads the same two files in reverse. Languages become en, de, ru instead of en, ru, de, because
// the first table fixes their order and later ones append new codes.
TEST(Localization, LoadOrderDecidesTableOrder) {
    Localization loc;
    loc.LoadFile(Fixture("loading.json"));
    loc.LoadFile(Fixture("quiz.json"));

    EXPECT_THAT(loc.GetTermsList(),
                ElementsAre("STR_LOADING_DEFAULT", "STR_LOADING_SCENE", "STR_REGISTER_MANAGERS", "key_Q1",
                            "key_Q2", "STR_QUIZ_TITLE", "key_Q3"));
    EXPECT_THAT(loc.GetCategories(), ElementsAre("Loading", "Quiz", "Menu"));
    EXPECT_THAT(loc.GetLanguages(), ElementsAre("en", "de", "ru"));
}

TEST(Localization, SwitchingLanguageSwitchesTranslations) {
    Localization loc;
    // Before a table is loaded there is no current language, and this is an empty string rather
    // than an error.
    EXPECT_EQ(loc.CurrentLanguage(), "");
    loc.LoadFile(Fixture("quiz.json"));
    loc.LoadFile(Fixture("loading.json"));
    // Loading the first table selected its source language without a call to SetCurrentLanguage.
    EXPECT_EQ(loc.CurrentLanguage(), "en");
    EXPECT_EQ(loc.GetTranslation("key_Q1"), "Which planet is the largest?");
    EXPECT_EQ(loc.GetTranslation("STR_LOADING_SCENE"), "Loading scene");

    // One switch affects the terms of both files, since they share a single current language.
    loc.SetCurrentLanguage("ru");
    EXPECT_EQ(loc.CurrentLanguage(), "ru");
    EXPECT_EQ(loc.GetTranslation("key_Q1"), "Какая планета самая большая?");
    EXPECT_EQ(loc.GetTranslation("STR_LOADING_SCENE"), "Загрузка сцены");

    // "de" comes only from the second file; its empty text falls back to English.
    loc.SetCurrentLanguage("de");
    EXPECT_EQ(loc.GetTranslation("STR_LOADING_SCENE"), "Szene wird geladen");
    EXPECT_EQ(loc.GetTranslation("STR_REGISTER_MANAGERS"), "Registering managers");
}

TEST(Localization, MissingTextsFollowTheFallbackRule) {
    Localization loc;
    // English is declared first and so is the source language. Each term then leaves out or blanks
    // a different text, to tell an absent translation from an empty one and the source language
    // from the others.
    loc.LoadJson(R"({"languages": [{"code": "en", "name": "English"}, {"code": "ru", "name": "Russian"},
                                   {"code": "de", "name": "Deutsch"}],
                     "terms": [
                         {"name": "both", "category": "T", "translations": {"en": "Play", "ru": "Играть"}},
                         {"name": "source_only", "category": "T", "translations": {"en": "Quit"}},
                         {"name": "empty_current", "category": "T", "translations": {"en": "Back", "ru": ""}},
                         {"name": "third_only", "category": "T", "translations": {"de": "Nur Deutsch"}},
                         {"name": "source_empty", "category": "T", "translations": {"en": "", "ru": "Только"}}
                     ]})",
                 "fallback.json");
    struct Case {
        const char* Term;
        const char* Language;
        // nullopt means that neither the current nor the source language has a non-empty text.
        std::optional<std::string> Expected;
    };
    const Case cases[] = {
        {"both", "ru", "Играть"},
        {"both", "en", "Play"},
        {"source_only", "ru", "Quit"},
        {"empty_current", "ru", "Back"},
        {"third_only", "de", "Nur Deutsch"},
        // Only the source language is a fallback, not any language that happens to have text.
        {"third_only", "ru", std::nullopt},
        {"source_empty", "de", std::nullopt},
        {"source_empty", "ru", "Только"},
        {"no_such_term", "ru", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Term) + " in " + c.Language);
        loc.SetCurrentLanguage(c.Language);
        EXPECT_EQ(loc.TryGetTranslation(c.Term), c.Expected);
        // GetTranslation falls back to the term's own name where TryGetTranslation gives nullopt.
        // For "third_only" in "ru" there is no Russian and no English text, so the result is
        // "third_only", not the German text.
        EXPECT_EQ(loc.GetTranslation(c.Term), c.Expected.value_or(c.Term));
    }
    // A term exists even when the current language has no text for it, so HasTerm is no test for a
    // translation.
    EXPECT_TRUE(loc.HasTerm("third_only"));
    EXPECT_FALSE(loc.HasTerm("no_such_term"));
}

TEST(Localization, ListenersAreNotifiedOncePerActualChange) {
    Localization loc;
    std::vector<std::string> seen;
    // The listener reads the language back from the object, so the recorded values also prove that
    // the change is made before listeners are told.
    const auto id = loc.OnLanguageChanged([&] { seen.push_back(loc.CurrentLanguage()); });

    loc.LoadFile(Fixture("quiz.json")); // the first table selects its source language
    // A later table leaves the current language alone, so this load adds no entry to the list.
    loc.LoadFile(Fixture("loading.json"));
    loc.SetCurrentLanguage("ru");
    // Selecting the language already in use is not a change and notifies nobody.
    loc.SetCurrentLanguage("ru");
    loc.SetCurrentLanguage("de");
    EXPECT_THAT(seen, ElementsAre("en", "ru", "de"));

    try {
        // An undeclared code must throw before anything changes; the checks after the catch
        // confirm that the language is still "de" and no listener ran.
        loc.SetCurrentLanguage("xx");
        ADD_FAILURE() << "unknown code accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_THAT(error.what(), HasSubstr("\"xx\""));
    }
    EXPECT_EQ(loc.CurrentLanguage(), "de");
    EXPECT_THAT(seen, ElementsAre("en", "ru", "de"));

    EXPECT_TRUE(loc.RemoveLanguageChangedListener(id));
    // The id was used up by the first removal, so the second reports false instead of throwing.
    EXPECT_FALSE(loc.RemoveLanguageChangedListener(id));
    // A real change, yet the list stays at three entries because the listener is gone.
    loc.SetCurrentLanguage("en");
    EXPECT_THAT(seen, ElementsAre("en", "ru", "de"));

    // nullptr makes an empty callable, which is refused at registration rather than failing at the
    // next language change.
    EXPECT_THROW(loc.OnLanguageChanged(nullptr), std::invalid_argument);
}

TEST(Localization, ListenersMayUnsubscribeWhileNotified) {
    Localization loc;
    loc.LoadFile(Fixture("quiz.json"));
    int firstCalls = 0;
    int secondCalls = 0;
    // Declared before the listeners because the first one captures both ids by reference. The
    // second id is assigned only after that lambda is created, but before a change can call it.
    Localization::ListenerId first = 0;
    Localization::ListenerId second = 0;
    // The first listener touches its own captures after removing itself, which is only safe
    // if removal during a call does not destroy the running listener.
    first = loc.OnLanguageChanged([&, guard = std::make_shared<int>(0)] {
        loc.RemoveLanguageChangedListener(first);
        // Removes a listener whose turn in the same round has not come yet; it must be skipped,
        // not called from a list taken earlier.
        loc.RemoveLanguageChangedListener(second);
        ++*guard;
        ++firstCalls;
    });
    second = loc.OnLanguageChanged([&] { ++secondCalls; });

    // This change runs the first listener, which removes both. The next change finds none, so the
    // counts stay at one and zero.
    loc.SetCurrentLanguage("ru");
    loc.SetCurrentLanguage("en");
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 0);
}

// Covers failures that concern the file as a whole: one missing, one that is a folder and one with
// no content.
TEST(Localization, FileProblemsNameTheFile) {
    struct Case {
        std::filesystem::path File;
        const char* Message; // prefix of the message
    };
    const Case cases[] = {
        {Fixture("no_such_file.json"), "file not found"},
        {Fixture(""), "not a regular file"},
        {Fixture("empty.json"), "invalid JSON at byte 1 ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        Localization loc;
        try {
            loc.LoadFile(c.File);
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            // The error carries the path just as it was passed in. The inner path is empty because
            // no place inside the JSON can be named.
            EXPECT_EQ(error.File(), c.File.string());
            EXPECT_EQ(error.Path(), "");
            EXPECT_THAT(error.Message(), testing::StartsWith(c.Message));
        }
    }
}

// Each case loads one bad table over a good one and checks the reported file, the path inside the
// JSON and the start of the message, then that the good table is unchanged.
TEST(Localization, BrokenTablesAreRejectedWithFileAndPath) {
    struct Case {
        const char* Label;
        std::string Json;
        // Place inside the JSON with indexes from zero; empty when the fault belongs to the whole
        // document or to a field missing at its top level.
        std::string Path;
        std::string Message; // prefix of the message
    };
    // Byte positions count from 1: in {"languages": [} the closing brace is byte 16, where a value
    // or a bracket was expected. A missing field is reported at the object that lacks it, such as
    // terms[1], while an unknown or wrong field is reported at its own path. A key that is not a
    // plain name is quoted in brackets, as in translations["x y"].
    const Case cases[] = {
        {"invalid JSON", R"({"languages": [})", "", "invalid JSON at byte 16 ("},
        {"invalid UTF-8", Table("{\"name\": \"t\xff\"}"), "", "invalid JSON at byte"},
        // The library throws out_of_range, not parse_error, for this one.
        {"a number beyond a double",
         Table(R"({"name": "t", "category": "C", "translations": {}, "n": 1e400})"), "",
         "invalid JSON (number overflow parsing '1e400')"},
        {"top level not an object", "[]", "", "expected an object, got array"},
        {"no languages", R"({"terms": []})", "", "missing field \"languages\""},
        {"languages not an array", R"({"languages": {}, "terms": []})", "languages",
         "expected an array, got object"},
        {"no language declared", R"({"languages": [], "terms": []})", "languages",
         "must declare at least one"},
        {"language code not a string", R"({"languages": [{"code": 1, "name": "English"}], "terms": []})",
         "languages[0].code", "expected a string, got number"},
        {"language without name", R"({"languages": [{"code": "en"}], "terms": []})", "languages[0]",
         "missing field \"name\""},
        {"language declared twice",
         R"({"languages": [{"code": "en", "name": "English"}, {"code": "en", "name": "English"}], "terms": []})",
         "languages[1].code", "language \"en\" already declared at languages[0]"},
        {"no terms", R"({"languages": [{"code": "en", "name": "English"}]})", "", "missing field \"terms\""},
        {"misspelt top-level field", R"({"languages": [{"code": "en", "name": "English"}], "term": []})",
         "term", "unknown field"},
        {"term not an object", Table(R"("t")"), "terms[0]", "expected an object, got string"},
        {"term without name",
         Table(
             R"({"name": "a", "category": "C", "translations": {}}, {"category": "C", "translations": {}})"),
         "terms[1]", "missing field \"name\""},
        {"empty term name", Table(R"({"name": "", "category": "C", "translations": {}})"), "terms[0].name",
         "must not be empty"},
        {"category not a string", Table(R"({"name": "t", "category": null, "translations": {}})"),
         "terms[0].category", "expected a string, got null"},
        {"misspelt term field", Table(R"({"name": "t", "catgory": "C", "translations": {}})"),
         "terms[0].catgory", "unknown field"},
        {"no translations", Table(R"({"name": "t", "category": "C"})"), "terms[0]",
         "missing field \"translations\""},
        {"text not a string", Table(R"({"name": "t", "category": "C", "translations": {"en": ["Play"]}})"),
         "terms[0].translations.en", "expected a string, got array"},
        {"undeclared language",
         Table(
             R"({"name": "a", "category": "C", "translations": {}}, {"name": "b", "category": "C", "translations": {}},
                  {"name": "c", "category": "C", "translations": {}},
                  {"name": "d", "category": "C", "translations": {"en": "Play", "xx": "?"}})"),
         "terms[3].translations.xx", "unknown language \"xx\""},
        {"undeclared language with an odd code",
         Table(R"({"name": "t", "category": "C", "translations": {"x y": ""}})"),
         R"(terms[0].translations["x y"])", "unknown language \"x y\""},
        {"text given twice",
         Table(R"({"name": "t", "category": "C", "translations": {"en": "Play", "en": "Go"}})"),
         "terms[0].translations.en", "duplicate key"},
        {"duplicate term in one file",
         Table(
             R"({"name": "a", "category": "C", "translations": {}}, {"name": "b", "category": "C", "translations": {}},
                  {"name": "a", "category": "C", "translations": {}})"),
         "terms[2].name", "duplicate term \"a\" (first at terms[0])"},
        {"term already loaded from another file",
         Table(
             R"({"name": "t", "category": "C", "translations": {}}, {"name": "base", "category": "C", "translations": {}})"),
         "terms[1].name", "duplicate term \"base\" (already loaded from base.json)"},
        {"language renamed by a later file",
         R"({"languages": [{"code": "ru", "name": "Russian"}, {"code": "en", "name": "Anglais"}], "terms": []})",
         "languages[1].name", "language \"en\" is named \"English\" in base.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Localization loc;
        // The last two cases need this table, as they repeat its term "base" and rename its
        // language "en". It also provides the state that must survive the failed load.
        loc.LoadJson(Table(R"({"name": "base", "category": "Base", "translations": {"en": "Base"}})"),
                     "base.json");
        try {
            loc.LoadJson(c.Json, "broken.json");
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "broken.json");
            EXPECT_EQ(error.Path(), c.Path);
            // Only the start is compared, because some messages go on with details that the case
            // leaves out.
            EXPECT_THAT(error.Message(), testing::StartsWith(c.Message));
            // The full text joins file, path and message, as in: broken.json: terms[1]: missing
            // field "name". With an empty path, that part and its colon are dropped.
            EXPECT_EQ(error.what(),
                      "broken.json: " + (c.Path.empty() ? "" : c.Path + ": ") + error.Message());
        }
        // A rejected table leaves the service as it was.
        EXPECT_THAT(loc.GetTermsList(), ElementsAre("base"));
        EXPECT_THAT(loc.GetCategories(), ElementsAre("Base"));
        EXPECT_THAT(loc.GetLanguages(), ElementsAre("en", "ru"));
        // The renaming case offers "Anglais" for "en"; the name from the first table has to stay.
        EXPECT_EQ(loc.GetLanguageName("en"), "English");
    }
}

} // namespace
