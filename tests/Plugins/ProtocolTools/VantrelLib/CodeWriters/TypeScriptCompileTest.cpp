// Generated TypeScript, compiled with the pinned tsc: every sample of the corpus under every
// combination of the options the TypeScript writer reads. Output whose member and class names
// are all TypeScript identifiers must compile; a member name is written as the JSON spells it,
// so other samples cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/Unicode.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"
#include "tests/support/Tsc.h"

namespace {

namespace fs = std::filesystem;
using Quorvel::JsonClassGenerator::JsonClassGenerator;
using Quorvel::JsonClassGenerator::JsonTypePtr;
using Quorvel::JsonClassGenerator::CodeWriters::TypeScriptCodeWriter;

struct Sample {
    std::string name;  // file name without extension
    std::string text;
};

std::vector<Sample> Corpus() {
    std::vector<Sample> samples;
    for (const auto& entry : fs::directory_iterator(fs::path(AOT_SOURCE_DIR) / "tests" / "corpus" / "json")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        samples.push_back({entry.path().stem().string(), text.str()});
    }
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.name < b.name; });
    return samples;
}

bool IsIdentifier(const std::string& name) {
    const std::u16string units = platform::text::ToUtf16(name);
    if (units.empty()) return false;
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t c = units[i];
        const bool ok = c == u'_' || c == u'$' || platform::text::IsLetter(c) || (i > 0 && platform::text::IsDigit(c));
        if (!ok) return false;
    }
    return true;
}

// The first class or member name that is no identifier, or none.
std::optional<std::string> FirstNonIdentifier(const std::vector<JsonTypePtr>& types) {
    for (const JsonTypePtr& type : types) {
        if (!IsIdentifier(type->AssignedName().value_or(""))) return "class " + type->AssignedName().value_or("");
        for (const auto& field : *type->Fields())
            if (!IsIdentifier(field.JsonMemberName())) return "member " + field.JsonMemberName();
    }
    return std::nullopt;
}

struct Combination {
    bool ns, secondary, internal, examples;

    std::string Label() const {
        return std::string(ns ? "ns" : "-") + (secondary ? "+sec" : "") + (internal ? "+internal" : "") +
               (examples ? "+examples" : "");
    }
    // Files without a top-level export share the global scope, so samples must be checked apart.
    bool SharesGlobalScope() const { return !ns && !secondary && internal; }
};

// One run of the generator; the namespaces are made unique per sample so that programs over
// several samples do not merge their blocks.
struct Output {
    bool generated = false;
    std::optional<std::string> nonIdentifier;
    std::string error;
    std::vector<std::pair<std::string, std::string>> files;  // name, text
};

Output Generate(const Sample& sample, const Combination& c, const fs::path* folder, bool nested = false) {
    Output output;
    JsonClassGenerator::Init();
    JsonClassGenerator gen;
    std::string tag = sample.name;
    std::replace(tag.begin(), tag.end(), '-', '_');
    gen.Example(sample.text);
    gen.MainClass("Root");
    gen.CodeWriter(std::make_shared<TypeScriptCodeWriter>());
    if (c.ns) gen.Namespace("Ns_" + tag);
    if (c.secondary) gen.SecondaryNamespace(c.ns ? "Ns_" + tag + ".Data" : "Data_" + tag);
    gen.InternalVisibility(c.internal);
    gen.ExamplesInDocumentation(c.examples);
    // Changes only the names of the files per class, which imports must follow.
    gen.UseNestedClasses(nested);
    platform::text::StringTextSink sink;
    if (folder)
        gen.TargetFolder(folder->string());
    else
        gen.OutputStream(&sink);
    try {
        gen.GenerateClasses();
    } catch (const platform::Exception& e) {
        output.error = std::string(e.Kind()) + ": " + e.Message();
        return output;
    }
    output.generated = true;
    output.nonIdentifier = FirstNonIdentifier(*gen.Types());
    if (folder) {
        for (const auto& entry : fs::recursive_directory_iterator(*folder))
            if (entry.is_regular_file()) output.files.push_back({entry.path().string(), ""});
    } else {
        output.files.push_back({tag + ".ts", sink.Text()});
    }
    return output;
}

// A tsc program: files checked together in one folder.
struct Program {
    std::string label;
    fs::path folder;
    std::vector<fs::path> files;
    testsupport::ProcessResult result;
};

void CheckAll(const testsupport::TypeScriptCompiler& tsc, std::vector<Program>& programs) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    const unsigned count = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
    for (unsigned i = 0; i < count; ++i)
        workers.emplace_back([&] {
            for (size_t at; (at = next++) < programs.size();)
                programs[at].result = tsc.Check(programs[at].files, programs[at].folder, {.strict = true});
        });
    for (std::thread& worker : workers) worker.join();
}

class TypeScriptCompile : public ::testing::Test {
protected:
    void SetUp() override {
        tsc = testsupport::TypeScriptCompiler::Find();
        if (!tsc) AOT_TOOLCHAIN_MISSING(testsupport::TypeScriptCompiler::MissingReason());
    }
    static std::vector<Combination> Combinations() {
        std::vector<Combination> all;
        for (int bits = 0; bits < 16; ++bits)
            all.push_back({bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8)});
        return all;
    }
    std::optional<testsupport::TypeScriptCompiler> tsc;
    testsupport::TempDir temp{"ts-compile"};
};

// The generator's documented refusals of a sample; any other error is a fault.
bool IsDocumentedRefusal(const std::string& error) {
    return error == "not supported: Arrays of non-objects are not supported yet." ||
           error == "error: Sample JSON must be either a JSON array, or a JSON object." ||
           error.rfind("invalid cast: ", 0) == 0 || error.rfind("out of range: ", 0) == 0;
}

TEST_F(TypeScriptCompile, CorpusUnderEveryOptionCombinationInOneOutput) {
    const std::vector<Sample> corpus = Corpus();
    ASSERT_FALSE(corpus.empty());
    std::vector<Program> programs;
    std::set<std::string> compiled, skipped;
    for (const Combination& c : Combinations()) {
        Program shared{c.Label(), temp / c.Label(), {}, {}};
        fs::create_directories(shared.folder);
        for (const Sample& sample : corpus) {
            const Output out = Generate(sample, c, nullptr);
            if (!out.generated) {
                EXPECT_TRUE(IsDocumentedRefusal(out.error)) << sample.name << ": " << out.error;
                skipped.insert(sample.name + " (" + out.error + ")");
                continue;
            }
            if (out.nonIdentifier) {
                skipped.insert(sample.name + " (" + *out.nonIdentifier + ")");
                continue;
            }
            compiled.insert(sample.name);
            Program* program = &shared;
            if (c.SharesGlobalScope()) {
                programs.push_back({c.Label() + " " + sample.name, temp / (c.Label() + "-" + sample.name), {}, {}});
                fs::create_directories(programs.back().folder);
                program = &programs.back();
            }
            program->files.push_back(program->folder / out.files.front().first);
            std::ofstream(program->files.back(), std::ios::binary) << out.files.front().second;
        }
        if (!shared.files.empty()) programs.push_back(std::move(shared));
    }
    CheckAll(*tsc, programs);
    for (const Program& p : programs) EXPECT_TRUE(p.result.Succeeded()) << p.label << "\n" << p.result.Output();
    // Most of the corpus is made of identifier names: the check must not pass by skipping.
    EXPECT_GE(compiled.size(), corpus.size() / 2);
    std::string list;
    for (const std::string& s : skipped) list += "\n  " + s;
    RecordProperty("skipped", list);
    std::cout << "compiled " << compiled.size() << " samples; not compiled:" << list << "\n";
}

TEST_F(TypeScriptCompile, CorpusWithOneFilePerClass) {
    const std::vector<Sample> corpus = Corpus();
    std::vector<Program> programs;
    for (const Combination& c : Combinations()) {
        // Comments do not change how files meet, so examples are left to the one-output check.
        if (c.examples) continue;
        for (bool nested : {false, true})
            for (const Sample& sample : corpus) {
                const std::string label = c.Label() + (nested ? "+nested " : " ") + sample.name;
                const fs::path folder = temp / ("files-" + label);
                const fs::path out = folder / "out";
                const Output generated = Generate(sample, c, &out, nested);
                if (!generated.generated || generated.nonIdentifier) continue;
                Program program{label, folder, {}, {}};
                for (const auto& [name, text] : generated.files) program.files.push_back(name);
                programs.push_back(std::move(program));
            }
    }
    ASSERT_FALSE(programs.empty());
    CheckAll(*tsc, programs);
    for (const Program& p : programs) EXPECT_TRUE(p.result.Succeeded()) << p.label << "\n" << p.result.Output();
}

}  // namespace
