#include "platform/engine/Template.h"

#include <cmath>
#include <limits>

#include "platform/console/Console.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/ObjectReader.h"

using platform::console::Console;

namespace platform::engine {
namespace {

using platform::json::MemberFault;
using platform::json::Need;
using platform::json::ObjectReader;
using platform::json::RecordValue;

bool Names(const RecordValue& object, std::string_view name) {
    for (std::size_t i = 0; i < object.Size(); ++i)
        if (object.MemberName(i) == name) return true;
    return false;
}

// Every member of a template is Checked: it may be missing, but a wrong one refuses the
// template, as does a member that the format does not know.
class Parser {
public:
    explicit Parser(const std::string& origin) : _origin(origin) {}

    TemplateNode Node(const RecordValue& value, const std::string& where, int depth) {
        if (depth > Template::kMaxDepth) Fail(where, "nested deeper than " + std::to_string(Template::kMaxDepth));
        if (!value.IsObject()) Fail(where, "an object must be a JSON object");
        TemplateNode node;
        auto members = Members(value, where);
        if (auto name = members.Text("name", Need::Checked)) node.name = *name;
        if (auto active = members.Bool("active", Need::Checked)) node.active = *active;
        if (auto size = members.Array("size", Need::Checked)) {
            if (size->Size() != 2 || !size->Element(0).AsNumber() || !size->Element(1).AsNumber())
                Fail(where + ".size", "must be [width, height]");
            node.size = {static_cast<float>(*size->Element(0).AsNumber()),
                         static_cast<float>(*size->Element(1).AsNumber())};
        }
        if (auto components = members.Array("components", Need::Checked))
            for (std::size_t i = 0; i < components->Size(); ++i)
                node.components.push_back(
                    ComponentOf(components->Element(i), where + ".components[" + std::to_string(i) + "]"));
        if (auto children = members.Array("children", Need::Checked))
            for (std::size_t i = 0; i < children->Size(); ++i)
                node.children.push_back(
                    Node(children->Element(i), where + ".children[" + std::to_string(i) + "]", depth + 1));
        RefuseUnknown(members, where);
        return node;
    }

private:
    ObjectReader Members(const RecordValue& object, const std::string& where) {
        return ObjectReader(object, [this, where](const MemberFault& fault) {
            const std::string at = where + "." + fault.member;
            if (fault.kind == MemberFault::Kind::Repeated) Fail(at, "is named twice");
            if (fault.member == "size") Fail(at, "must be [width, height]");
            if (fault.expected == "a boolean") Fail(at, "must be true or false");
            if (fault.expected == "an array") Fail(at, "must be an array");
            if (fault.expected == "an object") Fail(at, "must be an object");
            Fail(at, "must be a text");
        });
    }

    void RefuseUnknown(const ObjectReader& members, const std::string& where) {
        const auto unknown = members.Unread();
        if (!unknown.empty()) Fail(where, "unknown member \"" + unknown.front() + "\"");
    }

    TemplateComponent ComponentOf(const RecordValue& value, const std::string& where) {
        if (!value.IsObject()) Fail(where, "a component must be a JSON object");
        TemplateComponent component;
        auto members = Members(value, where);
        if (auto type = members.Text("type", Need::Checked)) component.type = *type;
        if (auto fields = members.Object("fields", Need::Checked)) {
            // The fields are the component's own names: a field set to nothing is left out,
            // and one named twice takes its last value.
            for (std::size_t i = 0; i < fields->Size(); ++i) {
                const std::string name(fields->MemberName(i));
                const RecordValue field = fields->MemberValue(i);
                if (field.IsNull()) continue;
                component.fields.insert_or_assign(name, Field(field, where + ".fields." + name));
            }
        }
        RefuseUnknown(members, where);
        if (component.type.empty()) Fail(where, "a component needs a \"type\"");
        return component;
    }

    TemplateValue Field(const RecordValue& value, const std::string& where) {
        if (auto text = value.AsString()) return std::string(*text);
        if (auto flag = value.AsBool()) return *flag;
        if (auto number = value.AsNumber()) return *number;
        if (value.IsObject()) {
            auto members = Members(value, where);
            const bool type = Names(value, "type");
            if (Names(value, "object") && value.Size() == 1)
                return ObjectBinding{*members.Text("object", Need::Required)};
            if (Names(value, "component") && value.Size() == (type ? 2u : 1u))
                return ComponentBinding{*members.Text("component", Need::Required),
                                        type ? *members.Text("type", Need::Required) : ""};
        }
        Fail(where, "must be a text, a number, true/false, {\"object\": path} or {\"component\": path}");
    }

    [[noreturn]] void Fail(const std::string& where, const std::string& what) {
        throw FormatException(_origin + ": " + where + ": " + what);
    }

    const std::string& _origin;
};

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string_view json, std::string origin) {
    platform::json::TextError error;
    auto parsed = platform::json::ParsedText::Parse(json, error);
    if (!parsed)
        throw FormatException(origin + ": not valid JSON at offset " + std::to_string(error.offset) + ": " +
                              error.reason);
    Parser parser(origin);
    auto root = parser.Node(parsed->Root(), "root", 1);
    return std::make_shared<const Template>(std::move(root), std::move(origin));
}

const TemplateValue* TemplateFields::Find(std::string_view name) const {
    auto it = _fields->find(name);
    return it == _fields->end() ? nullptr : &it->second;
}

bool TemplateFields::Has(std::string_view name) const { return Find(name) != nullptr; }

std::vector<std::string> TemplateFields::Names() const {
    std::vector<std::string> names;
    for (auto& [name, value] : *_fields) names.push_back(name);
    return names;
}

void TemplateFields::WarnKind(std::string_view name, const char* wanted) const {
    Console::LogWarning("Template field \"" + std::string(name) + "\"" + (_context.empty() ? "" : " of " + _context) +
                        " is not " + wanted);
}

std::optional<std::string> TemplateFields::Text(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return std::nullopt;
    if (auto* s = std::get_if<std::string>(v)) return *s;
    WarnKind(name, "a text");
    return std::nullopt;
}

std::optional<double> TemplateFields::Number(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return std::nullopt;
    if (auto* d = std::get_if<double>(v)) return *d;
    WarnKind(name, "a number");
    return std::nullopt;
}

std::optional<std::int64_t> TemplateFields::Integer(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return std::nullopt;
    if (auto* d = std::get_if<double>(v)) {
        // 2^63 is exactly representable; anything at or beyond it does not fit.
        if (std::trunc(*d) == *d && *d >= -9223372036854775808.0 && *d < 9223372036854775808.0)
            return static_cast<std::int64_t>(*d);
    }
    WarnKind(name, "an integer");
    return std::nullopt;
}

std::optional<bool> TemplateFields::Bool(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return std::nullopt;
    if (auto* b = std::get_if<bool>(v)) return *b;
    WarnKind(name, "true or false");
    return std::nullopt;
}

GameObject* TemplateFields::Object(std::string_view name) const {
    auto* v = Find(name);
    if (!v) return nullptr;
    auto* binding = std::get_if<ObjectBinding>(v);
    if (!binding) {
        WarnKind(name, "an object binding");
        return nullptr;
    }
    if (!_root) return nullptr;
    auto* found = _root->Find(binding->path);
    if (!found)
        Console::LogWarning("Template field \"" + std::string(name) + "\"" + (_context.empty() ? "" : " of " + _context) +
                            ": no object at \"" + binding->path + "\"");
    return found;
}

::platform::engine::Component* TemplateFields::FindComponent(std::string_view name,
                                                             bool (*matches)(::platform::engine::Component*)) const {
    auto* v = Find(name);
    if (!v) return nullptr;
    auto* binding = std::get_if<ComponentBinding>(v);
    if (!binding) {
        WarnKind(name, "a component binding");
        return nullptr;
    }
    auto* object = _root ? _root->Find(binding->path) : nullptr;
    ::platform::engine::Component* found = nullptr;
    if (object) {
        if (!binding->type.empty()) {
            found = object->GetComponent(binding->type);
            if (found && !matches(found)) found = nullptr;
        } else {
            for (auto* c : object->components())
                if (matches(c)) {
                    found = c;
                    break;
                }
        }
    }
    if (!found)
        Console::LogWarning("Template field \"" + std::string(name) + "\"" + (_context.empty() ? "" : " of " + _context) +
                            ": no matching component at \"" + binding->path + "\"");
    return found;
}

}  // namespace platform::engine
