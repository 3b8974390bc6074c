#pragma once

#include "engine/reactive/Disposable.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// The subscriber list behind signals and observable values.
//
// A dispatch walks the list as it stood when the dispatch began: a subscriber added during
// a dispatch is first called by the next one. A subscriber disposed during a dispatch is not
// called afterwards, not even by the dispatch in progress; its slot is dropped once no
// dispatch is running. Dispatches may nest. The list may be destroyed by one of its own
// subscribers; the storage then lives until the outermost dispatch returns.
template <class T>
class SubscriberList {
    struct Entry {
        std::function<void(const T&)> fn;
        bool alive = true;
    };

    struct Core {
        // Shared so that a handle can tell its entry was dropped by Clear.
        std::vector<std::shared_ptr<Entry>> entries;
        std::size_t live = 0;
        int depth = 0;
        // Work left for the end of the outermost dispatch: dropping dead slots, freeing a
        // list destroyed by one of its subscribers. One flag keeps the dispatch path short.
        bool pending = false;
        bool needsCompact = false;
        std::shared_ptr<Core> keepAlive;

        void Compact() {
            needsCompact = false;
            std::erase_if(entries, [](const std::shared_ptr<Entry>& e) { return !e->alive; });
        }
        void Remove(Entry* entry) {
            if (!entry->alive) return;
            entry->alive = false;
            --live;
            if (depth == 0) {
                Compact();
            } else {
                needsCompact = true;
                pending = true;
            }
        }
        void RemoveAll() {
            for (auto& entry : entries)
                entry->alive = false;
            live = 0;
            if (depth == 0) {
                entries.clear();
            } else {
                needsCompact = true;
                pending = true;
            }
        }
        // The end of the outermost dispatch, when something was left for it.
        [[gnu::noinline]] void Settle() {
            pending = false;
            if (needsCompact) Compact();
            if (keepAlive) {
                auto last = std::move(keepAlive); // frees the core when this scope ends
            }
        }
    };

    class EntryHandle final : public IDisposable {
    public:
        EntryHandle(std::weak_ptr<Core> core, std::weak_ptr<Entry> entry)
            : _core(std::move(core)), _entry(std::move(entry)) {}
        void Dispose() override {
            auto core = _core.lock();
            auto entry = _entry.lock();
            if (core && entry) core->Remove(entry.get());
            _core.reset();
            _entry.reset();
        }

    private:
        std::weak_ptr<Core> _core;
        std::weak_ptr<Entry> _entry;
    };

    // Puts the depth back to what it was when the dispatch began. Plain stores of the saved
    // value rather than an increment and a decrement: two read-modify-writes of one address per
    // dispatch chain through memory from one dispatch to the next and double the cost of a
    // signal with a single subscriber.
    struct DepthGuard {
        Core* core;
        int saved;
        ~DepthGuard() {
            core->depth = saved;
            if (saved == 0 && core->pending) [[unlikely]]
                core->Settle();
        }
    };

public:
    SubscriberList() : _core(std::make_shared<Core>()) {}
    SubscriberList(const SubscriberList&) = delete;
    SubscriberList& operator=(const SubscriberList&) = delete;
    ~SubscriberList() {
        if (_core->depth > 0) {
            _core->pending = true;
            _core->keepAlive = std::move(_core);
        }
    }

    Subscription Add(std::function<void(const T&)> fn) {
        auto entry = std::make_shared<Entry>();
        entry->fn = std::move(fn);
        std::weak_ptr<Entry> weak = entry;
        _core->entries.push_back(std::move(entry));
        ++_core->live;
        return Subscription(std::make_shared<EntryHandle>(_core, std::move(weak)));
    }

    // Kept small enough to inline: a signal with one subscriber should cost little more than
    // the call itself. The exceptional and settling paths live out of line.
    [[gnu::always_inline]] inline void Dispatch(const T& value) const {
        Core* core = _core.get();
        const std::size_t count = core->entries.size();
        if (count == 0) return;
        // The outermost dispatch stores constants, so nothing it writes waits on what the
        // previous dispatch wrote; only a nested one builds on the depth it reads.
        if (core->depth == 0) [[likely]] {
            core->depth = 1;
            DepthGuard guard{core, 0};
            Walk(core, value, count);
        } else {
            const int saved = core->depth;
            core->depth = saved + 1;
            DepthGuard guard{core, saved};
            Walk(core, value, count);
        }
    }

private:
    [[gnu::always_inline]] static inline void Walk(Core* core, const T& value, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Entry* entry = core->entries[i].get();
            if (entry->alive) entry->fn(value);
        }
    }

public:
    // Ends every subscription at once (handles held elsewhere then do nothing).
    void Clear() { _core->RemoveAll(); }

    std::size_t Count() const { return _core->live; }
    bool IsDispatching() const { return _core->depth > 0; }

private:
    std::shared_ptr<Core> _core;
};

} // namespace Engine
