#include "Plugins/ProtocolTools/VantrelLib/SampleSummary.h"

#include <new>

#include "platform/errors/Exceptions.h"
#include "platform/json/JsonEvents.h"

namespace Quorvel::JsonClassGenerator {

using platform::json::JsonTokenType;
using platform::json::JsonValue;

MemberSamples* ClassSamples::Find(std::string_view key) {
    const auto it = _index.find(key);
    return it == _index.end() ? nullptr : members[it->second].get();
}

MemberSamples& ClassSamples::Add(std::string_view key) {
    const auto position = static_cast<uint32_t>(members.size());
    members.push_back(std::make_unique<MemberSamples>(key));
    members.back()->position = position;
    _index.emplace(key, position);
    return *members.back();
}

std::shared_ptr<const FieldInfo::ExampleList> SampleSummary::Examples(const MemberSamples& member) const {
    auto list = std::make_shared<FieldInfo::ExampleList>();
    list->reserve(member.examples.size() + member.hasNull);
    if (member.hasNull) list->push_back(nullptr);
    for (const MemberSamples::Example& example : member.examples)
        list->push_back(example.scalar ? example.scalar : &_containers->Root().Items()[example.container]);
    return list;
}

namespace {
// Member names are short: a loop over their bytes beats a call of memcmp.
bool SameKey(const std::string& key, std::string_view name) {
    if (key.size() != name.size()) return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (key[i] != name[i]) return false;
    return true;
}
}  // namespace

// The handler of the reader's events. A frame stands for each open object or array.
class SampleSummaryReader {
public:
    SampleSummaryReader(const IJsonClassGeneratorConfig& generator, SampleSummary& summary)
        : _generator(generator), _summary(summary), _examples(generator.ExamplesInDocumentation()) {}

    bool Value(const JsonValue& value) {
        if (_frames.empty()) return false;  // a scalar root
        Frame& top = _frames.back();
        if (top.array) return Item(top, value);
        if (top.samples) return Member(top, value, [&](MemberSamples& member) { Example(member, value); });
        return true;
    }

    bool Key(std::string_view name) {
        Frame& top = _frames.back();
        ClassSamples* samples = top.samples;
        if (!samples) return true;
        // Samples of one class mostly list their keys in the same order: try the member after
        // the last one matched before asking the index.
        MemberSamples* member = nullptr;
        if (top.expected < samples->members.size() && SameKey(samples->members[top.expected]->key, name))
            member = samples->members[top.expected].get();
        else if (!(member = samples->Find(name)))
            member = &samples->Add(name);
        // A repeated name replaces the earlier value in its place: the tree reader settles that.
        if (member->lastObject == top.serial) return false;
        member->lastObject = top.serial;
        top.member = member;
        top.expected = member->position + 1;
        return true;
    }

    bool StartObject(size_t at) {
        ClassSamples* samples = nullptr;
        if (_frames.empty()) {
            samples = &_summary._root;
        } else if (Frame& parent = _frames.back(); parent.array) {
            if (parent.root)
                samples = &_summary._root;
            else if (parent.member)
                samples = Beneath(parent.member->items);
        } else if (parent.samples) {
            samples = Beneath(parent.member->objects);
        }
        if (samples) ++samples->samples;
        Push(Frame{false, samples, at, ++_serial});
        return true;
    }

    bool EndObject(size_t end) {
        const Frame frame = Pop();
        if (frame.samples) frame.samples->first = false;
        if (_frames.empty()) return true;
        static const JsonValue object = JsonValue::Object(nullptr, 0);
        Frame& parent = _frames.back();
        if (parent.array) return Item(parent, object);
        if (parent.samples) return Member(parent, object, [&](MemberSamples& member) { Container(member, frame, end); });
        return true;
    }

    bool StartArray(size_t at) {
        Frame frame{true, nullptr, at, 0};
        if (_frames.empty()) {
            frame.root = true;
        } else if (Frame& parent = _frames.back(); parent.array) {
            if (parent.root) return false;  // a sample that is no object
        } else if (parent.samples) {
            frame.member = parent.member;  // its items are the samples of the member's item class
        }
        Push(std::move(frame));
        return true;
    }

    bool EndArray(size_t end) {
        const Frame frame = Pop();
        if (frame.root) return _summary._root.samples > 0;
        Frame& parent = _frames.back();
        try {
            if (parent.array) {
                parent.items->Add(JsonType::Create(_generator, *frame.items));
                if (parent.member) parent.member->nonObjectItem = true;
                return true;
            }
            if (!parent.samples) return true;
            MemberSamples& member = *parent.member;
            if (!member.type.Started())
                member.type.Start(_generator, JsonType::Create(_generator, *frame.items), parent.samples->first);
            else
                member.type.Merge(*frame.items);
            Container(member, frame, end);
            return true;
        } catch (const platform::Exception&) {
            return false;
        }
    }

private:
    struct Frame {
        Frame(bool isArray, ClassSamples* of, size_t start, uint64_t number)
            : array(isArray), samples(of), at(start), serial(number) {}

        bool array;
        // An object: the class it is a sample of; none inside arrays of arrays, where objects
        // give no class.
        ClassSamples* samples;
        size_t at;
        uint64_t serial;
        // An object: the member of the current key. An array: the member it is the value of,
        // when its items are samples of that member's item class.
        MemberSamples* member = nullptr;
        uint32_t expected = 0;
        bool root = false;
        std::optional<ArrayItemTypes> items;
    };

    void Push(Frame frame) {
        if (frame.array) frame.items.emplace(_generator);
        _frames.push_back(std::move(frame));
    }

    Frame Pop() {
        Frame frame = std::move(_frames.back());
        _frames.pop_back();
        return frame;
    }

    static ClassSamples* Beneath(std::unique_ptr<ClassSamples>& samples) {
        if (!samples) samples = std::make_unique<ClassSamples>();
        return samples.get();
    }

    // An item of the array `frame`: anything but an array.
    bool Item(Frame& frame, const JsonValue& value) {
        const bool object = value.Type() == JsonTokenType::Object;
        if (frame.root) return object;  // a sample that is no object
        if (frame.member && !object) frame.member->nonObjectItem = true;
        try {
            frame.items->Add(value);
        } catch (const platform::Exception&) {
            return false;
        }
        return true;
    }

    // The value of the current key of the sample `frame`: anything but an array.
    template <class AddExample>
    bool Member(Frame& frame, const JsonValue& value, AddExample addExample) {
        MemberSamples& member = *frame.member;
        try {
            if (!member.type.Started())
                member.type.Start(_generator, JsonType::Create(_generator, value), frame.samples->first);
            else
                member.type.Merge(value);
        } catch (const platform::Exception&) {
            return false;
        }
        addExample(member);
        return true;
    }

    void Example(MemberSamples& member, const JsonValue& value) {
        if (!_examples) return;
        if (value.IsNullLike()) {
            member.hasNull = true;
            return;
        }
        if (member.examples.size() >= MemberSamples::MaxExamples) return;
        for (const MemberSamples::Example& kept : member.examples)
            if (kept.scalar && kept.scalar->Equals(value)) return;
        member.examples.push_back({Keep(value), 0});
    }

    // An object or an array equals only itself: each is a new example.
    void Container(MemberSamples& member, const Frame& frame, size_t end) {
        if (!_examples || member.examples.size() >= MemberSamples::MaxExamples) return;
        member.examples.push_back({nullptr, static_cast<uint32_t>(_summary._containerTexts.size())});
        _summary._containerTexts.emplace_back(frame.at, end);
    }

    // A copy of a scalar, its text in the summary's arena.
    const JsonValue* Keep(const JsonValue& value) {
        JsonValue copy = value;
        if (const std::string_view text = value.Text(); !text.empty()) {
            const std::string_view kept = _summary._arena.CopyText(text.data(), text.size());
            switch (value.Type()) {
                case JsonTokenType::Float: copy = JsonValue::Float(kept); break;
                case JsonTokenType::String: copy = JsonValue::String(kept); break;
                case JsonTokenType::Date: copy = JsonValue::Date(kept); break;
                default: copy = JsonValue::BigInteger(kept); break;
            }
        }
        return new (_summary._arena.AllocateArray<JsonValue>(1)) JsonValue(copy);
    }

    const IJsonClassGeneratorConfig& _generator;
    SampleSummary& _summary;
    const bool _examples;
    std::vector<Frame> _frames;
    uint64_t _serial = 0;
};

std::unique_ptr<SampleSummary> SampleSummary::Read(const IJsonClassGeneratorConfig& generator, std::string_view text) {
    auto summary = std::make_unique<SampleSummary>();
    SampleSummaryReader reader(generator, *summary);
    if (!platform::json::ReadJsonEvents(text, reader)) return nullptr;
    if (!summary->_containerTexts.empty()) {
        // One small document of all object and array examples, in their own text.
        std::string examples = "[";
        for (const auto& [at, end] : summary->_containerTexts) {
            if (examples.size() > 1) examples += ',';
            examples.append(text.substr(at, end - at));
        }
        examples += ']';
        summary->_containers = platform::json::JsonDocument::Parse(examples);
    }
    return summary;
}

}  // namespace Quorvel::JsonClassGenerator
