#pragma once

// Internal to the animation library: reading clip and controller documents with errors that
// name the file and the path of the offending value.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class AnimationClip;

namespace AnimationJson {

using Json = nlohmann::json;

class Reader {
public:
    explicit Reader(std::string file) : _file(std::move(file)) {}
    const std::string& File() const { return _file; }

    // Throws ContentError with this reader's file.
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const;

    Json Parse(std::string_view text) const;

    // Accessors that fail with the value's path when the type is wrong.
    const Json& Object(const Json& value, const std::string& path) const;
    const Json& Array(const Json& value, const std::string& path) const;
    std::string String(const Json& value, const std::string& path) const;
    double Number(const Json& value, const std::string& path) const;
    int Integer(const Json& value, const std::string& path) const;
    bool Bool(const Json& value, const std::string& path) const;

    // A member of `object`, or nullptr when absent.
    const Json* Find(const Json& object, std::string_view key) const;
    const Json& Require(const Json& object, std::string_view key, const std::string& path) const;
    // Rejects members not in `allowed`, so a misspelt key does not silently fall back to a default.
    void OnlyKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                  const std::string& path) const;

private:
    std::string _file;
};

std::string Member(const std::string& parent, std::string_view key);
std::string Element(const std::string& parent, std::size_t index);
std::string Quoted(std::string_view text);

std::string ReadFileText(const Reader& reader, const std::filesystem::path& path);

// A clip object at `path`. `defaultName`, when given, names a clip whose "name" is absent
// (states' inline clips); otherwise "name" is required.
std::shared_ptr<AnimationClip> ReadClip(const Reader& reader, const Json& value, const std::string& path,
                                        const std::string* defaultName);

} // namespace AnimationJson
} // namespace Engine
