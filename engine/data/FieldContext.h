#pragma once

// What field readers see while a content file is read, and while values are put into live
// objects. The loader implements these; component code does not need them.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class Object;
class Template;

using Json = nlohmann::json;

// Live objects of one hierarchy mapped to their counterparts in another (a clone).
using ObjectMap = std::unordered_map<const Object*, Object*>;

// Derivation between types known in different places, without an instance: a thrown
// pointer is caught by a handler for any public, unambiguous base pointer type.
using PointerThrower = void (*)();
template <class T>
[[noreturn]] void ThrowPointer() {
    throw static_cast<T*>(nullptr);
}
template <class T>
bool CatchesAs(PointerThrower thrower) {
    try {
        thrower();
    } catch (T*) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}

// The value names of a registered enum.
struct EnumInfo {
    std::string Name;
    std::vector<std::pair<std::string, long long>> Values;

    const std::string* NameOf(long long value) const;
    // The names quoted and comma-separated, for messages.
    std::string NameList() const;
};

// A reference to a scene object or component written in a file, tied to an object of the
// loaded hierarchy once the whole file has been read.
struct WrittenRef {
    std::string Path;          // as written, relative to the file's root object
    std::string ComponentType; // as written; empty: the first component that fits
    bool WantsComponent = false;
    bool (*Accepts)(PointerThrower) = nullptr; // the field's component type
    std::string FieldKind;                     // for messages, e.g. "Ref<Game::Button>"
    std::string JsonPath;                      // where it was written
    int Node = -1;                             // resolved: index into the template's nodes
    int Component = -1;                        // resolved: index into that node's components
};

class ParseContext {
public:
    virtual ~ParseContext() = default;
    virtual void Issue(const std::string& path, std::string message) = 0;
    // Keeps a reference for resolution once the hierarchy is known and returns its slot; -1
    // (with an issue reported) where references are not allowed.
    virtual int AddRef(WrittenRef written) = 0;
    virtual const EnumInfo* FindEnum(std::type_index type) const = 0;
    // True when `path` names an asset file for a value of `type`; reports an issue otherwise.
    virtual bool CheckAsset(const std::string& path, std::type_index type, const std::string& jsonPath) = 0;
    // Loads a template a file refers to; nullptr, with issues reported, when it cannot be used.
    virtual std::shared_ptr<const Template> LoadTemplate(const std::string& path,
                                                         const std::string& jsonPath) = 0;
};

class ApplyContext {
public:
    virtual ~ApplyContext() = default;
    // The live object or component behind a reference slot.
    virtual Object* Resolve(int slot) const = 0;
};

namespace Detail {
// A short rendering of a JSON value for messages; bounded in time and stack however large or
// deep the value is.
std::string DescribeJson(const Json& value);
// `text` in double quotes, with quotes, backslashes and control characters escaped.
std::string Quote(std::string_view text);
// "base.key" ("key" at the top).
std::string JoinPath(const std::string& base, const std::string& key);
// "base[index]".
std::string IndexPath(const std::string& base, std::size_t index);
// Parses JSON text; on failure nullopt, with the position and reason. The position is "line
// L, column C" for malformed text, the JSON path of the value for a refused one (a number out
// of range, a duplicate key, nesting deeper than ContentLimits::kMaxJsonDepth), and empty
// for a file over ContentLimits::kMaxFileBytes. Never throws for any input.
std::optional<Json> ParseJson(const std::string& text, std::string& position, std::string& reason);
} // namespace Detail

} // namespace Engine
