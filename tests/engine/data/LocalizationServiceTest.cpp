// The game loads the localisation folder through the same code the asset check reads it with:
// what the check passes the game loads, and what the game refuses the check reports.

#include "engine/data/LocalizationService.h"
#include "DataTestSupport.h"
#include "ScratchFolder.h"
#include "engine/data/CheckAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// A valid table with the single term "Play". Each case starts from it, and some write it again
// elsewhere so that the placement, not the content, is at fault.
const char* kGood = R"({"languages": [{"code": "en", "name": "English"}],
    "terms": [{"name": "Play", "category": "Menu", "translations": {"en": "Play"}}]})";

class LocalizationServiceTest : public DataTest {
protected:
    // The base SetUp comes first; the asset check is then registered so that CheckAssets covers
    // localisation tables as well.
    void SetUp() override {
        DataTest::SetUp();
        LocalizationService::RegisterAssetCheck();
    }
};

// Each case builds its own folder with one good table and one fault, then runs the check and the
// game's loader over it. Both reports must contain the same fault text, and the good table must
// still load despite its faulty neighbour.
TEST_F(LocalizationServiceTest, TheGameAndTheCheckFindTheSameFaultsAndNeitherThrows) {
    struct Case {
        const char* Label;
        // Runs after a_menu.json is written, so the localization folder already exists when a link
        // is created in it.
        std::function<void(const Scratch&)> Make;
        std::string Fault; // what both report, after the root
    };
    const Case cases[] = {
        {"a duplicate key (lost once the JSON is parsed)",
         [](const Scratch& s) {
             s.Write("assets/localization/menu.json",
                     R"({"languages": [{"code": "en", "name": "English"}], "terms": [
                      {"name": "Quit", "category": "Menu", "translations": {"en": "Quit", "en": "Exit"}}]})");
         },
         "/localization/menu.json: terms[0].translations.en: duplicate key"},
        {"a term in two files", [](const Scratch& s) { s.Write("assets/localization/z_again.json", kGood); },
         "/localization/z_again.json: terms[0].name: duplicate term \"Play\" (already loaded from "},
        {"a number beyond a double",
         [](const Scratch& s) {
             // The largest double is about 1.8e308, so 1e400 cannot be represented.
             s.Write("assets/localization/big.json",
                     R"({"languages": [{"code": "en", "name": "English"}], "terms": [], "n": 1e400})");
         },
         "/localization/big.json: invalid JSON (number overflow parsing '1e400')"},
        {"a link loop",
         [](const Scratch& s) {
             // The link points back at the folder that holds it, so following it without a guard
             // would never end.
             fs::create_directory_symlink(s.Root() / "localization", s.Root() / "localization" / "loop");
         },
         "/localization/loop: a link loop: this folder is listed already"},
        {"a link out of the assets",
         [](const Scratch& s) {
             s.Write("elsewhere.json", kGood);
             // The target is a valid table beside the assets folder, which leaves the link itself
             // as the fault.
             fs::create_symlink(s.Outside() / "elsewhere.json", s.Root() / "localization" / "out.json");
         },
         "/localization/out.json: a link that leads out of "},
        {"a folder that cannot be listed",
         [](const Scratch& s) {
             s.Write("assets/localization/locked/more.json", kGood);
             // Locking has to come after the write, since it removes every permission from the
             // folder.
             s.Lock("assets/localization/locked");
         },
         "/localization/locked: cannot list the folder: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        Scratch scratch;
        scratch.Write("assets/localization/a_menu.json", kGood);
        c.Make(scratch);
        const std::string root = scratch.Root().generic_string();
        // When the tests run as root this lambda runs in a forked child, and only the returned
        // text comes back. Results are therefore gathered as text and checked afterwards; an
        // EXPECT failing inside the child would not be counted here.
        const std::string out = Unprivileged([&] {
            std::string text = "check:\n" + ToString(CheckAssets(scratch.Root()));
            try {
                ResourceStore store(scratch.Root());
                // Without the fork, the main tables can still hold "Play" from an earlier case.
                // Finding it after loading would then prove nothing, so that check is made only
                // when it was absent before.
                const bool hadPlay = LocalizationService::Main().HasTerm("Play");
                text += "game:\n" + ToString(LocalizationService::LoadFolder(store));
                // Loading replaces the tables, so they are looked up again.
                if (!hadPlay && !LocalizationService::Main().HasTerm("Play"))
                    text += "the good table was not loaded\n";
            } catch (const std::exception& e) {
                // Recorded as text so that it survives the trip from the child and can be matched
                // below.
                text += std::string("threw: ") + e.what();
            }
            return text;
        });
        const std::string fault = root + c.Fault;
        const auto game = out.find("game:\n");
        // Stops here if the marker is missing, for example when the child failed, because substr
        // at npos would throw.
        ASSERT_NE(game, std::string::npos) << out;
        EXPECT_THAT(out.substr(0, game), HasSubstr(fault)) << out;
        EXPECT_THAT(out.substr(game), HasSubstr(fault)) << out;
        EXPECT_THAT(out, ::testing::Not(HasSubstr("threw")));
        EXPECT_THAT(out, ::testing::Not(HasSubstr("not loaded")));
    }
}

TEST_F(LocalizationServiceTest, AMissingFolderIsOneFault) {
    ResourceStore store(FixturesDir() / "good");
    const auto issues = LocalizationService::LoadFolder(store, "localization");
    // Comparing the whole list proves there is exactly one issue. It names the folder as the file
    // and has an empty inner path, as no JSON was read.
    EXPECT_EQ(issues, (ContentIssues{{(FixturesDir() / "good/localization").generic_string(), "",
                                      "no localisation folder"}}));
}

} // namespace
} // namespace Engine::Testing
