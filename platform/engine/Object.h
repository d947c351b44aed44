#pragma once
// Base of scene objects and components. Each carries a token that weak references watch:
// once the object is destroyed every Ref to it reads null, although its memory is only
// released at the end of the frame (so raw pointers held within the frame stay valid).
#include <memory>

namespace platform::engine {

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    bool IsDestroyed() const { return !_alive; }
    std::weak_ptr<const void> AliveToken() const { return _alive; }

protected:
    void MarkDestroyed() { _alive.reset(); }

private:
    std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

// A weak reference to a scene object or a component: null once it has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : _object(object) {  // NOLINT: implicit on purpose, like a pointer
        if (object) _token = object->AliveToken();
    }

    T* Get() const { return _token.expired() ? nullptr : _object; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

private:
    T* _object = nullptr;
    std::weak_ptr<const void> _token;
};

}  // namespace platform::engine
