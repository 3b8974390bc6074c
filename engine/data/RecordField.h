#pragma once

// Plain structs as field kinds: a struct that declares `static constexpr bool IsRecord = true`
// and a `static void Describe(TypeBuilder<T>&)` is written as a JSON object of its own fields
// ({"id": 3, "name": "tap"}), so configs can hold lists of entries. Unknown keys are faults;
// keys left out keep the struct's defaults. Records hold values, not references.

#include "engine/data/TypeRegistry.h"

#include <any>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
concept RecordType = requires {
    requires T::IsRecord;
};

namespace Detail {
// The field tables of record types, built once per type from its Describe.
template <class T>
const TypeEntry& RecordEntry() {
    static TypeRegistry registry;
    static const TypeEntry& entry = []() -> const TypeEntry& {
        registry.Register<T>(TypeNameOf<T>());
        return *registry.Find<T>();
    }();
    return entry;
}
} // namespace Detail

template <RecordType T>
struct FieldTraits<T> {
    using Stored = std::vector<std::pair<const FieldInfo*, std::any>>;
    static std::string Kind() { return TypeNameOf<T>(); }
    static std::optional<Stored> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        if (!value.is_object()) {
            ctx.Issue(path,
                      "expected an object of " + Kind() + " fields, got " + Detail::DescribeJson(value));
            return std::nullopt;
        }
        const TypeEntry& entry = Detail::RecordEntry<T>();
        Stored out;
        bool ok = true;
        for (const auto& [key, item] : value.items()) {
            const FieldInfo* field = entry.FindField(key);
            const std::string itemPath = Detail::JoinPath(path, key);
            if (!field) {
                ctx.Issue(itemPath, "unknown field \"" + key + "\" of " + Kind());
                ok = false;
                continue;
            }
            auto parsed = field->Parse(item, ctx, itemPath);
            if (parsed)
                out.emplace_back(field, std::move(*parsed));
            else
                ok = false;
        }
        if (!ok) return std::nullopt;
        return out;
    }
    static void Apply(T& dst, const Stored& value, const ApplyContext& ctx) {
        T fresh{};
        for (const auto& [field, parsed] : value)
            field->Apply(&fresh, parsed, ctx);
        dst = std::move(fresh);
    }
    static void Copy(const T& src, T& dst, const ObjectMap&) { dst = src; }
    static bool Equal(const T& a, const T& b, const ObjectMap* map) {
        for (const auto& field : Detail::RecordEntry<T>().Fields())
            if (!field.Equal(&a, &b, map)) return false;
        return true;
    }
};

// 64-bit integers (identifiers and the like), written as JSON integers.
template <>
struct FieldTraits<std::int64_t> : PlainFieldTraits<std::int64_t> {
    static std::string Kind() { return "int64"; }
    static std::optional<std::int64_t> Parse(const Json& value, ParseContext& ctx, const std::string& path) {
        if (value.is_number_integer()) {
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() >
                    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                ctx.Issue(path, "integer out of range");
                return std::nullopt;
            }
            return value.get<std::int64_t>();
        }
        ctx.Issue(path, "expected an integer, got " + Detail::DescribeJson(value));
        return std::nullopt;
    }
};

} // namespace Engine
