#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"

#include <algorithm>
#include <unordered_map>

#include "Plugins/ProtocolTools/VantrelLib/FieldExamples.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/MemberType.h"
#include "Plugins/ProtocolTools/VantrelLib/SampleSummary.h"
#include "Plugins/ProtocolTools/VantrelLib/SourceNames.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/Unicode.h"

namespace Quorvel::JsonClassGenerator {

using platform::json::JsonTokenType;
using platform::json::JsonValue;

JsonClassGenerator::JsonClassGenerator() = default;
JsonClassGenerator::~JsonClassGenerator() = default;

const std::vector<std::string>& JsonClassGenerator::FileHeader() {
    static const std::vector<std::string> header{"Generator by Ledgerfold"};
    return header;
}

ClassNameRegistry& JsonClassGenerator::Names() {
    static ClassNameRegistry names;
    return names;
}

void JsonClassGenerator::Init() { Names().Clear(); }

std::string JsonClassGenerator::ToTitleCase(std::string_view str) {
    std::u16string out;
    bool startOfWord = true;
    for (char16_t c : platform::text::ToUtf16(str)) {
        if (!platform::text::IsLetterOrDigit(c)) {
            startOfWord = true;
            continue;
        }
        out.push_back(startOfWord ? platform::text::ToUpper(c) : c);
        startOfWord = false;
    }
    return platform::text::ToUtf8(out);
}

std::string JsonClassGenerator::CreateUniqueClassName(const std::string& className, std::string_view name) {
    ClassNameRegistry& names = Names();
    // A class named like a type the generated code uses would hide that type: it counts as taken.
    const auto taken = [&](const std::string& c) { return names.IsTaken(c) || IsReservedClassName(*this, c); };
    const std::string title = ToTitleCase(name);
    std::string candidate = WithIdentifierStart(title);
    if (taken(candidate)) {
        candidate = WithIdentifierStart(className + "_" + title);
        // Both taken: the fallback with the smallest number from 2 that is free.
        if (taken(candidate)) {
            const std::string fallback = candidate;
            for (int n = 2;; ++n) {
                candidate = fallback + std::to_string(n);
                if (!taken(candidate)) break;
            }
        }
    }
    names.Add(candidate);
    return candidate;
}

std::string JsonClassGenerator::CreateUniqueClassNameFromPlural(const std::string& className, std::string_view plural) {
    const std::string singular = _singularizer.Singularize(ToTitleCase(plural));
    return CreateUniqueClassName(className, singular);
}

namespace {

struct Member {
    std::string_view key;
    MemberType type;
    // Every value in sample order (a sample holds a key once); after the read, the examples.
    // Its objects and arrays are the samples of the classes beneath, without looking the key
    // up again in every sample.
    FieldExamples examples;
};

bool SameKey(std::string_view a, std::string_view b) {
    // The reader keeps one copy of a repeated name, so equal keys mostly share their text.
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
}

void PrefetchProperties(const JsonValue& sample) {
    const std::span<const platform::json::JsonProperty> properties = sample.Properties();
    const char* p = reinterpret_cast<const char*>(properties.data());
    const size_t bytes = std::min<size_t>(properties.size_bytes(), 1024);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at);
}

// The texts that hashing the sample's values will read; its members are in cache by now.
void PrefetchTexts(const JsonValue& sample) {
    for (const platform::json::JsonProperty& property : sample.Properties())
        if (const std::string_view text = property.value.Text(); !text.empty()) __builtin_prefetch(text.data());
}

[[noreturn]] void ThrowArrayOfNonObjects() {
    throw platform::NotSupportedException("Arrays of non-objects are not supported yet.");
}

}  // namespace

void JsonClassGenerator::GenerateClass(const std::vector<const JsonValue*>& examples, const JsonTypePtr& type) {
    std::vector<Member> members;
    std::unordered_map<std::string_view, size_t> index;

    bool firstSample = true;
    for (size_t s = 0; s < examples.size(); ++s) {
        const JsonValue* sample = examples[s];
        // The samples lie apart in the document: ask early for the members of the ones ahead.
        if (s + 16 < examples.size()) __builtin_prefetch(examples[s + 16]);
        if (s + 8 < examples.size()) PrefetchProperties(*examples[s + 8]);
        if (s + 4 < examples.size()) PrefetchTexts(*examples[s + 4]);
        // Samples of one class mostly list their keys in the same order: try the member after
        // the last one matched before asking the index.
        size_t expected = 0;
        for (const platform::json::JsonProperty& property : sample->Properties()) {
            const JsonValue& value = property.value;
            size_t at;
            if (expected < members.size() && SameKey(members[expected].key, property.name)) {
                at = expected;
            } else if (auto it = index.find(property.name); it != index.end()) {
                at = it->second;
            } else {
                at = members.size();
            }
            if (at < members.size()) {
                members[at].type.Merge(value);
            } else {
                members.push_back(Member{property.name, {}, {}});
                members.back().type.Start(*this, JsonType::Create(*this, value), firstSample);
                index.emplace(property.name, at);
            }
            members[at].examples.Add(value);
            expected = at + 1;
        }
        firstSample = false;
    }

    FieldExamples::Scratch scratch;
    for (Member& member : members) member.examples.Finish(scratch);
    FieldExamples::Scratch().swap(scratch);

    const std::string className = type->AssignedName().value_or(std::string());
    std::vector<MemberKey> keys;
    keys.reserve(members.size());
    for (const Member& member : members) keys.push_back({member.key, member.type.Type()->MustCache()});
    std::vector<std::string> memberNames = MemberNames(*this, className, keys);

    if (_useNestedClasses)
        for (size_t i = 0; i < members.size(); ++i) ClaimMemberKey(members[i].key, memberNames[i]);

    for (Member& member : members) {
        const JsonTypePtr& t = member.type.Type();
        if (t->Type() == JsonTypeEnum::Object) {
            std::vector<const JsonValue*> objects;
            for (const JsonValue* value : member.examples.Values())
                if (value->Type() == JsonTokenType::Object) objects.push_back(value);
            t->AssignName(CreateUniqueClassName(className, member.key));
            GenerateClass(objects, t);
        } else if (t->InternalType() && t->InternalType()->Type() == JsonTypeEnum::Object) {
            std::vector<const JsonValue*> items;
            for (const JsonValue* value : member.examples.Values()) {
                if (value->Type() != JsonTokenType::Array) continue;
                for (const JsonValue& item : value->Items()) {
                    if (item.Type() != JsonTokenType::Object) ThrowArrayOfNonObjects();
                    items.push_back(&item);
                }
            }
            t->InternalType()->AssignName(CreateUniqueClassNameFromPlural(className, member.key));
            GenerateClass(items, t->InternalType());
        }
    }

    std::vector<FieldInfo> fields;
    fields.reserve(members.size());
    for (size_t i = 0; i < members.size(); ++i)
        fields.emplace_back(*this, std::string(members[i].key), std::move(memberNames[i]), members[i].type.Type(),
                            members[i].examples.Take());
    AppendClass(type, std::move(fields));
}

void JsonClassGenerator::GenerateClass(const ClassSamples& samples, const JsonTypePtr& type) {
    static const ClassSamples none;
    const std::string className = type->AssignedName().value_or(std::string());
    std::vector<MemberKey> keys;
    keys.reserve(samples.members.size());
    for (const auto& member : samples.members) keys.push_back({member->key, member->type.Type()->MustCache()});
    std::vector<std::string> memberNames = MemberNames(*this, className, keys);

    if (_useNestedClasses)
        for (size_t i = 0; i < samples.members.size(); ++i) ClaimMemberKey(samples.members[i]->key, memberNames[i]);

    for (const auto& member : samples.members) {
        const JsonTypePtr& t = member->type.Type();
        if (t->Type() == JsonTypeEnum::Object) {
            t->AssignName(CreateUniqueClassName(className, member->key));
            GenerateClass(member->objects ? *member->objects : none, t);
        } else if (t->InternalType() && t->InternalType()->Type() == JsonTypeEnum::Object) {
            if (member->nonObjectItem) ThrowArrayOfNonObjects();
            t->InternalType()->AssignName(CreateUniqueClassNameFromPlural(className, member->key));
            GenerateClass(member->items ? *member->items : none, t->InternalType());
        }
    }

    std::vector<FieldInfo> fields;
    fields.reserve(samples.members.size());
    for (size_t i = 0; i < samples.members.size(); ++i)
        fields.emplace_back(*this, std::string(samples.members[i]->key), std::move(memberNames[i]),
                            samples.members[i]->type.Type(), _summary->Examples(*samples.members[i]));
    AppendClass(type, std::move(fields));
}

void JsonClassGenerator::ClaimMemberKey(std::string_view key, const std::string& memberName) {
    Names().Add(platform::text::ToLower(key));
    // A member named otherwise than its key (Pascal casing, a mended name): a nested class of
    // that name would clash with it inside the wrapper.
    if (_usePascalCase || memberName != key) Names().Add(platform::text::ToLower(memberName));
}

void JsonClassGenerator::AppendClass(const JsonTypePtr& type, std::vector<FieldInfo> fields) {
    type->SetFields(std::move(fields));
    if (!_types) _types.emplace();
    _types->push_back(type);
}

}  // namespace Quorvel::JsonClassGenerator
