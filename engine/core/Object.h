#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace Engine {

// Shared by an object and every weak handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of scene objects and components: a name, an identity, and a life token.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    std::uint64_t InstanceId() const { return _id; }
    bool IsAlive() const { return _token->alive; }
    const std::shared_ptr<LifeToken>& Token() const { return _token; }

protected:
    Object();
    void MarkDead() { _token->alive = false; }

private:
    std::uint64_t _id;
    std::shared_ptr<LifeToken> _token;
};

// A weak handle: tests false, and yields nullptr, once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _ptr(target), _token(target ? target->Token() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (_token && _token->alive) ? _ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        if (T* p = Get()) return p;
        throw std::logic_error("The object behind this reference has been destroyed or was never set");
    }
    T& operator*() const { return *operator->(); }

    // Identity of the target, valid even after destruction (for map keys and comparisons).
    const T* Address() const { return _ptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<LifeToken> _token;
};

} // namespace Engine
