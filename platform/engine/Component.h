#pragma once
// Base of every component. The player calls, in this order: Bind (the template's fields,
// when made from a template), Awake (at creation, active or not), Start (before the first
// frame in which its object is active), Update (every frame while active), OnDestroy.
// Exceptions that escape a hook are logged as console errors, never passed on.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform::engine {

class GameObject;
class TemplateFields;
class CloneMap;

class Component : public Object {
public:
    using MessageHandler = std::function<void(const std::string&)>;

    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    // The registered type name, or the C++ type name when the type is not registered.
    std::string TypeName() const;

    virtual void Bind(const TemplateFields& fields) {}
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // Called on the fresh copy when an object is cloned: copy what the clone should keep;
    // references into the cloned tree are mapped through `map`.
    virtual void CopyFrom(const Component& original, const CloneMap& map) {}

    RoutineHandle StartCoroutine(Routine routine);
    void StopAllCoroutines();

    bool AnswersMessage(std::string_view method) const;
    // Runs this component's handler of `method`; false when it has none.
    bool ReceiveMessage(std::string_view method, const std::string& value);

    bool started() const { return _started; }

protected:
    // Register in the constructor, so that clones made by the registry answer too.
    void RegisterMessage(std::string method, MessageHandler handler);

private:
    friend class GameObject;
    friend class SceneLoop;
    friend class ObjectBuilder;
    GameObject* _gameObject = nullptr;
    bool _started = false;
    std::vector<std::pair<std::string, MessageHandler>> _messages;
};

}  // namespace platform::engine
