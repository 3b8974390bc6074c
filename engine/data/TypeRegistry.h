#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"

#include <any>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class TypeRegistry;

namespace Detail {
// Rethrows the exception being handled with `where` (e.g. "Engine.UI.Text.fontSize") put in
// front of its message, keeping its category (invalid_argument, logic_error, runtime_error).
[[noreturn]] void RethrowNamingProperty(const std::string& where);
} // namespace Detail

// One editor-set field of a registered type. The functions work on a pointer to an object of
// the registered type.
struct FieldInfo {
    std::string Name;
    std::string Kind; // e.g. "float", "vector<Ref<Engine::GameObject>>"
    std::function<std::optional<std::any>(const Json&, ParseContext&, const std::string& path)> Parse;
    std::function<void(void* object, const std::any& value, const ApplyContext&)> Apply;
    // Copies the live value from one object to another, remapping references through `map`.
    std::function<void(const void* from, void* to, const ObjectMap& map)> Copy;
    // Equal values; with a map, a reference equals its counterpart's mapped target.
    std::function<bool(const void* a, const void* b, const ObjectMap* map)> Equal;
};

// A transform kind other than the plain one (UI rectangles), read from its own key of an
// object in a template ("rectTransform": {...}).
struct TransformKind {
    std::string Key;
    std::function<std::optional<std::any>(const Json&, ParseContext&, const std::string& path)> Parse;
    // Puts a parsed value on an object being built (typically UseTransform<T>() and setters).
    std::function<void(GameObject&, const std::any&)> Apply;
    // Gives a clone the same transform kind and values; does nothing when `from` does not
    // use this kind.
    std::function<void(const GameObject& from, GameObject& to)> Copy;
};

// A registered component or config type.
class TypeEntry {
public:
    const std::string& FullName() const { return _fullName; }
    const std::string& ShortName() const { return _shortName; }
    std::type_index CppType() const { return _type; }
    bool IsComponent() const { return _componentInfo != nullptr; }

    const std::deque<FieldInfo>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;

    // This type is `base` or derives from it.
    bool IsA(const TypeEntry& base) const { return base._catches(_thrower); }
    template <class T>
    bool IsA() const {
        return CatchesAs<T>(_thrower);
    }
    PointerThrower Thrower() const { return _thrower; }

    // Components: prepares the object (transform kind and the like), then creates the
    // component and attaches it.
    Component* AddTo(GameObject& object) const;
    void* ObjectOf(Component& component) const { return _fromComponent(&component); }
    const void* ObjectOf(const Component& component) const {
        return _fromComponent(const_cast<Component*>(&component));
    }
    // Config types: a default-constructed object.
    std::shared_ptr<void> CreateObject() const { return _createObject(); }

private:
    friend class TypeRegistry;
    template <class>
    friend class TypeBuilder;

    TypeEntry(std::string fullName, std::type_index type) : _fullName(std::move(fullName)), _type(type) {}

    std::string _fullName;
    std::string _shortName;
    std::type_index _type;
    std::deque<FieldInfo> _fields; // settings point at fields: addresses stay put
    PointerThrower _thrower = nullptr;
    bool (*_catches)(PointerThrower) = nullptr;
    // components
    const ComponentTypeInfo* _componentInfo = nullptr;
    std::function<std::unique_ptr<Component>()> _factory;
    void* (*_fromComponent)(Component*) = nullptr;
    std::vector<std::function<void(GameObject&)>> _prepare;
    // configs
    std::function<std::shared_ptr<void>()> _createObject;
};

// Declares the fields of a registered type:
//   static void Describe(TypeBuilder<Spinner>& t) {
//       t.Field("speed", &Spinner::_speed).Field("target", &Spinner::_target);
//   }
template <class T>
class TypeBuilder {
public:
    TypeBuilder(TypeRegistry& registry, TypeEntry& entry) : _registry(registry), _entry(entry) {}

    // A member (of T or of a base of T) set from the JSON key `name`.
    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the registered type or a base");
        static_assert(FieldKind<M>, "no FieldTraits for this member type: not a supported field kind");
        using Traits = FieldTraits<M>;
        using Stored = typename Traits::Stored;
        M T::*m = member;
        FieldInfo info;
        info.Name = std::move(name);
        info.Kind = Traits::Kind();
        info.Parse = ParserOf<Traits>();
        info.Apply = [m](void* object, const std::any& value, const ApplyContext& ctx) {
            Traits::Apply(static_cast<T*>(object)->*m, std::any_cast<const Stored&>(value), ctx);
        };
        info.Copy = [m](const void* from, void* to, const ObjectMap& map) {
            Traits::Copy(static_cast<const T*>(from)->*m, static_cast<T*>(to)->*m, map);
        };
        info.Equal = [m](const void* a, const void* b, const ObjectMap* map) {
            return Traits::Equal(static_cast<const T*>(a)->*m, static_cast<const T*>(b)->*m, map);
        };
        AddField(std::move(info));
        return *this;
    }

    // A value kept behind accessors, for state whose setter validates or has effects (a
    // clamping SetFillAmount, a SetText that rebuilds meshes): loading and cloning go through
    // the setter, so those effects happen for data too. The getter is `M (C::*)() const` (also
    // returning const M&) or a callable taking const T&; the setter `void (C::*)(M)`,
    // `void (C::*)(const M&)` or a callable taking (T&, M). M, the field kind, is what the getter
    // yields unless given: Property<Ref<Graphic>>("target", ...) converts the getter's result.
    // Loading builds an M from the file (references resolved), then calls the setter; cloning
    // reads the source's getter, copies with references remapped and sets the copy; equality
    // compares the getters. A setter's exception names the property on its way out.
    template <class M = void, class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        static_assert(std::is_invocable_v<const G&, const T&>,
                      "the getter must be callable on a const T: M (T::*)() const, or a callable taking "
                      "const T&");
        using Value = std::conditional_t<std::is_void_v<M>,
                                         std::remove_cvref_t<std::invoke_result_t<const G&, const T&>>, M>;
        static_assert(FieldKind<Value>, "no FieldTraits for the property's type: not a supported field kind");
        static_assert(std::is_constructible_v<Value, std::invoke_result_t<const G&, const T&>>,
                      "the getter's result must convert to the property's type");
        static_assert(std::is_default_constructible_v<Value>, "property values need a default constructor");
        static_assert(std::is_invocable_v<const S&, T&, Value&&>,
                      "the setter must take the property's value: void (T::*)(M), void (T::*)(const M&), "
                      "or a callable taking (T&, M)");
        using Traits = FieldTraits<Value>;
        using Stored = typename Traits::Stored;
        // Only called where the getter's result is used at once, so references stay valid.
        auto get = [getter](const void* object) -> decltype(auto) {
            if constexpr (std::is_void_v<M>)
                return std::invoke(getter, *static_cast<const T*>(object));
            else
                return Value(std::invoke(getter, *static_cast<const T*>(object)));
        };
        auto set = [setter, where = _entry.FullName() + "." + name](void* object, Value&& value) {
            try {
                std::invoke(setter, *static_cast<T*>(object), std::move(value));
            } catch (...) {
                Detail::RethrowNamingProperty(where);
            }
        };
        FieldInfo info;
        info.Name = std::move(name);
        info.Kind = Traits::Kind();
        info.Parse = ParserOf<Traits>();
        info.Apply = [set](void* object, const std::any& value, const ApplyContext& ctx) {
            Value temp{};
            Traits::Apply(temp, std::any_cast<const Stored&>(value), ctx);
            set(object, std::move(temp));
        };
        info.Copy = [get, set](const void* from, void* to, const ObjectMap& map) {
            Value temp{};
            Traits::Copy(get(from), temp, map);
            set(to, std::move(temp));
        };
        info.Equal = [get](const void* a, const void* b, const ObjectMap* map) {
            return Traits::Equal(get(a), get(b), map);
        };
        AddField(std::move(info));
        return *this;
    }

    // Takes over the fields (and object preparation) of an already registered base type.
    template <class Base>
    TypeBuilder& Inherit();

    // Replaces the short name (by default what follows the last dot in the full name).
    TypeBuilder& ShortName(std::string name);

    // Run on the object before the component is added, when built from data or cloned: e.g.
    // [](GameObject& o) { o.UseTransform<RectTransform>(); } for UI components.
    TypeBuilder& PrepareObject(std::function<void(GameObject&)> prepare) {
        static_assert(std::is_base_of_v<Component, T>, "only components prepare objects");
        if (!prepare) throw std::invalid_argument("prepare");
        _entry._prepare.push_back(std::move(prepare));
        return *this;
    }

    const TypeEntry& Entry() const { return _entry; }

private:
    template <class Traits>
    static auto ParserOf() {
        return [](const Json& value, ParseContext& ctx, const std::string& path) -> std::optional<std::any> {
            auto parsed = Traits::Parse(value, ctx, path);
            if (!parsed) return std::nullopt;
            return std::any(std::move(*parsed));
        };
    }

    void AddField(FieldInfo info) {
        if (info.Name.empty()) throw std::invalid_argument("name");
        if (_entry.FindField(info.Name))
            throw std::logic_error("Field \"" + info.Name + "\" is registered twice on " + _entry.FullName());
        _entry._fields.push_back(std::move(info));
    }

    TypeRegistry& _registry;
    TypeEntry& _entry;
};

// Component and config types by name, with their fields, plus enums and transform kinds.
//
// Registration is explicit: each library offers a function (e.g. RegisterGameTypes(
// TypeRegistry&)) that start-up calls on TypeRegistry::Global(). Self-registering statics are
// avoided on purpose: static libraries drop objects nobody references, and their order of
// construction across files is not defined.
class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    static TypeRegistry& Global();

    // Registers T under its dotted full name ("QuizBrawl.Gui.LobbyScreen").
    // A component type derives from Component; any other (default-constructible, copyable)
    // type is a config type. When T has a public `static void Describe(TypeBuilder<T>&)` it
    // is called to declare the fields; the returned builder can add more.
    template <class T>
    TypeBuilder<T> Register(std::string fullName) {
        TypeEntry& entry = AddEntry(std::move(fullName), typeid(T));
        entry._thrower = &ThrowPointer<T>;
        entry._catches = &CatchesAs<T>;
        if constexpr (std::is_base_of_v<Component, T>) {
            static_assert(std::is_default_constructible_v<T>,
                          "registered components need a default constructor");
            entry._componentInfo = &TypeInfoOf<T>();
            entry._factory = [] { return std::unique_ptr<Component>(new T()); };
            entry._fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        } else {
            static_assert(std::is_default_constructible_v<T> && std::is_copy_constructible_v<T>,
                          "config types need a default constructor and a copy constructor");
            entry._createObject = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        }
        TypeBuilder<T> builder(*this, entry);
        if constexpr (requires(TypeBuilder<T> & b) { T::Describe(b); }) T::Describe(builder);
        return builder;
    }

    // Registers an enum with the names its values are written as.
    template <class E>
    void RegisterEnum(std::string name, std::initializer_list<std::pair<std::string, E>> values) {
        static_assert(std::is_enum_v<E>);
        EnumInfo info;
        info.Name = std::move(name);
        for (const auto& [valueName, value] : values)
            info.Values.emplace_back(valueName, static_cast<long long>(value));
        AddEnum(typeid(E), std::move(info));
    }

    void RegisterTransformKind(TransformKind kind);

    // Registration functions are called by the executable, the asset checker and tests alike,
    // so each registers through RegisterOnce: the first call registers and, for a type, hands
    // back the builder to describe it; later calls do nothing and give no builder.
    //   if (auto t = registry.RegisterOnce<Canvas>("Engine.UI.Canvas")) t->Property(...);
    template <class T>
    std::optional<TypeBuilder<T>> RegisterOnce(std::string fullName) {
        static_assert(!std::is_enum_v<T>, "enums register with their value names");
        if (Find<T>()) return std::nullopt;
        return Register<T>(std::move(fullName));
    }
    template <class E>
    void RegisterOnce(std::string name, std::initializer_list<std::pair<std::string, E>> values) {
        if (!FindEnum(typeid(E))) RegisterEnum<E>(std::move(name), values);
    }
    void RegisterOnce(TransformKind kind) {
        if (!FindTransformKind(kind.Key)) RegisterTransformKind(std::move(kind));
    }

    // By full name, else by short name when only one type has it. `problem` (if given) says
    // why nothing was found.
    const TypeEntry* Find(std::string_view name, std::string* problem = nullptr) const;
    const TypeEntry* Find(std::type_index type) const;
    template <class T>
    const TypeEntry* Find() const {
        return Find(typeid(T));
    }
    const EnumInfo* FindEnum(std::type_index type) const;
    const TransformKind* FindTransformKind(std::string_view key) const;
    const std::deque<TransformKind>& TransformKinds() const { return _transformKinds; }
    std::vector<const TypeEntry*> Entries() const;

private:
    template <class>
    friend class TypeBuilder;

    TypeEntry& AddEntry(std::string fullName, std::type_index type);
    void AddEnum(std::type_index type, EnumInfo info);
    void SetShortName(TypeEntry& entry, std::string name);

    std::vector<std::unique_ptr<TypeEntry>> _entries;
    std::map<std::string, TypeEntry*, std::less<>> _byName;
    std::map<std::string, std::vector<TypeEntry*>, std::less<>> _byShortName;
    std::unordered_map<std::type_index, TypeEntry*> _byType;
    std::unordered_map<std::type_index, EnumInfo> _enums;
    std::deque<TransformKind> _transformKinds;
};

template <class T>
template <class Base>
TypeBuilder<T>& TypeBuilder<T>::Inherit() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
    const TypeEntry* base = _registry.template Find<Base>();
    if (!base)
        throw std::logic_error("Register " + TypeNameOf<Base>() + " before " + _entry.FullName() +
                               ", which inherits its fields");
    auto up = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    auto upConst = [](const void* p) -> const void* {
        return static_cast<const Base*>(static_cast<const T*>(p));
    };
    for (const FieldInfo& field : base->Fields()) {
        FieldInfo info = field;
        info.Apply = [f = field.Apply, up](void* o, const std::any& v, const ApplyContext& c) {
            f(up(o), v, c);
        };
        info.Copy = [f = field.Copy, up, upConst](const void* a, void* b, const ObjectMap& m) {
            f(upConst(a), up(b), m);
        };
        info.Equal = [f = field.Equal, upConst](const void* a, const void* b, const ObjectMap* m) {
            return f(upConst(a), upConst(b), m);
        };
        AddField(std::move(info));
    }
    for (const auto& prepare : base->_prepare)
        _entry._prepare.push_back(prepare);
    return *this;
}

template <class T>
TypeBuilder<T>& TypeBuilder<T>::ShortName(std::string name) {
    _registry.SetShortName(_entry, std::move(name));
    return *this;
}

} // namespace Engine
