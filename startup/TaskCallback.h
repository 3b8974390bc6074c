#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Vellum::HyperCasualTemplate::Initialization {

// A callback list a task reports through: handlers run in the order they were added; the
// queue adds its own after whatever the task's owner set, and takes them off by token.
template <class Arg>
class TaskCallback {
public:
    using Handler = std::function<void(Arg)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++_next;
        _handlers.emplace_back(token, std::move(handler));
        return token;
    }
    void Remove(Token token) {
        std::erase_if(_handlers, [token](const auto& h) { return h.first == token; });
    }
    // The set-callback form: replaces every handler.
    TaskCallback& operator=(Handler handler) {
        _handlers.clear();
        if (handler) Add(std::move(handler));
        return *this;
    }
    bool Empty() const { return _handlers.empty(); }

    // A handler removed or added during the call does not change this call's list.
    void operator()(const Arg& arg) const {
        const auto snapshot = _handlers;
        for (const auto& [token, handler] : snapshot)
            handler(arg);
    }

private:
    std::vector<std::pair<Token, Handler>> _handlers;
    Token _next = 0;
};

} // namespace Vellum::HyperCasualTemplate::Initialization
