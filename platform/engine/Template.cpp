#include "platform/engine/Template.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <limits>

#include "platform/engine/Console.h"
#include "platform/errors/Exceptions.h"

namespace platform::engine {
namespace {

using rapidjson::Value;

class Parser {
public:
    explicit Parser(const std::string& origin) : _origin(origin) {}

    TemplateNode Node(const Value& value, const std::string& where, int depth) {
        if (depth > Template::kMaxDepth) Fail(where, "nested deeper than " + std::to_string(Template::kMaxDepth));
        if (!value.IsObject()) Fail(where, "an object must be a JSON object");
        TemplateNode node;
        for (auto& m : value.GetObject()) {
            std::string key(m.name.GetString(), m.name.GetStringLength());
            if (key == "name") {
                node.name = Text(m.value, where + ".name");
            } else if (key == "active") {
                if (!m.value.IsBool()) Fail(where + ".active", "must be true or false");
                node.active = m.value.GetBool();
            } else if (key == "size") {
                if (!m.value.IsArray() || m.value.Size() != 2 || !m.value[0].IsNumber() || !m.value[1].IsNumber())
                    Fail(where + ".size", "must be [width, height]");
                node.size = {static_cast<float>(m.value[0].GetDouble()), static_cast<float>(m.value[1].GetDouble())};
            } else if (key == "components") {
                if (!m.value.IsArray()) Fail(where + ".components", "must be an array");
                for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i)
                    node.components.push_back(ComponentOf(m.value[i], where + ".components[" + std::to_string(i) + "]"));
            } else if (key == "children") {
                if (!m.value.IsArray()) Fail(where + ".children", "must be an array");
                for (rapidjson::SizeType i = 0; i < m.value.Size(); ++i)
                    node.children.push_back(Node(m.value[i], where + ".children[" + std::to_string(i) + "]", depth + 1));
            } else {
                Fail(where, "unknown member \"" + key + "\"");
            }
        }
        return node;
    }

private:
    TemplateComponent ComponentOf(const Value& value, const std::string& where) {
        if (!value.IsObject()) Fail(where, "a component must be a JSON object");
        TemplateComponent component;
        for (auto& m : value.GetObject()) {
            std::string key(m.name.GetString(), m.name.GetStringLength());
            if (key == "type") {
                component.type = Text(m.value, where + ".type");
            } else if (key == "fields") {
                if (!m.value.IsObject()) Fail(where + ".fields", "must be an object");
                for (auto& f : m.value.GetObject()) {
                    std::string name(f.name.GetString(), f.name.GetStringLength());
                    if (f.value.IsNull()) continue;  // a field set to nothing
                    component.fields.insert_or_assign(name, Field(f.value, where + ".fields." + name));
                }
            } else {
                Fail(where, "unknown member \"" + key + "\"");
            }
        }
        if (component.type.empty()) Fail(where, "a component needs a \"type\"");
        return component;
    }

    TemplateValue Field(const Value& value, const std::string& where) {
        if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
        if (value.IsBool()) return value.GetBool();
        if (value.IsNumber()) return value.GetDouble();
        if (value.IsObject()) {
            auto object = value.FindMember("object");
            auto component = value.FindMember("component");
            auto type = value.FindMember("type");
            if (object != value.MemberEnd() && value.MemberCount() == 1)
                return ObjectBinding{Text(object->value, where + ".object")};
            if (component != value.MemberEnd() &&
                value.MemberCount() == (type != value.MemberEnd() ? 2u : 1u))
                return ComponentBinding{Text(component->value, where + ".component"),
                                        type != value.MemberEnd() ? Text(type->value, where + ".type") : ""};
        }
        Fail(where, "must be a text, a number, true/false, {\"object\": path} or {\"component\": path}");
    }

    std::string Text(const Value& value, const std::string& where) {
        if (!value.IsString()) Fail(where, "must be a text");
        return std::string(value.GetString(), value.GetStringLength());
    }

    [[noreturn]] void Fail(const std::string& where, const std::string& what) {
        throw FormatException(_origin + ": " + where + ": " + what);
    }

    const std::string& _origin;
};

}  // namespace

std::shared_ptr<const Template> Template::Parse(std::string_view json, std::string origin) {
    rapidjson::Document doc;
    // Iterative: a template can come from the CDN, and the recursive reader lets its nesting
    // run the stack out before the tree's own depth limit is ever checked.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError())
        throw FormatException(origin + ": not valid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
                              rapidjson::GetParseError_En(doc.GetParseError()));
    Parser parser(origin);
    auto root = parser.Node(doc, "root", 1);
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

::platform::engine::Component* TemplateFields::FindComponent(
    std::string_view name, bool (*matches)(::platform::engine::Component*)) const {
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
