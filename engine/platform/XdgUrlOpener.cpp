/*
 * Starts an external launcher program with the URL as its only argument. Launch prepares the spawn
 * settings, starts the child and leaves the waiting to a detached thread, so the caller does not
 * block on it. Failures up to the start are logged and reported as false, while the launcher's own
 * exit status is not passed back.
 */
#include "engine/platform/XdgUrlOpener.h"

#include "engine/core/Debug.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program. It is passed on so that the child gets the game's
// environment.
extern char** environ;

namespace Engine {

namespace {

// Owns the spawn attribute objects for the duration of one launch.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    bool ok = true;

    SpawnSetup() {
        ok = posix_spawn_file_actions_init(&actions) == 0;
        if (posix_spawnattr_init(&attributes) != 0) {
            if (ok) posix_spawn_file_actions_destroy(&actions);
            ok = false;
            return;
        }
        if (!ok) {
            posix_spawnattr_destroy(&attributes);
            return;
        }
        // The game may block or ignore signals (SIGPIPE most likely); the launcher should not
        // inherit that.
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        // The chain stops at the first failure and leaves ok false, which makes Launch give up
        // before spawning. The flags are needed because posix_spawn ignores the mask and the
        // default set without them.
        ok = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
             posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
             posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
             posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

} // namespace

bool XdgUrlOpener::Launch(const std::string& url) {
    SpawnSetup setup;
    if (!setup.ok) {
        Debug::LogWarning("Could not open URL: preparing to start " + _program + " failed");
        return false;
    }
    // posix_spawnp takes non-const strings but does not change them.
    std::string program = _program;
    std::string argument = url;
    // The first entry is the program's own name by convention, and the null pointer marks the end
    // of the list.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno, so the message below is
    // built from the return value.
    const int error = posix_spawnp(&child, program.c_str(), &setup.actions, &setup.attributes, argv, environ);
    if (error != 0) {
        Debug::LogWarning("Could not open URL: starting " + _program + " failed: " + std::strerror(error));
        return false;
    }
    // Captures the process id by value and nothing of this object, so the thread may outlive the
    // opener.
    std::thread([child] {
        int status = 0;
        // A signal can interrupt the wait before the child has ended, so EINTR retries and any
        // other failure ends the loop.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace Engine
