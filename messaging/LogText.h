#pragma once

#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vellum::Utils {

namespace Detail {
template <class T>
concept Streamable = requires(std::ostream& out, const T& value) {
    out << value;
};
template <class T>
concept Named = requires(const T& value) {
    { value.Name() } -> std::convertible_to<std::string>;
};
} // namespace Detail

// The text a log line shows for a value: strings as they are, booleans as "True"/"False",
// numbers in their shortest exact form (0.5, 3, 1e+20), enums by their number, engine
// objects by their name (empty for null), anything else through its stream operator.
template <class T>
std::string ToLogText(const T& value) {
    using V = std::decay_t<T>;
    if constexpr (std::is_array_v<T>) {
        return std::string(value);
    } else if constexpr (std::is_convertible_v<const V&, std::string_view> && !std::is_pointer_v<V>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_arithmetic_v<V>) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, result.ptr);
    } else if constexpr (std::is_enum_v<V>) {
        return ToLogText(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_pointer_v<V> && Detail::Named<std::remove_pointer_t<V>>) {
        return value ? std::string(value->Name()) : std::string();
    } else if constexpr (Detail::Named<V>) {
        return std::string(value.Name());
    } else {
        static_assert(Detail::Streamable<V>, "no log text for this type");
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

// Composite formatting: "{0}", "{1}" … stand for the arguments, "{{" and "}}" for braces.
// An item may carry an alignment ("{0,5}" pads on the left, "{0,-5}" on the right); a format
// string ("{0:0.00}") is accepted and the argument written in its usual form. An item that
// names a missing argument, or is malformed, is kept as written: a log line must never fail.
std::string FormatComposite(std::string_view format, const std::vector<std::string>& args);

template <class... A>
std::string Format(std::string_view format, const A&... args) {
    return FormatComposite(format, std::vector<std::string>{ToLogText(args)...});
}

} // namespace Vellum::Utils
