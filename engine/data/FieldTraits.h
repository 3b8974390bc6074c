#pragma once

// How each kind of field is read from JSON, put into a live object, copied between live
// objects and compared. A member of any type with a FieldTraits of its own can be
// registered as a field.

#include "engine/core/Callbacks.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Suggest.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

template <class T, class Enable = void>
struct FieldTraits; // none for a type: not a field kind

template <class T>
concept FieldKind = requires {
    typename FieldTraits<T>::Stored;
};

template <class T>
std::string TypeNameOf() {
    return Detail::DemangledName(typeid(T).name());
}

// Kinds whose parsed value is the value itself.
template <class T>
struct PlainFieldTraits {
    using Stored = T;
    static void Apply(T& dst, const T& value, const ApplyContext&) { dst = value; }
    static void Copy(const T& src, T& dst, const ObjectMap&) { dst = src; }
    static bool Equal(const T& a, const T& b, const ObjectMap*) { return a == b; }
};

#define QB_PLAIN_FIELD(TYPE)                                                                                 \
    template <>                                                                                              \
    struct FieldTraits<TYPE> : PlainFieldTraits<TYPE> {                                                      \
        static std::string Kind();                                                                           \
        static std::optional<TYPE> Parse(const Json& value, ParseContext& ctx, const std::string& path);     \
    };
QB_PLAIN_FIELD(bool)
QB_PLAIN_FIELD(int)
QB_PLAIN_FIELD(float)
QB_PLAIN_FIELD(double)
QB_PLAIN_FIELD(std::string)
QB_PLAIN_FIELD(glm::vec2)
QB_PLAIN_FIELD(glm::vec3)
QB_PLAIN_FIELD(glm::vec4)
// [x, y, z] euler angles in degrees, or [x, y, z, w] quaternion components.
QB_PLAIN_FIELD(glm::quat)
// "#RRGGBB", "#RRGGBBAA", [r, g, b], [r, g, b, a] or {"r", "g", "b", "a"?}.
QB_PLAIN_FIELD(Color)
#undef QB_PLAIN_FIELD

// Enums are written as the names they were registered with (TypeRegistry::RegisterEnum).
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> : PlainFieldTraits<E> {
    static std::string Kind() { return TypeNameOf<E>(); }
    static std::optional<E> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        const EnumInfo* info = ctx.FindEnum(typeid(E));
        if (!info) {
            ctx.Issue(path, "enum type " + Kind() + " is not registered");
            return std::nullopt;
        }
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            for (const auto& [name, number] : info->Values)
                if (name == text) return static_cast<E>(number);
        }
        std::string hint;
        if (value.is_string()) {
            std::vector<std::string> names;
            for (const auto& entry : info->Values)
                names.push_back(entry.first);
            hint = Detail::DidYouMean(value.get_ref<const std::string&>(), names);
        }
        ctx.Issue(path,
                  "expected one of " + info->NameList() + ", got " + Detail::DescribeJson(value) + hint);
        return std::nullopt;
    }
};

template <class U>
struct FieldTraits<std::vector<U>> {
    static_assert(FieldKind<U>, "vector elements must be a field kind");
    using Element = FieldTraits<U>;
    using Stored = std::vector<typename Element::Stored>;
    static std::string Kind() { return "vector<" + Element::Kind() + ">"; }
    static std::optional<Stored> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        if (!value.is_array()) {
            ctx.Issue(path,
                      "expected an array of " + Element::Kind() + ", got " + Detail::DescribeJson(value));
            return std::nullopt;
        }
        // Every bad element is reported; the good ones are kept, so a config asset with one
        // bad entry in a list keeps the rest (a template with any fault does not load anyway).
        Stored out;
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto item = Element::Parse(value[i], ctx, Detail::IndexPath(path, i));
            if (item) out.push_back(std::move(*item));
        }
        return out;
    }
    static void Apply(std::vector<U>& dst, const Stored& value, const ApplyContext& ctx) {
        dst.clear();
        for (const auto& item : value) {
            U element{};
            Element::Apply(element, item, ctx);
            dst.push_back(std::move(element));
        }
    }
    static void Copy(const std::vector<U>& src, std::vector<U>& dst, const ObjectMap& map) {
        std::vector<U> out;
        for (std::size_t i = 0; i < src.size(); ++i) {
            U element{};
            Element::Copy(src[i], element, map);
            out.push_back(std::move(element));
        }
        dst = std::move(out);
    }
    static bool Equal(const std::vector<U>& a, const std::vector<U>& b, const ObjectMap* map) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Element::Equal(a[i], b[i], map)) return false;
        return true;
    }
};

// A reference slot of a template; -1 for "no target".
struct RefSlot {
    int Slot = -1;
};

namespace Detail {
std::optional<RefSlot> ParseRef(const Json& value, ParseContext& ctx, const std::string& path,
                                bool wantsComponent, bool (*accepts)(PointerThrower), std::string kind);
std::optional<std::string> ParsePathString(const Json& value, ParseContext& ctx, const std::string& path,
                                           const char* what);
} // namespace Detail

// {"ref": "Path/To/Object"} for objects; {"ref": "Path", "component": "Type"} for
// components (without "component": the first component on that object that fits); null for
// none. Paths are relative to the root object of the file they are written in.
template <class T>
struct FieldTraits<Ref<T>> {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "references name scene objects or components");
    using Stored = RefSlot;
    static std::string Kind() { return "Ref<" + TypeNameOf<T>() + ">"; }
    static std::optional<RefSlot> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        if constexpr (std::is_same_v<T, GameObject>)
            return Detail::ParseRef(value, ctx, path, false, nullptr, Kind());
        else
            return Detail::ParseRef(value, ctx, path, true, &CatchesAs<T>, Kind());
    }
    static void Apply(Ref<T>& dst, const RefSlot& value, const ApplyContext& ctx) {
        dst = value.Slot < 0 ? Ref<T>() : Ref<T>(dynamic_cast<T*>(ctx.Resolve(value.Slot)));
    }
    // Targets inside the copied hierarchy are remapped; others are kept.
    static void Copy(const Ref<T>& src, Ref<T>& dst, const ObjectMap& map) {
        if (T* target = src.Get()) {
            if (auto it = map.find(target); it != map.end()) {
                dst = Ref<T>(dynamic_cast<T*>(it->second));
                return;
            }
        }
        dst = src;
    }
    static bool Equal(const Ref<T>& a, const Ref<T>& b, const ObjectMap* map) {
        const T* target = a.Get();
        if (map && target)
            if (auto it = map->find(target); it != map->end()) return it->second == b.Get();
        return target == b.Get();
    }
};

// A resource path string, or null for none. The file must exist.
template <class T>
struct FieldTraits<AssetRef<T>> : PlainFieldTraits<AssetRef<T>> {
    static std::string Kind() { return "AssetRef<" + TypeNameOf<T>() + ">"; }
    static std::optional<AssetRef<T>> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        if (value.is_null()) return AssetRef<T>();
        auto text = Detail::ParsePathString(value, ctx, path, "an asset path");
        if (!text || !ctx.CheckAsset(*text, typeid(T), path)) return std::nullopt;
        return AssetRef<T>(*text);
    }
};

// A shared asset held by pointer (an animator's controller, a source's clip): a resource path
// string or null, like AssetRef<T>, read and checked with the file naming it; applied through
// Resources::Load<T>, so every holder of one path shares one asset, and clones share it too.
template <class T>
struct FieldTraits<std::shared_ptr<const T>> {
    using Stored = AssetRef<T>;
    static std::string Kind() { return "asset<" + TypeNameOf<T>() + ">"; }
    static std::optional<Stored> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        return FieldTraits<AssetRef<T>>::Parse(value, ctx, path);
    }
    static void Apply(std::shared_ptr<const T>& dst, const Stored& value, const ApplyContext&) {
        dst = value.Get();
    }
    static void Copy(const std::shared_ptr<const T>& src, std::shared_ptr<const T>& dst, const ObjectMap&) {
        dst = src;
    }
    static bool Equal(const std::shared_ptr<const T>& a, const std::shared_ptr<const T>& b,
                      const ObjectMap*) {
        return a == b;
    }
};

// A template path string, or null for none. The template is read with the file naming it.
template <>
struct FieldTraits<TemplateRef> : PlainFieldTraits<TemplateRef> {
    static std::string Kind() { return "TemplateRef"; }
    static std::optional<TemplateRef> Parse(const Json& value, ParseContext& ctx, const std::string& path);
};

} // namespace Engine
