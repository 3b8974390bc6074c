#pragma once

// Plain value objects inside config assets, written as JSON objects of their members:
//   {"id": 3}   {"preview": "sprites/skin.png", "weight": 2}
// Each member is read with its own field reader; a member not written keeps its C++ default,
// an unknown one is a fault. A type opts in with a static Members() tuple and a FieldTraits
// specialisation deriving from ObjectFieldTraits.

#include "engine/data/FieldTraits.h"

#include <string>
#include <tuple>
#include <type_traits>

namespace Engine {
template <class T>
class TypeBuilder;
}

namespace Vellum::HyperCasualTemplate::Configs {

template <class T, class M>
struct MemberField {
    const char* Name;
    M T::*Pointer;
};

template <class T, class M, class C>
constexpr MemberField<T, M> Member(const char* name, M C::*pointer) {
    return MemberField<T, M>{name, static_cast<M T::*>(pointer)};
}

template <class T>
struct ObjectFieldTraits : Engine::PlainFieldTraits<T> {
    static std::optional<T> Parse(const Engine::Json& value, Engine::ParseContext& ctx,
                                  const std::string& path) {
        if (!value.is_object()) {
            ctx.Issue(path, "expected an object, got " + Engine::Detail::DescribeJson(value));
            return std::nullopt;
        }
        T out{};
        bool ok = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            const Engine::Json& item = it.value();
            const std::string at = Engine::Detail::JoinPath(path, key);
            bool known = false;
            std::apply(
                [&](const auto&... members) {
                    (ReadMember(members, key, item, ctx, at, out, known, ok), ...);
                },
                T::Members());
            if (!known) {
                ctx.Issue(at, "unknown field \"" + key + "\"");
                ok = false;
            }
        }
        if (!ok) return std::nullopt;
        return out;
    }

private:
    template <class M>
    static void ReadMember(const MemberField<T, M>& member, const std::string& key, const Engine::Json& item,
                           Engine::ParseContext& ctx, const std::string& at, T& out, bool& known, bool& ok) {
        if (known || key != member.Name) return;
        known = true;
        using Traits = Engine::FieldTraits<M>;
        static_assert(std::is_same_v<typename Traits::Stored, M>, "members must be plain values");
        auto parsed = Traits::Parse(item, ctx, at);
        if (parsed)
            out.*(member.Pointer) = std::move(*parsed);
        else
            ok = false;
    }
};

} // namespace Vellum::HyperCasualTemplate::Configs
