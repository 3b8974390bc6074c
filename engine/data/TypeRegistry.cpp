/*
 * Keeps the lookup tables that turn names in content files, and C++ types, into registered
 * descriptions. Registration goes through AddEntry, AddEnum and RegisterTransformKind, which
 * refuse bad or duplicate input by throwing; the Find functions then answer from the same tables
 * and return null for a miss. Entries are owned by one list, while the full-name, short-name and
 * C++-type maps hold plain pointers into it, so the tables have to change together. A type must be
 * registered before anything can look it up.
 */
#include "engine/data/TypeRegistry.h"

#include <algorithm>

namespace Engine {

namespace {
// Object keys the template format itself uses; transform kinds cannot take them.
const char* const kReservedKeys[] = {"name",       "active",   "tag",      "layer",    "transform",
                                     "components", "children", "template", "overrides"};
} // namespace

namespace Detail {
// Works only while an exception is being handled: the bare throw below re-raises it so the
// handlers can sort it by type, and with none active the program would terminate.
void RethrowNamingProperty(const std::string& where) {
    const std::string prefix = "property " + where + " refused its value: ";
    try {
        // invalid_argument derives from logic_error, so its handler has to come first or that
        // category would be lost. Other logic errors, such as out_of_range, leave as plain
        // logic_error.
        throw;
    } catch (const std::invalid_argument& e) {
        throw std::invalid_argument(prefix + e.what());
    } catch (const std::logic_error& e) {
        throw std::logic_error(prefix + e.what());
    } catch (const std::exception& e) {
        throw std::runtime_error(prefix + e.what());
    } catch (...) {
        throw std::runtime_error(prefix + "non-standard exception");
    }
}
} // namespace Detail

const FieldInfo* TypeEntry::FindField(std::string_view name) const {
    for (const auto& field : _fields)
        if (field.Name == name) return &field;
    return nullptr;
}

Component* TypeEntry::AddTo(GameObject& object) const {
    if (!IsComponent()) throw std::logic_error(_fullName + " is not a component type");
    // Preparations run in the order they were added, before the factory creates the component.
    for (const auto& prepare : _prepare)
        prepare(object);
    return object.AddComponent(_factory(), *_componentInfo);
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

// The checks come before the first insertion, so a refused name or type leaves the registry
// unchanged.
TypeEntry& TypeRegistry::AddEntry(std::string fullName, std::type_index type) {
    if (fullName.empty() || fullName.front() == '.' || fullName.back() == '.')
        throw std::invalid_argument("fullName");
    if (_byName.count(fullName)) throw std::logic_error("Type name \"" + fullName + "\" is registered twice");
    if (auto it = _byType.find(type); it != _byType.end())
        throw std::logic_error(Detail::DemangledName(type.name()) + " is registered already, as \"" +
                               it->second->FullName() + "\"");
    auto entry = std::unique_ptr<TypeEntry>(new TypeEntry(std::move(fullName), type));
    // Taken before the move empties the pointer. The entry lives on the heap, so this address
    // stays valid when the list grows.
    TypeEntry& ref = *entry;
    _entries.push_back(std::move(entry));
    _byName.emplace(ref._fullName, &ref);
    _byType.emplace(type, &ref);
    const auto dot = ref._fullName.rfind('.');
    // "QuizBrawl.Gui.LobbyScreen" gets the short name "LobbyScreen"; refusing a trailing dot above
    // keeps this part from being empty.
    SetShortName(ref, dot == std::string::npos ? ref._fullName : ref._fullName.substr(dot + 1));
    return ref;
}

void TypeRegistry::SetShortName(TypeEntry& entry, std::string name) {
    if (name.empty()) throw std::invalid_argument("name");
    if (!entry._shortName.empty()) {
        auto& old = _byShortName[entry._shortName];
        std::erase(old, &entry);
        // An emptied list must go, since Find takes a present short name with other than one entry
        // as ambiguous.
        if (old.empty()) _byShortName.erase(entry._shortName);
    }
    entry._shortName = std::move(name);
    _byShortName[entry._shortName].push_back(&entry);
}

// Value names must be unique, but two names may share one number.
void TypeRegistry::AddEnum(std::type_index type, EnumInfo info) {
    if (info.Name.empty()) throw std::invalid_argument("name");
    for (std::size_t i = 0; i < info.Values.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (info.Values[i].first == info.Values[j].first) throw std::invalid_argument("values");
    if (!_enums.emplace(type, std::move(info)).second)
        throw std::logic_error(Detail::DemangledName(type.name()) + " is registered already");
}

void TypeRegistry::RegisterTransformKind(TransformKind kind) {
    if (kind.Key.empty()) throw std::invalid_argument("kind");
    if (std::find(std::begin(kReservedKeys), std::end(kReservedKeys), kind.Key) != std::end(kReservedKeys))
        throw std::invalid_argument("kind: \"" + kind.Key + "\" is a key of the template format");
    if (!kind.Parse || !kind.Apply || !kind.Copy) throw std::invalid_argument("kind");
    if (FindTransformKind(kind.Key))
        throw std::logic_error("Transform kind \"" + kind.Key + "\" is registered twice");
    _transformKinds.push_back(std::move(kind));
}

// A full name wins over a short one. With "A.Text" and "B.Text" registered, "Text" gives null and
// a problem listing both; on success the problem string is left untouched.
const TypeEntry* TypeRegistry::Find(std::string_view name, std::string* problem) const {
    if (auto it = _byName.find(name); it != _byName.end()) return it->second;
    if (auto it = _byShortName.find(name); it != _byShortName.end()) {
        if (it->second.size() == 1) return it->second.front();
        if (problem) {
            *problem = "type name \"" + std::string(name) + "\" is ambiguous: it may be";
            for (std::size_t i = 0; i < it->second.size(); ++i)
                *problem += (i ? ", " : " ") + it->second[i]->FullName();
        }
        return nullptr;
    }
    if (problem) *problem = "unknown type \"" + std::string(name) + "\"";
    return nullptr;
}

const TypeEntry* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : &it->second;
}

const TransformKind* TypeRegistry::FindTransformKind(std::string_view key) const {
    for (const auto& kind : _transformKinds)
        if (kind.Key == key) return &kind;
    return nullptr;
}

std::vector<const TypeEntry*> TypeRegistry::Entries() const {
    std::vector<const TypeEntry*> out;
    for (const auto& entry : _entries)
        out.push_back(entry.get());
    return out;
}

} // namespace Engine
