#pragma once

#include "engine/data/Resources.h"

#include <memory>
#include <string>

namespace Engine {

// A field naming an asset by resource path; the asset itself is loaded (and cached) through
// Resources when asked for.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const { return _path; }
    bool Empty() const { return _path.empty(); }
    std::shared_ptr<const T> Get() const { return _path.empty() ? nullptr : Resources::Load<T>(_path); }

    friend bool operator==(const AssetRef&, const AssetRef&) = default;

private:
    std::string _path;
};

// A field holding another template (a prefab to spawn), loaded with the file that names it.
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string path, std::shared_ptr<const Template> target)
        : _path(std::move(path)), _target(std::move(target)) {}
    // A template loaded through Resources; empty (with issues logged) when it cannot be used.
    static TemplateRef Load(std::string path);

    const std::string& Path() const { return _path; }
    const std::shared_ptr<const Template>& Get() const { return _target; }
    bool Empty() const { return !_target; }
    explicit operator bool() const { return _target != nullptr; }

    friend bool operator==(const TemplateRef& a, const TemplateRef& b) {
        return a._path == b._path && a._target == b._target;
    }

private:
    std::string _path;
    std::shared_ptr<const Template> _target;
};

} // namespace Engine
