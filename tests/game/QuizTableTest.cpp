// The quiz's question table as the game reads it from the localisation service: every term
// whose name holds "key_Q", in term-list order, five at a time (question, right answer, three
// wrong answers). The shipped tables are checked in every language they declare, and the
// checker itself is shown to catch each kind of fault on a small table.

#include "engine/data/Localization.h"
#include "engine/data/LocalizationService.h"
#include "engine/data/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Engine::Localization;
using Engine::LocalizationTable;

constexpr std::size_t MaxQuestionLength = 90; // the panel's label wraps up to this
constexpr std::size_t MaxAnswerLength = 24;   // one line on an answer button
constexpr const char* Suffixes[5] = {"", "_Right", "_Wrong1", "_Wrong2", "_Wrong3"};

// Characters as a reader counts them: UTF-8 code points, not bytes ("¿Qué?" is 5).
std::size_t CodePoints(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Two texts a player would take for the same: case and runs of spaces do not count.
std::string Normalized(const std::string& text) {
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct QuizTableReport {
    std::size_t completeGroups = 0; // groups with all five terms, named and ordered right
    std::vector<std::string> faults;
};

// `tables` are the parsed files behind `loc`: they tell which languages a term really has
// text in, which the service hides by falling back to the source language.
QuizTableReport CheckQuizTable(Localization& loc, const std::vector<LocalizationTable>& tables) {
    QuizTableReport report;
    auto fault = [&](std::string text) { report.faults.push_back(std::move(text)); };

    std::vector<std::string> terms;
    for (const auto& name : loc.GetTermsList())
        if (name.find("key_Q") != std::string::npos) terms.push_back(name);
    if (terms.size() % 5 != 0)
        fault(std::to_string(terms.size()) + " key_Q terms, not a multiple of five");

    std::map<std::string, const Engine::LocalizationTerm*> raw;
    for (const auto& table : tables)
        for (const auto& term : table.GetTerms())
            raw.emplace(term.Name, &term);
    for (const auto& name : terms) {
        const auto found = raw.find(name);
        for (const auto& code : loc.GetLanguages()) {
            const bool has = found != raw.end() && found->second->Translations.count(code) != 0 &&
                             !found->second->Translations.at(code).empty();
            if (!has) fault(name + ": no " + code + " text");
        }
    }

    // A group is the five terms of one question in the order the quiz reads them; a missing
    // or misplaced term would shift every later group and show an answer as a question.
    std::vector<std::string> stems;
    for (std::size_t first = 0; first + 5 <= terms.size(); first += 5) {
        const std::string& stem = terms[first];
        bool named = true;
        for (std::size_t i = 0; i < 5; ++i) {
            if (terms[first + i] != stem + Suffixes[i]) {
                fault("group " + std::to_string(first / 5 + 1) + ": term " + std::to_string(i + 1) + " is " +
                      terms[first + i] + ", want " + stem + Suffixes[i]);
                named = false;
                break;
            }
        }
        if (named) ++report.completeGroups;
        stems.push_back(stem);
    }

    const std::string current = loc.CurrentLanguage();
    std::map<std::string, std::string> sourceQuestions; // stem -> normalised source text
    for (const auto& code : loc.GetLanguages()) {
        loc.SetCurrentLanguage(code);
        std::map<std::string, std::string> asked; // normalised question -> stem
        for (std::size_t g = 0; g < stems.size(); ++g) {
            const std::string& stem = stems[g];
            const std::string where = stem + ": " + code + ": ";
            std::vector<std::string> texts;
            for (std::size_t i = 0; i < 5; ++i)
                texts.push_back(loc.GetTranslation(terms[g * 5 + i]));
            if (CodePoints(texts[0]) > MaxQuestionLength)
                fault(where + "question is " + std::to_string(CodePoints(texts[0])) + " characters");
            for (std::size_t i = 1; i < 5; ++i)
                if (CodePoints(texts[i]) > MaxAnswerLength)
                    fault(where + "answer \"" + texts[i] + "\" is " + std::to_string(CodePoints(texts[i])) +
                          " characters");
            for (std::size_t i = 0; i < 5; ++i)
                for (std::size_t j = i + 1; j < 5; ++j)
                    if (Normalized(texts[i]) == Normalized(texts[j]))
                        fault(where + (i == 1 ? "the right answer \"" : "\"") + texts[i] + "\" is also term " +
                              std::to_string(j + 1));
            const std::string question = Normalized(texts[0]);
            if (const auto [at, added] = asked.emplace(question, stem); !added)
                fault(where + "same question as " + at->second);
            if (code == loc.GetSourceLanguage())
                sourceQuestions[stem] = question;
            else if (sourceQuestions[stem] == question)
                fault(where + "question is the " + loc.GetSourceLanguage() + " text");
        }
    }
    if (!current.empty()) loc.SetCurrentLanguage(current);
    return report;
}

// ---------------------------------------------------------------------------------------
// The shipped tables.

TEST(ShippedQuizTable, EveryLanguageHasAtLeast300CompleteQuestionsWithinTheLimits) {
    Engine::ResourceStore store(std::filesystem::path(QB_SOURCE_DIR) / "assets");
    store.SetLogIssues(false);
    const Engine::ContentIssues issues = Engine::LocalizationService::LoadFolder(store);
    ASSERT_TRUE(issues.empty()) << Engine::ToString(issues);
    Localization& loc = Engine::LocalizationService::Main();
    EXPECT_THAT(loc.GetLanguages(), ::testing::IsSupersetOf({"en", "es"}));

    Engine::ContentIssues listing;
    std::vector<LocalizationTable> tables;
    for (const auto& path : store.ListFiles("localization", listing)) {
        if (std::filesystem::path(path).extension() != ".json") continue;
        const auto text = store.ReadText(path);
        ASSERT_TRUE(text.has_value()) << path;
        tables.push_back(LocalizationTable::FromJson(*text, path));
    }
    ASSERT_TRUE(listing.empty()) << Engine::ToString(listing);

    const QuizTableReport report = CheckQuizTable(loc, tables);
    EXPECT_THAT(report.faults, ::testing::IsEmpty());
    EXPECT_GE(report.completeGroups, 300u);
    // The game starts in the source language; checking every language leaves it there.
    EXPECT_EQ(loc.CurrentLanguage(), loc.GetSourceLanguage());
}

// ---------------------------------------------------------------------------------------
// The checker, on a two-question table with one fault at a time.

struct Term {
    std::string name;
    std::map<std::string, std::string> texts;
};

std::vector<Term> TwoQuestions() {
    return {
        {"key_Q001", {{"en", "Which planet is the largest?"}, {"es", "¿Qué planeta es el más grande?"}}},
        {"key_Q001_Right", {{"en", "Jupiter"}, {"es", "Júpiter"}}},
        {"key_Q001_Wrong1", {{"en", "Saturn"}, {"es", "Saturno"}}},
        {"key_Q001_Wrong2", {{"en", "Neptune"}, {"es", "Neptuno"}}},
        {"key_Q001_Wrong3", {{"en", "Mars"}, {"es", "Marte"}}},
        {"STR_QUIZ_TITLE", {{"en", "Quiz"}, {"es", "Concurso"}}},
        {"key_Q002", {{"en", "How many legs does a spider have?"}, {"es", "¿Cuántas patas tiene una araña?"}}},
        {"key_Q002_Right", {{"en", "8"}, {"es", "8"}}},
        {"key_Q002_Wrong1", {{"en", "6"}, {"es", "6"}}},
        {"key_Q002_Wrong2", {{"en", "10"}, {"es", "10"}}},
        {"key_Q002_Wrong3", {{"en", "12"}, {"es", "12"}}},
    };
}

std::string TableJson(const std::vector<Term>& terms) {
    nlohmann::json table = {{"languages", {{{"code", "en"}, {"name", "English"}}, {{"code", "es"}, {"name", "Español"}}}},
                            {"terms", nlohmann::json::array()}};
    for (const auto& term : terms)
        table["terms"].push_back({{"name", term.name}, {"category", "Quiz"}, {"translations", term.texts}});
    return table.dump();
}

Term& Find(std::vector<Term>& terms, const std::string& name) {
    const auto found = std::find_if(terms.begin(), terms.end(), [&](const Term& t) { return t.name == name; });
    if (found == terms.end()) throw std::logic_error("no term " + name);
    return *found;
}

TEST(QuizTableCheck, EachKindOfFaultIsFoundAndNamed) {
    using Edit = std::function<void(std::vector<Term>&)>;
    struct Case {
        const char* label;
        Edit edit;
        std::size_t completeGroups;
        std::vector<std::string> faults; // substrings, one per expected fault line
    };
    const std::string ninety(90, 'x');
    std::string ninetyEnye;
    for (int i = 0; i < 89; ++i)
        ninetyEnye += "ñ";
    ninetyEnye += "?";
    const Case cases[] = {
        {"the table as written", [](auto&) {}, 2, {}},
        {"a question of 90 characters, more bytes in Spanish",
         [&](auto& t) {
             Find(t, "key_Q001").texts = {{"en", ninety}, {"es", ninetyEnye}};
         },
         2, {}},
        {"a question of 91 characters", [&](auto& t) { Find(t, "key_Q001").texts["es"] = ninetyEnye + "?"; }, 2,
         {"key_Q001: es: question is 91 characters"}},
        {"an answer of 25 characters",
         [](auto& t) { Find(t, "key_Q002_Wrong2").texts["en"] = std::string(25, 'w'); }, 2,
         {"key_Q002: en: answer \"wwwwwwwwwwwwwwwwwwwwwwwww\" is 25 characters"}},
        {"the right answer repeated as a wrong one, in another case",
         [](auto& t) { Find(t, "key_Q001_Wrong3").texts["es"] = "júpiter "; }, 2,
         {"key_Q001: es: the right answer \"Júpiter\" is also term 5"}},
        {"two equal wrong answers", [](auto& t) { Find(t, "key_Q002_Wrong3").texts["en"] = "10"; }, 2,
         {"key_Q002: en: \"10\" is also term 5"}},
        {"a question asked twice",
         [](auto& t) { Find(t, "key_Q002").texts["en"] = "which planet is  the LARGEST?"; }, 2,
         {"key_Q002: en: same question as key_Q001"}},
        {"a question left untranslated",
         [](auto& t) { Find(t, "key_Q002").texts["es"] = "How many legs does a spider have?"; }, 2,
         {"key_Q002: es: question is the en text"}},
        {"a Spanish text missing", [](auto& t) { Find(t, "key_Q001_Wrong2").texts.erase("es"); }, 2,
         {"key_Q001_Wrong2: no es text"}},
        {"a Spanish text empty", [](auto& t) { Find(t, "key_Q002_Right").texts["es"] = ""; }, 2,
         // The service shows the English "8" instead, which then repeats nothing: only the
         // missing text is the fault.
         {"key_Q002_Right: no es text"}},
        {"a group without its last wrong answer",
         [](auto& t) { t.erase(t.begin() + 4); }, 0,
         // ... and the next question then sits on an answer button.
         {"9 key_Q terms, not a multiple of five", "group 1: term 5 is key_Q002, want key_Q001_Wrong3",
          "key_Q001: en: answer \"How many legs does a spider have?\" is 33 characters",
          "key_Q001: es: answer \"¿Cuántas patas tiene una araña?\" is 31 characters"}},
        {"two answers of a group swapped",
         [](auto& t) { std::swap(t[1], t[2]); }, 1,
         {"group 1: term 2 is key_Q001_Wrong1, want key_Q001_Right"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<Term> terms = TwoQuestions();
        c.edit(terms);
        const std::string json = TableJson(terms);
        Localization loc;
        loc.LoadJson(json, "quiz.json");
        const std::vector<LocalizationTable> tables{LocalizationTable::FromJson(json, "quiz.json")};
        const QuizTableReport report = CheckQuizTable(loc, tables);
        EXPECT_EQ(report.completeGroups, c.completeGroups);
        ASSERT_EQ(report.faults.size(), c.faults.size()) << ::testing::PrintToString(report.faults);
        for (std::size_t i = 0; i < c.faults.size(); ++i)
            EXPECT_THAT(report.faults[i], ::testing::HasSubstr(c.faults[i]));
    }
}

} // namespace
