// Listing and reading content the way the game does: links out of the root, link loops and
// folders that cannot be listed are faults, and nothing of them stops the rest.

#include "DataTestSupport.h"
#include "engine/data/CheckAssets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>

namespace Engine::Testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// A scratch folder with content files in it; removed, permissions restored, at the end.
class Scratch {
public:
    Scratch() {
        static std::atomic<int> counter{0};
        _dir = fs::temp_directory_path() /
               ("qb-listing-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(_dir / "assets");
        // Others (the unprivileged child below) must be able to walk it.
        fs::permissions(_dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(_dir / "assets", fs::perms::owner_all | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read |
                                             fs::perms::others_exec);
    }
    ~Scratch() {
        std::error_code ec;
        for (auto it =
                 fs::recursive_directory_iterator(_dir, fs::directory_options::skip_permission_denied, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::permissions(_dir / "assets" / "locked", fs::perms::owner_all | fs::perms::others_all, ec);
        fs::remove_all(_dir, ec);
    }
    fs::path Root() const { return _dir / "assets"; }
    fs::path Outside() const { return _dir; }
    void Write(const fs::path& relative, const std::string& text) const {
        const fs::path file = _dir / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        for (fs::path p = file.parent_path(); p != _dir; p = p.parent_path())
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(file, fs::perms::others_read, fs::perm_options::add);
    }
    // A folder nobody but root can list (root is kept out by running the check unprivileged).
    void Lock(const fs::path& relative) const { fs::permissions(_dir / relative, fs::perms::none); }

private:
    fs::path _dir;
};

// Runs `check` as an unprivileged user when the tests run as root (root lists any folder), and
// returns what it printed.
std::string Unprivileged(const std::function<std::string()>& check) {
    if (::geteuid() != 0) return check();
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        const std::string out = check();
        const ssize_t written = ::write(pipeEnds[1], out.data(), out.size());
        ::_exit(written == static_cast<ssize_t>(out.size()) ? 0 : 4);
    }
    ::close(pipeEnds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "child failed";
    return out;
}

std::string Lines(const ContentIssues& issues) {
    return ToString(issues);
}

class ContentListing : public DataTest {};

TEST_F(ContentListing, AJsonLinkLeadingOutOfTheRootIsNeverRead) {
    Scratch scratch;
    scratch.Write("secret.json", R"({"name": "Secret"})");
    scratch.Write("assets/ok.json", R"({"name": "Ok"})");
    fs::create_symlink(scratch.Outside() / "secret.json", scratch.Root() / "leak.json");
    fs::create_symlink("/etc/passwd", scratch.Root() / "passwd.json");
    fs::create_directories(scratch.Root() / "deep");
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
    EXPECT_NE(store.LoadTemplate("ok.json"), nullptr);

    // The check names each link and reads none of them.
    const ContentIssues issues = CheckAssets(scratch.Root());
    const std::string root = scratch.Root().generic_string();
    EXPECT_EQ(issues.size(), 3u) << Lines(issues);
    for (const std::string link : {"/leak.json", "/passwd.json", "/deep/up"}) {
        EXPECT_THAT(Lines(issues), HasSubstr(root + link + ": a link that leads out of")) << link;
    }
    EXPECT_THAT(Lines(issues), ::testing::Not(HasSubstr("root:")));
}

TEST_F(ContentListing, LinksInsideTheRootAreFollowedAndALoopIsOneFault) {
    Scratch scratch;
    scratch.Write("assets/real/a.json", R"({"name": "A"})");
    fs::create_directory_symlink(scratch.Root() / "real", scratch.Root() / "alias");
    fs::create_directory_symlink(scratch.Root() / "real", scratch.Root() / "real" / "again");
    fs::create_symlink(scratch.Root() / "nothing.json", scratch.Root() / "dangling.json");

    ResourceStore store(scratch.Root());
    ContentIssues issues;
    const auto files = store.ListFiles("", issues);
    // "alias" is listed first and holds the files; "real" is the same folder again.
    EXPECT_EQ(files, (std::vector<std::string>{"alias/a.json"}));
    const std::string root = scratch.Root().generic_string();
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
        const std::string folder = i < 7 ? "a" : i < 14 ? "m" : "z";
        scratch.Write("assets/" + folder + "/broken" + std::to_string(i) + ".json", "{\"name\": ");
    }
    scratch.Write("assets/locked/hidden.json", R"({"name": "Hidden"})");
    scratch.Lock("assets/locked");

    const std::string root = scratch.Root().generic_string();
    const std::string out = Unprivileged([&] { return Lines(CheckAssets(scratch.Root())); });
    EXPECT_THAT(out, HasSubstr(root + "/locked: cannot list the folder: Permission denied\n"));
    for (int i = 0; i < 20; ++i) {
        const std::string folder = i < 7 ? "a" : i < 14 ? "m" : "z";
        EXPECT_THAT(out, HasSubstr(root + "/" + folder + "/broken" + std::to_string(i) + ".json: line 1"));
    }
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 21) << out;
}

TEST_F(ContentListing, ListingAFolderThatDoesNotStayInsideIsRefused) {
    ResourceStore store(FixturesDir() / "good");
    ContentIssues issues;
    EXPECT_TRUE(store.ListFiles("../broken", issues).empty());
    ASSERT_EQ(issues.size(), 1u);
    EXPECT_EQ(issues[0].Message, "not a folder inside the asset folder");
    issues.clear();
    EXPECT_EQ(store.ListFiles("notes", issues), (std::vector<std::string>{"notes/hello.txt"}));
    EXPECT_TRUE(issues.empty());
}

} // namespace
} // namespace Engine::Testing
