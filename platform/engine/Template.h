#pragma once
// Object templates: an object tree with its components and their fields, stored as JSON
// (format in platform/engine/README.md). Built-in resources and templates inside asset
// packages share the format; Instantiate (Instantiate.h) makes live objects from one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/engine/GameObject.h"

namespace platform::engine {

// A reference to an object of the instance, by its path from the instance's root.
struct ObjectBinding {
    std::string path;
    bool operator==(const ObjectBinding&) const = default;
};
// A reference to a component of the object at `path`; `type` (optional) names its type.
struct ComponentBinding {
    std::string path;
    std::string type;
    bool operator==(const ComponentBinding&) const = default;
};

using TemplateValue = std::variant<std::string, double, bool, ObjectBinding, ComponentBinding>;
using TemplateFieldMap = std::map<std::string, TemplateValue, std::less<>>;

struct TemplateComponent {
    std::string type;
    TemplateFieldMap fields;
};

struct TemplateNode {
    std::string name;
    bool active = true;
    RectSize size;
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    static constexpr int kMaxDepth = 64;

    // Throws platform::FormatException with what is wrong and where, for text that is not a
    // template. `origin` names the text in messages (a resource path, a bundle asset).
    static std::shared_ptr<const Template> Parse(std::string_view json, std::string origin = "template");

    explicit Template(TemplateNode root, std::string origin) : _root(std::move(root)), _origin(std::move(origin)) {}
    const TemplateNode& root() const { return _root; }
    const std::string& name() const { return _root.name; }
    const std::string& origin() const { return _origin; }

private:
    TemplateNode _root;
    std::string _origin;
};

// The fields of one component of a template, seen from the instance being made: bindings
// resolve against the instance's root. A value of another kind than asked for reads as
// absent, with a console warning; a binding that resolves to nothing reads as null.
class TemplateFields {
public:
    TemplateFields(const TemplateFieldMap& fields, GameObject* root, std::string context = {})
        : _fields(&fields), _root(root), _context(std::move(context)) {}

    bool Has(std::string_view name) const;
    std::vector<std::string> Names() const;

    std::optional<std::string> Text(std::string_view name) const;
    std::optional<double> Number(std::string_view name) const;
    // A number with no fractional part that fits 64 bits.
    std::optional<std::int64_t> Integer(std::string_view name) const;
    std::optional<bool> Bool(std::string_view name) const;

    GameObject* Object(std::string_view name) const;
    // The bound component: with a type in the binding, the component of that type name;
    // otherwise the first component that is a T. Null when the binding is absent or unresolved.
    template <class T>
    T* Component(std::string_view name) const {
        return dynamic_cast<T*>(
            FindComponent(name, [](::platform::engine::Component* c) { return dynamic_cast<T*>(c) != nullptr; }));
    }

private:
    const TemplateValue* Find(std::string_view name) const;
    void WarnKind(std::string_view name, const char* wanted) const;
    ::platform::engine::Component* FindComponent(std::string_view name,
                                                 bool (*matches)(::platform::engine::Component*)) const;

    const TemplateFieldMap* _fields;
    GameObject* _root;
    std::string _context;
};

}  // namespace platform::engine
