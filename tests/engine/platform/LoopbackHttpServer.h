#pragma once

// A tiny HTTP/1.1 server on 127.0.0.1 for the web request tests. It serves one connection at
// a time on its own thread, answers each request as the handler says, and stops when
// destroyed or, at the latest, after its lifetime, so a broken test cannot leave it running.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Engine::Testing {

// libcurl honours proxy variables, and a proxy would carry loopback requests off this
// machine. Cleared before main, while no thread can be reading the environment.
inline const bool g_proxiesCleared = [] {
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
        unsetenv(name);
    return true;
}();

struct HttpReply {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    double delaySeconds = 0; // wait this long before answering
    bool hang = false;       // never answer; hold the connection until the client gives up
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const std::string& path)>;

    explicit LoopbackHttpServer(Handler handler, std::chrono::seconds lifetime = std::chrono::seconds(20))
        : _handler(std::move(handler)), _deadline(std::chrono::steady_clock::now() + lifetime) {
        _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_listener < 0) throw std::runtime_error("socket failed");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(_listener, 16) != 0 ||
            getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(_listener);
            throw std::runtime_error("could not listen on the loopback address");
        }
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        _stop = true;
        _thread.join();
        close(_listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return _port; }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

    std::vector<std::string> Paths() const {
        std::lock_guard lock(_mutex);
        return _paths;
    }

    // A loopback port that was just bound and released, so nothing listens on it.
    static int ClosedPort() {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
        close(s);
        return ntohs(address.sin_port);
    }

private:
    bool Running() const { return !_stop && std::chrono::steady_clock::now() < _deadline; }

    // Waits up to 20 ms for `fd` to become readable.
    static bool Readable(int fd) {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 20) > 0;
    }

    void Serve() {
        while (Running()) {
            if (!Readable(_listener)) continue;
            const int connection = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            Answer(connection);
            close(connection);
        }
    }

    void Answer(int connection) {
        std::string request;
        while (Running() && request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
            if (!Readable(connection)) continue;
            char buffer[4096];
            const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) return;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        // "GET /path HTTP/1.1"
        const auto first = request.find(' ');
        const auto second = request.find(' ', first + 1);
        if (first == std::string::npos || second == std::string::npos) return;
        const std::string path = request.substr(first + 1, second - first - 1);
        {
            std::lock_guard lock(_mutex);
            _paths.push_back(path);
        }
        const HttpReply reply = _handler(path);
        if (reply.hang) {
            // Until the client closes the connection (a read of 0) or the server stops.
            char buffer[256];
            while (Running())
                if (Readable(connection) && recv(connection, buffer, sizeof buffer, 0) <= 0) return;
            return;
        }
        const auto answerAt =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
        while (Running() && std::chrono::steady_clock::now() < answerAt)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));

        std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " Test\r\n";
        text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.headers)
            text += name + ": " + value + "\r\n";
        text += "\r\n" + reply.body;
        std::size_t sent = 0;
        while (sent < text.size() && Running()) {
            const ssize_t wrote = send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0) return;
            sent += static_cast<std::size_t>(wrote);
        }
    }

    Handler _handler;
    std::chrono::steady_clock::time_point _deadline;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::vector<std::string> _paths;
    std::thread _thread;
};

} // namespace Engine::Testing
