// Listing and reading content the way the game does: links out of the root, link loops and
// folders that cannot be listed are faults, and nothing of them stops the rest.

#include "DataTestSupport.h"
#include "ScratchFolder.h"
#include "engine/data/CheckAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

using ::testing::HasSubstr;

// The assertions below match on this text and count its newlines, so they rely on each issue
// taking one line that ends in a newline.
std::string Lines(const ContentIssues& issues) {
    return ToString(issues);
}

class ContentListing : public DataTest {};

TEST_F(ContentListing, AJsonLinkLeadingOutOfTheRootIsNeverRead) {
    Scratch scratch;
    // Well-formed JSON that does exist, so a null result further down cannot be put down to a
    // parse error or a missing file.
    scratch.Write("secret.json", R"({"name": "Secret"})");
    scratch.Write("assets/ok.json", R"({"name": "Ok"})");
    fs::create_symlink(scratch.Outside() / "secret.json", scratch.Root() / "leak.json");
    fs::create_symlink("/etc/passwd", scratch.Root() / "passwd.json");
    fs::create_directories(scratch.Root() / "deep");
    // Here the link is a folder in the middle of the path: "secret.json" at the end of
    // "deep/up/secret.json" is an ordinary file, so looking at the last component alone would let
    // it through.
    fs::create_symlink(scratch.Outside(), scratch.Root() / "deep" / "up");

    ResourceStore store(scratch.Root());
    store.SetLogIssues(false);
    RegisterTextLoader(store);
    for (const std::string path : {"leak.json", "passwd.json", "deep/up/secret.json"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(store.Exists(path));
        EXPECT_FALSE(store.ReadText(path).has_value());
        EXPECT_EQ(store.LoadTemplate(path), nullptr);
        EXPECT_EQ(store.Load<TextAsset>(path), nullptr);
        EXPECT_TRUE(store.AssetProblem(typeid(TextAsset), path).has_value());
    }
    // The same store still loads a plain file after the refusals, which shows the nulls above are
    // not from a store that loads nothing.
    EXPECT_NE(store.LoadTemplate("ok.json"), nullptr);

    // The check names each link and reads none of them.
    const ContentIssues issues = CheckAssets(scratch.Root());
    const std::string root = scratch.Root().generic_string();
    // A linked folder counts once, at the link itself: "deep/up" gives one issue and the files
    // behind it give none.
    EXPECT_EQ(issues.size(), 3u) << Lines(issues);
    for (const std::string link : {"/leak.json", "/passwd.json", "/deep/up"}) {
        EXPECT_THAT(Lines(issues), HasSubstr(root + link + ": a link that leads out of")) << link;
    }
    // On Unix systems the passwd file normally has an entry starting "root:", so this text would
    // show up if a parse error quoted the target's content.
    EXPECT_THAT(Lines(issues), ::testing::Not(HasSubstr("root:")));
}

TEST_F(ContentListing, LinksInsideTheRootAreFollowedAndALoopIsOneFault) {
    Scratch scratch;
    scratch.Write("assets/real/a.json", R"({"name": "A"})");
    fs::create_directory_symlink(scratch.Root() / "real", scratch.Root() / "alias");
    // This link points back at its own parent; a walk that followed it blindly would go through
    // again/again/... without end.
    fs::create_directory_symlink(scratch.Root() / "real", scratch.Root() / "real" / "again");
    fs::create_symlink(scratch.Root() / "nothing.json", scratch.Root() / "dangling.json");

    ResourceStore store(scratch.Root());
    ContentIssues issues;
    const auto files = store.ListFiles("", issues);
    // "alias" is listed first and holds the files; "real" is the same folder again.
    EXPECT_EQ(files, (std::vector<std::string>{"alias/a.json"}));
    const std::string root = scratch.Root().generic_string();
    // Order counts, since the lists are compared element by element: the root's own dangling link
    // comes before anything inside "alias", and "alias/again" before "real". "real/again" is
    // absent because "real" is not entered a second time.
    EXPECT_EQ(issues,
              (ContentIssues{{root + "/dangling.json", "", "a link to nothing"},
                             {root + "/alias/again", "", "a link loop: this folder is listed already"},
                             {root + "/real", "", "a link loop: this folder is listed already"}}))
        << Lines(issues);
}

TEST_F(ContentListing, AnUnreadableFolderIsAFaultAndTheListingGoesOn) {
    Scratch scratch;
    // Twenty broken files around a locked folder: every one is still reported.
    for (int i = 0; i < 20; ++i) {
        // Puts 7 files in "a" (0-6), 7 in "m" (7-13) and 6 in "z" (14-19), so that "locked" sorts
        // between folders with faults on both sides. The loop that checks the output repeats this
        // expression and must change with it.
        const std::string folder = i < 7 ? "a" : i < 14 ? "m" : "z";
        scratch.Write("assets/" + folder + "/broken" + std::to_string(i) + ".json", "{\"name\": ");
    }
    scratch.Write("assets/locked/hidden.json", R"({"name": "Hidden"})");
    // Comes after the write of hidden.json, which needs the folder still open.
    scratch.Lock("assets/locked");

    const std::string root = scratch.Root().generic_string();
    // Permission bits do not stop the superuser from listing a folder, so under root the expected
    // "Permission denied" would not appear without this wrapper.
    const std::string out = Unprivileged([&] { return Lines(CheckAssets(scratch.Root())); });
    EXPECT_THAT(out, HasSubstr(root + "/locked: cannot list the folder: Permission denied\n"));
    for (int i = 0; i < 20; ++i) {
        const std::string folder = i < 7 ? "a" : i < 14 ? "m" : "z";
        EXPECT_THAT(out, HasSubstr(root + "/" + folder + "/broken" + std::to_string(i) + ".json: line 1"));
    }
    // 20 broken files plus the locked folder make 21 lines; hidden.json must not add one.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 21) << out;
}

TEST_F(ContentListing, ListingAFolderThatDoesNotStayInsideIsRefused) {
    ResourceStore store(FixturesDir() / "good");
    ContentIssues issues;
    EXPECT_TRUE(store.ListFiles("../broken", issues).empty());
    // ASSERT rather than EXPECT, because indexing an empty list on the next line would be
    // undefined behaviour.
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].Message, "not a folder inside the asset folder");
    // Emptied so that the last check speaks for the second call alone.
    issues.clear();
    // Returned paths start at the root, not at the folder asked for: "notes/hello.txt", not
    // "hello.txt".
    EXPECT_EQ(store.ListFiles("notes", issues), (std::vector<std::string>{"notes/hello.txt"}));
    EXPECT_TRUE(issues.empty());
}

} // namespace
} // namespace Engine::Testing
