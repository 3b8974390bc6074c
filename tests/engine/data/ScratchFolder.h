#pragma once

// Scratch content folders for tests of listing and reading: links, loops, locked folders.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace Engine::Testing {

namespace fs = std::filesystem;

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
inline std::string Unprivileged(const std::function<std::string()>& check) {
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

} // namespace Engine::Testing
