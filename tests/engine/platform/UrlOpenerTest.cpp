/*
 * Checks which URLs are accepted and how an accepted one reaches an external program. The rules
 * are tried on RecordingUrlOpener, which lists the URLs it was allowed to open. The launch is
 * tried on XdgUrlOpener with a small shell script as the launcher, which reports back through a
 * file in a temporary folder. Zombies are counted from /proc, so these tests need Linux.
 */
#include "engine/core/Debug.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/XdgUrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Engine::Testing {
namespace {

using namespace std::string_literals;

// Collects warning texts while it lives and silences log output meanwhile. The callback holds
// this, so an instance must stay where it was built.
struct WarningCatcher {
    std::vector<std::string> warnings;
    Subscription sub = Debug::MessageReceived().Subscribe([this](const LogMessage& m) {
        if (m.Type == LogType::Warning) warnings.push_back(m.Text);
    });
    // Member initializers run before the constructor body, so this holds the setting from before
    // output is turned off.
    bool wasWriting = Debug::OutputEnabled();
    WarningCatcher() { Debug::SetOutputEnabled(false); }
    ~WarningCatcher() {
        // Unsubscribing first means no later message can reach a vector that is being destroyed.
        sub.Dispose();
        Debug::SetOutputEnabled(wasWriting);
    }
};

TEST(UrlOpener, OpensOnlyHttpsUrlsWithAHost) {
    const struct {
        // A std::string because one case holds a null byte: its s suffix keeps the b after \0,
        // where a C string would end.
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://quiz.example/store", true},
        {"HTTPS://quiz.example/store", true},
        {"HtTpS://quiz.example", true},
        {"https://quiz.example:8443/a?b=c#d", true},
        {"https://[2001:db8::1]/x", true},
        {"https://quiz.example/?q=$(reboot);rm|x&y'z\"", true}, // shell syntax is just text here
        {"https://quiz.example/\xc3\xa9", true},
        {"", false},
        {"quiz.example/store", false},
        {"http://quiz.example/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript://quiz.example/%0aalert(1)", false},
        {"data:text/html,hi", false},
        {"mailto:someone@quiz.example", false},
        {"ftp://quiz.example/", false},
        {"https:quiz.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://:443/", false},
        {"https://user@quiz.example/", false},
        {"https://quiz.example:99999/", false},
        {"https://quiz.example:8a/", false},
        {"https://[::1/", false},
        {"https://quiz.example/a b", false},
        {"https://quiz.example/a\tb", false},
        {"https://quiz.example/a\nb", false},
        {"https://quiz.example/a\rb", false},
        {"https://quiz.example/\x7f", false},
        {"https://quiz.example/a\0b"s, false},
        {" https://quiz.example/", false},
        {"-https://quiz.example/", false},
        {"1https://quiz.example/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        RecordingUrlOpener opener;
        // New for each case, so the counts below start from zero.
        WarningCatcher log;
        EXPECT_EQ(opener.Open(c.url), c.accepted);
        if (c.accepted) {
            // The URL is kept byte for byte: an upper-case scheme stays upper case and nothing is
            // escaped.
            EXPECT_EQ(opener.Opened(), std::vector<std::string>{c.url});
            EXPECT_TRUE(log.warnings.empty());
        } else {
            EXPECT_TRUE(opener.Opened().empty());
            ASSERT_EQ(log.warnings.size(), 1u);
            EXPECT_NE(log.warnings[0].find("Refused"), std::string::npos);
            // A raw line break from a refused URL would split one log entry in two. The cast is
            // needed where char is signed, as bytes from 0x80 up would compare as negative.
            for (char ch : log.warnings[0])
                EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << "raw control character logged";
        }
    }
}

// Children of this process that have exited but were not reaped.
int ZombieChildren() {
    int zombies = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        // Many entries in /proc are not processes, and a process may end between listing and
        // opening; both are skipped.
        if (!std::getline(stat, line)) continue;
        // "pid (comm) state ppid ..." — comm may hold spaces, so read after the last ')'.
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        // For "12 (a b) Z 7" the rest is " Z 7", giving state Z and parent 7.
        rest >> state >> ppid;
        if (ppid == getpid() && state == 'Z') ++zombies;
    }
    return zombies;
}

// Stands in for xdg-open: writes how many arguments it got and the first one.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/qb-launcher-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        launcher = folder / "fake-open";
        output = folder / "argv.txt";
        // The script writes under a temporary name and then renames, so the output file is
        // complete as soon as it exists. The stream is a temporary closed at the end of this
        // statement; Linux refuses to execute a file still open for writing.
        std::ofstream(launcher) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << output.string()
                                << ".tmp\"\n"
                                << "mv \"" << output.string() << ".tmp\" \"" << output.string() << "\"\n";
        chmod(launcher.c_str(), 0700);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder, launcher, output;
};

TEST_F(LauncherTest, PassesTheUrlAsOneArgumentAndLeavesNoZombie) {
    XdgUrlOpener opener(launcher.string());
    // A shell parsing this text would split it or change it, and the count or the text checked
    // below would differ.
    const std::string url = "https://quiz.example/?q=$(touch%20pwned);x|y&z'w\"v`id`";
    ASSERT_TRUE(opener.Open(url));

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Open can return before the script has run, so its file is awaited. On a timeout both lines
    // stay empty and the checks fail.
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(output);
    std::string count, first;
    std::getline(in, count);
    std::getline(in, first);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(first, url);
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));

    // An exited child is briefly a zombie until it is reaped, so only one that outlasts the
    // deadline counts as a failure.
    while (ZombieChildren() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(ZombieChildren(), 0);
}

TEST_F(LauncherTest, MissingLauncherOrRefusedUrlReturnsFalse) {
    WarningCatcher log;
    XdgUrlOpener missing((folder / "no-such-program").string());
    EXPECT_FALSE(missing.Open("https://quiz.example/"));
    XdgUrlOpener opener(launcher.string());
    EXPECT_FALSE(opener.Open("file:///etc/passwd"));
    // One warning for the launcher that could not start and one for the refused URL.
    EXPECT_EQ(log.warnings.size(), 2u);
    // Absence cannot be awaited, so a script started by mistake gets 100 ms to write its file.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(output)); // the refused URL never reached the launcher
}

} // namespace
} // namespace Engine::Testing
