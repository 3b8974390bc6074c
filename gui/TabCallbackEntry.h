/*
 * Pairs a dialog tab with a call and lets the engine's field system read, assign, copy and compare
 * the pair. Loading takes two steps: Parse turns JSON into a Stored and reports what is wrong,
 * then Apply writes that Stored into a live entry. Copy and Equal work on live entries instead.
 * The three references go through the traits of Ref, while the method name is handled here as a
 * plain string.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "gui/ActionEntry.h"
#include "gui/DialogTab.h"

#include <functional>

namespace Vellum::Gui {

// A tab and the authored call made when it becomes selected.
struct TabCallbackEntry {
    Engine::Ref<Controllers::Elements::DialogTab> Tab;
    Data::ActionEntry _callback;

    const std::function<void()>& Callback() const { return _callback.Action(); }
};

} // namespace Vellum::Gui

namespace Engine {

// Written as {"Tab": ref, "_callback": {"_target": ref, "_component": ref, "_method": "Name"}};
// missing keys mean none.
template <>
struct FieldTraits<Vellum::Gui::TabCallbackEntry> {
    using TabTraits = FieldTraits<Ref<Vellum::Gui::Controllers::Elements::DialogTab>>;
    using ObjectTraits = FieldTraits<Ref<GameObject>>;
    using ComponentTraits = FieldTraits<Ref<Component>>;
    // What Parse hands to Apply. A slot or name whose key was missing keeps its default, so
    // absence is not an error.
    struct Stored {
        RefSlot tab, target, component;
        std::string method;
    };
    static std::string Kind() { return "TabCallbackEntry"; }

    static std::optional<Stored> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        if (!value.is_object()) {
            ctx.Issue(path, "expected an object with \"Tab\" and \"_callback\", got " +
                                Detail::DescribeJson(value));
            return std::nullopt;
        }
        Stored out;
        bool ok = true;
        // Reads one optional reference. The traits argument is passed only for its type, which
        // picks the Parse to call. A missing key leaves the slot alone; a failed parse clears ok
        // but does not stop, so later keys are still checked in the same pass.
        auto ref = [&](const Json& object, const char* key, const std::string& at, auto traits,
                       RefSlot& slot) {
            if (!object.contains(key)) return;
            auto parsed = decltype(traits)::Parse(object[key], ctx, Detail::JoinPath(at, key));
            if (parsed)
                slot = *parsed;
            else
                ok = false;
        };
        ref(value, "Tab", path, TabTraits{}, out.tab);
        if (value.contains("_callback")) {
            const Json& callback = value["_callback"];
            const std::string at = Detail::JoinPath(path, "_callback");
            if (!callback.is_object()) {
                ctx.Issue(at, "expected an object, got " + Detail::DescribeJson(callback));
                return std::nullopt;
            }
            ref(callback, "_target", at, ObjectTraits{}, out.target);
            ref(callback, "_component", at, ComponentTraits{}, out.component);
            if (callback.contains("_method")) {
                if (callback["_method"].is_string())
                    out.method = callback["_method"].get<std::string>();
                else {
                    ctx.Issue(Detail::JoinPath(at, "_method"), "expected a method name");
                    ok = false;
                }
            }
        }
        // One bad part rejects the whole entry: a good "Tab" with "_method": 5 yields an issue and
        // no Stored, so Apply never gets a half-read value.
        if (!ok) return std::nullopt;
        return out;
    }
    static void Apply(Vellum::Gui::TabCallbackEntry& dst, const Stored& value, const ApplyContext& ctx) {
        TabTraits::Apply(dst.Tab, value.tab, ctx);
        ObjectTraits::Apply(dst._callback._target, value.target, ctx);
        ComponentTraits::Apply(dst._callback._component, value.component, ctx);
        // Assigned even when empty, so a missing "_method" clears a name dst held before.
        dst._callback._method = value.method;
    }
    static void Copy(const Vellum::Gui::TabCallbackEntry& src, Vellum::Gui::TabCallbackEntry& dst,
                     const ObjectMap& map) {
        TabTraits::Copy(src.Tab, dst.Tab, map);
        ObjectTraits::Copy(src._callback._target, dst._callback._target, map);
        ComponentTraits::Copy(src._callback._component, dst._callback._component, map);
        dst._callback._method = src._callback._method;
    }
    // The map goes to the reference traits only; method names must match exactly.
    static bool Equal(const Vellum::Gui::TabCallbackEntry& a, const Vellum::Gui::TabCallbackEntry& b,
                      const ObjectMap* map) {
        return TabTraits::Equal(a.Tab, b.Tab, map) &&
               ObjectTraits::Equal(a._callback._target, b._callback._target, map) &&
               ComponentTraits::Equal(a._callback._component, b._callback._component, map) &&
               a._callback._method == b._callback._method;
    }
};

} // namespace Engine
