// Generated TypeScript holds its own sample: each option set, written to files (one file, or one
// file per class) and to the text sink, over the corpus and the built samples, is checked by tsc
// --strict together with a file that assigns every sample record, written as a literal the way
// a reader gives it (dates as Date objects where the type says Date), to the root interface.
//
// The interfaces cannot hold every record: a JSON null fits only a member typed any (an optional
// member takes undefined, not null), and a key that a record lacks fits only an optional member
// (one of a nullable kind; a key some records lack may keep its required type). Such records are
// found by walking the record along the inferred types and are left out of the assignment; the
// rest must be accepted. A sample whose records all have every key and hold no null must have
// every record checked.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/JsonDocument.h"
#include "platform/text/TextSink.h"
#include "tests/support/LayoutSamples.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"
#include "tests/support/Tsc.h"

namespace Quorvel::JsonClassGenerator {
namespace {

namespace fs = std::filesystem;
using layoutmatrix::Sample;
using platform::json::JsonTokenType;
using platform::json::JsonValue;
using K = JsonTypeEnum;

enum class Layout { Sink, SingleFile, FilePerClass };
const char* LayoutName(Layout l) {
    return l == Layout::Sink ? "text sink" : l == Layout::SingleFile ? "single file" : "file per class";
}

// Namespaces: none, the root's, both, or the secondary alone (which names only a sub-folder).
struct OptionSet {
    bool nested = false, internal = false, nullable = false, examples = false;
    int namespaces = 0;
    Layout layout = Layout::Sink;

    bool HasNamespace() const { return namespaces == 1 || namespaces == 2; }
    bool HasSecondary() const { return namespaces >= 2; }
    // Interfaces that nothing exports share the global scope of the program.
    bool Global() const { return internal && namespaces == 0; }
    // The root interface is seen only inside its own block.
    bool RootInsideBlockOnly() const { return internal && namespaces == 1 && layout != Layout::FilePerClass; }

    std::string Describe() const {
        static const char* const kSpaces[] = {"no namespace", "namespace", "both namespaces", "secondary only"};
        return std::string(kSpaces[namespaces]) + (nested ? " nested" : "") + (internal ? " internal" : "") +
               (nullable ? " nullable" : "") + (examples ? " examples" : "") + ", " + LayoutName(layout);
    }
};

// Every combination for the built samples. Over the corpus the flags that change the types or
// how files meet (internal, nullable) go through every namespace choice and layout, and the
// flags that change names and comments take turns.
std::vector<OptionSet> OptionSets(bool full) {
    std::vector<OptionSet> sets;
    int turn = 0;
    for (int bits = 0; bits < 16; ++bits) {
        if (!full && (bits & 0xC)) continue;
        for (int namespaces = 0; namespaces < 4; ++namespaces)
            for (Layout layout : {Layout::Sink, Layout::SingleFile, Layout::FilePerClass}) {
                OptionSet s;
                s.internal = bits & 1;
                s.nullable = bits & 2;
                s.nested = full ? bits & 4 : turn % 2;
                s.examples = full ? bits & 8 : (turn / 3) % 2;
                s.namespaces = namespaces;
                s.layout = layout;
                ++turn;
                sets.push_back(s);
            }
    }
    return sets;
}

// --- the sample as a literal of the generated types ---

bool IsOptional(K kind) {
    return kind == K::NullableInteger || kind == K::NullableLong || kind == K::NullableFloat ||
           kind == K::NullableBoolean || kind == K::NullableDate || kind == K::NullableSomething;
}

// Written as any: nothing is checked beneath.
bool HoldsAnything(const JsonType& type) {
    return type.Type() == K::Anything || type.Type() == K::NullableSomething || type.Type() == K::NonConstrained ||
           (type.Type() == K::Object && !type.AssignedName());
}

std::string JsonString(std::string_view text) {
    std::string out;
    platform::json::WriteJsonString(out, text);
    return out;
}

// Appends `value` as a TypeScript expression of `type` to `out`, or sets `unfit` to the first
// place the generated type cannot hold.
void WriteLiteral(const JsonValue& value, const JsonType& type, const std::string& path, std::string& out,
                  std::string& unfit) {
    if (!unfit.empty()) return;
    if (HoldsAnything(type)) {
        out += value.ToJson();
        return;
    }
    if (value.IsNullLike()) {
        unfit = "null at " + path;
        return;
    }
    const bool text = value.Type() == JsonTokenType::String || value.Type() == JsonTokenType::Date;
    if ((type.Type() == K::Date || type.Type() == K::NullableDate) && value.Type() == JsonTokenType::Date) {
        out += "new Date(" + JsonString(value.Text()) + ")";
    } else if (text) {
        // A reader gives the text as written, also for a date-like text of a string member.
        out += JsonString(value.Text());
    } else if (type.Type() == K::Object && value.Type() == JsonTokenType::Object && type.Fields()) {
        out += "{";
        for (const FieldInfo& field : *type.Fields()) {
            const JsonValue* member = value.Property(field.JsonMemberName());
            if (!member) {
                if (!IsOptional(field.Type()->Type())) unfit = "no " + field.JsonMemberName() + " at " + path;
                continue;
            }
            if (out.back() != '{') out += ",";
            out += JsonString(field.JsonMemberName()) + ":";
            WriteLiteral(*member, *field.Type(), path + "." + field.JsonMemberName(), out, unfit);
        }
        out += "}";
    } else if (type.Type() == K::Array && value.Type() == JsonTokenType::Array && type.InternalType()) {
        out += "[";
        for (const JsonValue& item : value.Items()) {
            if (out.back() != '[') out += ",";
            WriteLiteral(item, *type.InternalType(), path + "[]", out, unfit);
        }
        out += "]";
    } else {
        out += value.ToJson();
    }
}

// The records of a sample: the root object, or every object of a root array.
std::vector<const JsonValue*> Records(const JsonValue& root) {
    std::vector<const JsonValue*> records;
    if (root.Type() == JsonTokenType::Object) records.push_back(&root);
    for (const JsonValue& item : root.Items()) records.push_back(&item);
    return records;
}

// Seen in the sample alone: every object at one place (the same keys from the root, array
// items taken together) has every key that any of them has, and no value is null.
void CollectObjects(const JsonValue& value, const std::string& path,
                    std::map<std::string, std::vector<const JsonValue*>>& objects, bool& hasNull) {
    if (value.IsNullLike()) hasNull = true;
    if (value.Type() == JsonTokenType::Object) {
        objects[path].push_back(&value);
        for (const auto& p : value.Properties())
            CollectObjects(p.value, path + "." + std::string(p.name), objects, hasNull);
    }
    for (const JsonValue& item : value.Items()) CollectObjects(item, path + "[]", objects, hasNull);
}

bool EveryRecordComplete(const JsonValue& root) {
    std::map<std::string, std::vector<const JsonValue*>> objects;
    bool hasNull = false;
    for (const JsonValue* record : Records(root)) CollectObjects(*record, "", objects, hasNull);
    if (hasNull) return false;
    for (const auto& [path, list] : objects) {
        std::set<std::string_view> keys;
        for (const JsonValue* o : list)
            for (const auto& p : o->Properties()) keys.insert(p.name);
        for (const JsonValue* o : list)
            if (o->Properties().size() != keys.size()) return false;
    }
    return true;
}

// --- one generator run and its check ---

struct Output {
    std::string label;
    std::vector<fs::path> files;        // the generated files and the check file
    std::set<std::string> globalNames;  // class names in the global scope, when nothing exports them
    size_t bytes = 0;
    size_t records = 0, assigned = 0;
    std::string firstUnfit;
    fs::path check;  // the file of the constants, when it is a file of its own
};

std::string ReadText(const fs::path& path) { return layoutmatrix::ReadAll(path); }
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::optional<Output> Generate(const Sample& sample, const JsonValue& root, const OptionSet& set, int id,
                               const fs::path& folder) {
    const std::string space = "Case" + std::to_string(id);
    // Interfaces of the global scope meet those of other outputs: each root is named apart.
    const std::string main = set.Global() ? "Root" + std::to_string(id) : "Root";
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    g.Example(sample.text);
    g.MainClass(main);
    g.CodeWriter(std::make_shared<CodeWriters::TypeScriptCodeWriter>());
    g.UseNestedClasses(set.nested);
    g.InternalVisibility(set.internal);
    g.AlwaysUseNullableValues(set.nullable);
    g.ExamplesInDocumentation(set.examples);
    if (set.HasNamespace()) g.Namespace(space + ".App");
    if (set.namespaces == 2) g.SecondaryNamespace(space + ".App.Data");
    if (set.namespaces == 3) g.SecondaryNamespace("Data");
    g.SingleFile(set.layout == Layout::SingleFile);
    fs::create_directories(folder);
    platform::text::StringTextSink sink;
    const fs::path out = folder / "out";
    if (set.layout == Layout::Sink)
        g.OutputStream(&sink);
    else
        g.TargetFolder(out.string());
    try {
        g.GenerateClasses();
    } catch (const platform::Exception&) {
        return std::nullopt;  // the generator's refusals have tests of their own
    }

    Output o;
    o.label = sample.name + " / " + set.Describe();
    const JsonType& rootType = *g.Types()->back();
    if (set.Global())
        for (const JsonTypePtr& t : *g.Types()) o.globalNames.insert(t->AssignedName().value_or(""));

    // The check: one constant per record that the root interface can hold.
    const std::string rootName = set.HasNamespace() && !set.RootInsideBlockOnly() ? space + ".App." + main : main;
    std::string checks;
    for (const JsonValue* record : Records(root)) {
        std::string literal, unfit;
        WriteLiteral(*record, rootType, "", literal, unfit);
        ++o.records;
        if (!unfit.empty()) {
            if (o.firstUnfit.empty()) o.firstUnfit = unfit;
            continue;
        }
        checks += "const r" + std::to_string(o.assigned++) + ": " + rootName + " = " + literal + ";\n";
    }

    fs::path rootFile;
    if (set.layout == Layout::Sink) {
        rootFile = folder / (main + ".ts");
        WriteText(rootFile, sink.Text());
        o.files.push_back(rootFile);
    } else {
        rootFile = out / (main + ".ts");
        for (const auto& entry : fs::recursive_directory_iterator(out))
            if (entry.is_regular_file()) o.files.push_back(entry.path());
        std::sort(o.files.begin(), o.files.end());
        EXPECT_TRUE(fs::exists(rootFile)) << o.label;
    }
    if (set.RootInsideBlockOnly()) {
        // Code inside the root's block: the check goes before the block's closing line.
        std::string text = ReadText(rootFile);
        const size_t close = text.rfind("\n}\n");
        EXPECT_NE(close, std::string::npos) << o.label;
        if (close != std::string::npos) text.insert(close + 1, checks);
        WriteText(rootFile, text);
    } else {
        // A module of its own, so that the constants of outputs do not meet.
        std::string text;
        if (set.HasNamespace() || set.Global()) {
            text = "export {};\n" + checks;
        } else {
            std::string from = fs::relative(rootFile, folder).replace_extension().generic_string();
            text = "import { " + main + " } from \"./" + from + "\";\n" + checks;
        }
        o.check = folder / "check.ts";
        o.files.push_back(o.check);
        WriteText(o.check, text);
    }
    for (const fs::path& f : o.files) o.bytes += fs::file_size(f);
    return o;
}

// The names among `names` that the standard library of the check's settings declares as types:
// an interface of the global scope that takes such a name merges with the library's.
std::set<std::string> LibraryTypeNames(const testsupport::TypeScriptCompiler& tsc, const std::set<std::string>& names,
                                       const fs::path& folder) {
    std::vector<std::string> list(names.begin(), names.end());
    std::string probe = "export {};\n";
    for (size_t i = 0; i < list.size(); ++i) probe += "type Probe" + std::to_string(i) + " = " + list[i] + ";\n";
    fs::create_directories(folder);
    const auto result = tsc.CheckTexts({{"probe.ts", probe}}, folder, {.strict = true});
    // Every line names one type. A name the library declares as a type gives no error, or,
    // for a generic type, the want of type arguments; a missing name, a value or a namespace
    // gives another error.
    std::set<size_t> other;
    std::istringstream lines(result.Output());
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find("probe.ts(");
        if (at == std::string::npos || line.find("error TS2314") != std::string::npos) continue;
        other.insert(std::stoul(line.substr(at + 9)) - 2);
    }
    std::set<std::string> declared;
    for (size_t i = 0; i < list.size(); ++i)
        if (!other.count(i)) declared.insert(list[i]);
    return declared;
}

struct Program {
    std::vector<const Output*> outputs;
    std::set<std::string> globalNames;
    size_t bytes = 0;
    testsupport::ProcessResult result;
};

TEST(TypeScriptLayoutMatrix, EveryOptionSetCompilesUnderStrictAndHoldsItsSample) {
    auto tsc = testsupport::TypeScriptCompiler::Find();
    if (!tsc) AOT_TOOLCHAIN_MISSING(testsupport::TypeScriptCompiler::MissingReason());
    const std::vector<Sample> samples = layoutmatrix::Samples();
    testsupport::TempDir temp("ts-layout");

    // Runs share the class-name registry: generate one after the other, check side by side.
    std::vector<Output> outputs;
    std::map<std::string, std::set<std::string>> excluded;  // sample → why records were left out
    std::vector<std::string> sampleOf;                      // per output
    size_t sets = 0, records = 0, assigned = 0, fullyAssigned = 0;
    std::set<std::string> assignedSamples;
    int id = 0;
    for (const Sample& sample : samples) {
        std::unique_ptr<platform::json::JsonDocument> document;
        try {
            document = platform::json::JsonDocument::Parse(sample.text);
        } catch (const platform::Exception&) {
            continue;
        }
        const bool complete = EveryRecordComplete(document->Root());
        for (const OptionSet& set : OptionSets(sample.built)) {
            ++sets;
            std::optional<Output> out = Generate(sample, document->Root(), set, id, temp / ("case" + std::to_string(id)));
            ++id;
            if (!out) continue;
            if (complete) {
                EXPECT_EQ(out->assigned, out->records) << out->label << ": " << out->firstUnfit;
            }
            if (!out->firstUnfit.empty())
                excluded[sample.name].insert((set.nullable ? "nullable: " : "") + out->firstUnfit);
            outputs.push_back(std::move(*out));
            sampleOf.push_back(sample.name);
        }
    }

    // Classes of the global scope named like a type of the standard library (Location, Range,
    // Event) merge with it, so that the library's members become required: known, and left out
    // of the assignment until such names are mended.
    std::set<std::string> globalNames;
    for (const Output& out : outputs) globalNames.insert(out.globalNames.begin(), out.globalNames.end());
    const std::set<std::string> library = LibraryTypeNames(*tsc, globalNames, temp / "probe");
    for (size_t k = 0; k < outputs.size(); ++k) {
        Output& out = outputs[k];
        for (const std::string& name : out.globalNames)
            if (library.count(name) && out.assigned) {
                excluded[sampleOf[k]].insert("global scope: class " + name + " merges with the library's " + name);
                WriteText(out.check, "export {};\n");
                out.assigned = 0;
                break;
            }
        if (out.assigned) assignedSamples.insert(sampleOf[k]);
        fullyAssigned += out.assigned == out.records;
        records += out.records;
        assigned += out.assigned;
    }

    // Interfaces of the global scope share a program only with outputs of other class names.
    constexpr size_t kProgramBytes = 4u << 20;
    std::vector<Program> programs;
    Program shared;
    for (const Output& out : outputs) {
        if (out.globalNames.empty()) {
            shared.outputs.push_back(&out);
            shared.bytes += out.bytes;
            if (shared.bytes > kProgramBytes) programs.push_back(std::exchange(shared, {}));
            continue;
        }
        Program* home = nullptr;
        for (Program& p : programs)
            if (!p.globalNames.empty() && p.bytes < kProgramBytes &&
                std::none_of(out.globalNames.begin(), out.globalNames.end(),
                             [&](const std::string& n) { return p.globalNames.count(n); })) {
                home = &p;
                break;
            }
        if (!home) home = &programs.emplace_back();
        home->outputs.push_back(&out);
        home->globalNames.insert(out.globalNames.begin(), out.globalNames.end());
        home->bytes += out.bytes;
    }
    if (!shared.outputs.empty()) programs.push_back(std::move(shared));

    std::atomic<size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::clamp(std::thread::hardware_concurrency(), 2u, 8u); ++w)
        workers.emplace_back([&] {
            for (size_t k; (k = next++) < programs.size();) {
                Program& p = programs[k];
                const fs::path dir = temp / ("program" + std::to_string(k));
                fs::create_directories(dir);
                std::vector<fs::path> files;
                for (const Output* out : p.outputs) files.insert(files.end(), out->files.begin(), out->files.end());
                p.result = tsc->Check(files, dir, {.strict = true});
            }
        });
    for (auto& w : workers) w.join();

    for (const Program& p : programs) {
        if (p.result.Succeeded()) continue;
        // Name the outputs that an error points at (".../case12/check.ts(3,4): error TS...").
        std::set<std::string> failing;
        std::istringstream lines(p.result.Output());
        for (std::string line; std::getline(lines, line);)
            for (const Output* out : p.outputs)
                for (const fs::path& f : out->files)
                    if (line.find(f.string() + "(") != std::string::npos ||
                        line.find(fs::relative(f, temp.Path()).string() + "(") != std::string::npos)
                        failing.insert("\n  " + out->label);
        std::string names;
        for (const std::string& f : failing) names += f;
        ADD_FAILURE() << "outputs:" << names << "\n" << p.result.Output().substr(0, 6000);
    }

    std::string why, none;
    for (const Sample& sample : samples)
        if (!assignedSamples.count(sample.name))
            none += " " + sample.name + (std::count(sampleOf.begin(), sampleOf.end(), sample.name) ? "" : " (refused)");
    for (const auto& [name, reasons] : excluded) {
        why += "\n  " + name + ":";
        for (const std::string& r : reasons) why += "\n    " + r;
    }
    std::cout << sets << " option runs over " << samples.size() << " samples: " << outputs.size()
              << " outputs checked in " << programs.size() << " tsc runs; " << assigned << " of " << records
              << " records assigned, " << fullyAssigned
              << " outputs with every record, samples with an assignment: " << assignedSamples.size()
              << "\nsamples without an assignment:" << none << "\nrecords left out:" << why << "\n";
    EXPECT_GE(outputs.size(), 1500u);
    // The check must not pass by leaving records out.
    EXPECT_GE(assignedSamples.size(), samples.size() / 2);
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
