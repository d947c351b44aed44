// Generated C# compiles in every layout: each option set, written to files (one file, or one
// file per class) and to the text sink, over the corpus and the built samples. Many outputs go
// through one mcs run: each output gets a namespace of its own (files without one are put
// inside one, after the imports a project would have). Explicit-mode classes then read their
// sample back under mono and must give its values.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include "platform/errors/Exceptions.h"
#include "platform/text/TextSink.h"
#include "tests/support/CompileSupport.h"
#include "tests/support/LayoutSamples.h"
#include "tests/support/ReadBackSource.h"
#include "tests/support/TempDir.h"

namespace Quorvel::JsonClassGenerator {
namespace {

namespace fs = std::filesystem;
using layoutmatrix::Sample;

enum class Layout { Sink, SingleFile, FilePerClass };
const char* LayoutName(Layout l) {
    return l == Layout::Sink ? "text sink" : l == Layout::SingleFile ? "single file" : "file per class";
}

struct OptionSet {
    CSharpOptions options;
    Layout layout;
    bool noHelper = false;

    std::string Describe() const {
        return options.Describe() + (noHelper ? " no-helper" : "") + ", " + LayoutName(layout);
    }
};

// The eight flags that change the text, under each namespace choice and layout. `full` gives
// every combination; otherwise the five flags that change single lines take turns over the
// combinations of the flags that change the shape of the output.
std::vector<OptionSet> OptionSets(bool full) {
    std::vector<OptionSet> sets;
    int turn = 0;
    for (int bits = 0; bits < 256; ++bits) {
        if (!full && (bits & 0xF8)) continue;
        for (int namespaces = 0; namespaces < 3; ++namespaces)
            for (Layout layout : {Layout::Sink, Layout::SingleFile, Layout::FilePerClass}) {
                OptionSet s{{}, layout};
                CSharpOptions& o = s.options;
                o.nested = bits & 1;
                o.explicitMode = bits & 2;
                o.properties = bits & 4;
                o.pascalCase = full ? bits & 8 : (turn / 2) % 2;
                o.nullable = full ? bits & 16 : (turn / 3) % 2;
                o.internal = full ? bits & 32 : turn % 2;
                o.obfuscation = full ? bits & 64 : (turn / 5) % 2;
                o.examples = full ? bits & 128 : (turn / 7) % 2;
                o.namespaces = namespaces;
                o.singleFile = layout == Layout::SingleFile;
                // The helper file only matters where files are written in explicit mode.
                s.noHelper = o.explicitMode && layout != Layout::Sink && (turn / 11) % 2;
                ++turn;
                sets.push_back(s);
            }
    }
    return sets;
}

// Reads every sample object into the generated root class and compares what that serialises
// back with the sample: every member of the sample present, numbers within rounding, dates as
// instants. Each case adds one Check call.
const std::string kReadBack = std::string(testsupport::kReadBackHead) + R"cs(
    static int failed;

    static void Check(string label, string file, Func<string, object> fromText, Func<JObject, object> fromObject)
    {
        var errors = new List<string>();
        try
        {
            string text = File.ReadAllText(file);
            JToken sample = JToken.Parse(text);
            if (sample.Type == JTokenType.Object)
                Same(sample, JToken.Parse(JsonConvert.SerializeObject(fromText(text))), "$", errors);
            else
                for (int i = 0; i < ((JArray)sample).Count; i++)
                    Same(sample[i], JToken.Parse(JsonConvert.SerializeObject(fromObject((JObject)sample[i]))),
                         "$[" + i + "]", errors);
        }
        catch (Exception x) { errors.Add(x.GetType().Name + ": " + x.Message); }
        if (errors.Count == 0) return;
        failed++;
        Console.WriteLine(label);
        for (int i = 0; i < errors.Count && i < 5; i++) Console.WriteLine("    " + errors[i]);
    }

    // The root class carries the engine serializer's mark.
    static void Serializable(string label, Type root)
    {
        if (root.IsSerializable) return;
        failed++;
        Console.WriteLine(label + ": the root class is not marked [Serializable]");
    }

    public static int Main()
    {
        System.Threading.Thread.CurrentThread.CurrentCulture = System.Globalization.CultureInfo.InvariantCulture;
        Cases();
        return failed == 0 ? 0 : 1;
    }
)cs";

struct Output {
    std::string label;
    // name, text; the last calls the root's factory members as a caller would (compiled only)
    std::vector<std::pair<std::string, std::string>> sources;
    std::string checks;  // run: the root's mark, and the Check call when it reads back
    bool readBack = false;
};

// One run into the text sink or into `folder`; none when the sample is refused (a documented
// refusal, checked by the corpus test) or its names cannot compile yet.
std::optional<Output> Generate(const Sample& sample, const OptionSet& set, int id, const fs::path& folder) {
    const std::string space = "Case" + std::to_string(id);
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    g.Example(sample.text);
    g.MainClass("Root");
    set.options.Apply(g);
    if (set.options.namespaces >= 1) g.Namespace(space + ".App");
    if (set.options.namespaces >= 2) g.SecondaryNamespace(space + ".App.Secondary");
    g.NoHelperClass(set.noHelper);
    platform::text::StringTextSink sink;
    if (set.layout == Layout::Sink)
        g.OutputStream(&sink);
    else
        g.TargetFolder(folder.string());
    try {
        g.GenerateClasses();
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
    if (!MemberNamesCompile(g)) return std::nullopt;

    Output out{sample.name + " / " + set.Describe(), {}, {}};
    auto add = [&](std::string text) {
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        if (set.options.namespaces == 0)
            text = std::string(kUsualImports) + "namespace " + space + "\n{\n" + text + "}\n";
        out.sources.push_back({space + "_" + std::to_string(out.sources.size()) + ".cs", std::move(text)});
    };
    if (set.layout == Layout::Sink) {
        add(sink.Text());
    } else {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.path().extension() == ".cs" && entry.path().filename() != "JsonClassHelper.cs")
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) add(ReadText(file));
        EXPECT_EQ(fs::exists(folder / "JsonClassHelper.cs"), set.options.explicitMode && !set.noHelper) << out.label;
    }
    // The wrapper of nested classes lies in the block of the other classes.
    const CSharpOptions& o = set.options;
    const std::string root = "global::" +
                             (o.namespaces == 0               ? space
                              : o.nested && o.namespaces == 2 ? space + ".App.Secondary"
                                                              : space + ".App") +
                             ".Root";
    const std::string label = "\"" + out.label + "\"";
    out.checks = "        Serializable(" + label + ", typeof(" + root + "));\n";
    out.sources.push_back(
        {space + "_f.cs", "static partial class Factories\n{\n    static void Use" + space + "()\n    {\n        " +
                              root + " r = " + root +
                              ".CreateFromJSON(\"{}\");\n        string s = r.SaveToString();\n    }\n}\n"});
    // Explicit-mode classes read their sample back. Under Pascal case the members no longer
    // serialise under their JSON names; a key that some records lack keeps its required kind,
    // so a corpus sample is read back with every kind nullable.
    if (o.explicitMode && !o.pascalCase && (o.nullable || sample.built)) {
        out.checks += "        Check(" + label + ", @\"" + sample.path.string() + "\", t => new " + root +
                      "(t), o => new " + root + "(o));\n";
        out.readBack = true;
    }
    return out;
}

struct Batch {
    std::vector<Output> outputs;
    bool ok = false;
    std::string messages;
};

TEST(CSharpLayoutMatrix, EveryOptionSetCompilesToFilesAndToTheSinkAndExplicitClassesReadBack) {
    auto mono = testsupport::MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());
    const std::vector<Sample> samples = layoutmatrix::Samples();
    testsupport::TempDir temp("cs-layout");

    // Runs share the class-name registry: generate one after the other, compile side by side.
    constexpr size_t kBatchBytes = 3u << 20;
    std::vector<Batch> batches(1);
    size_t batchBytes = 0, outputs = 0, readBacks = 0, sets = 0;
    int id = 0;
    for (const Sample& sample : samples) {
        const std::vector<OptionSet> optionSets = OptionSets(sample.built);
        for (const OptionSet& set : optionSets) {
            ++sets;
            std::optional<Output> out = Generate(sample, set, id, temp / ("case" + std::to_string(id)));
            ++id;
            if (!out) continue;
            for (const auto& [name, text] : out->sources) batchBytes += text.size();
            ++outputs;
            readBacks += out->readBack;
            batches.back().outputs.push_back(std::move(*out));
            if (batchBytes > kBatchBytes || batches.back().outputs.size() >= 400) {
                batches.emplace_back();
                batchBytes = 0;
            }
        }
    }

    std::atomic<size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::clamp(std::thread::hardware_concurrency(), 2u, 8u); ++w)
        workers.emplace_back([&] {
            for (size_t k; (k = next++) < batches.size();) {
                Batch& batch = batches[k];
                const fs::path dir = temp / ("batch" + std::to_string(k));
                fs::create_directories(dir);
                testsupport::CSharpBuild build;
                build.assemblyName = "Batch" + std::to_string(k);
                build.engineStub = true;
                build.flags.push_back("-warn:0");
                std::string cases;
                for (const Output& out : batch.outputs) {
                    for (const auto& [name, text] : out.sources)
                        build.sources.push_back(testsupport::CSharpSource::Text(name, text));
                    cases += out.checks;
                }
                build.sources.push_back(testsupport::CSharpSource::File(
                    fs::path(AOT_SOURCE_DIR) / "Plugins/ProtocolTools/VantrelLib/JsonClassHelper.cs"));
                build.sources.push_back(testsupport::CSharpSource::Text(
                    "ReadBack.cs", std::string(kReadBack) + "    static void Cases()\n    {\n" + cases + "    }\n}\n"));
                auto result = mono->Compile(build, dir);
                batch.ok = result.ok;
                batch.messages = result.Messages();
                if (batch.ok) {
                    auto run = mono->Run(result.assembly);
                    batch.ok = run.Succeeded();
                    batch.messages = run.Output();
                }
            }
        });
    for (auto& w : workers) w.join();

    for (const Batch& batch : batches) {
        if (batch.ok) continue;
        // Name the outputs that an error points at ("Case12_0.cs(3,4): error CS...").
        std::map<std::string, const Output*> byFile;
        for (const Output& out : batch.outputs)
            for (const auto& [name, text] : out.sources) byFile[name] = &out;
        std::set<std::string> failing;
        std::istringstream lines(batch.messages);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("error CS") == std::string::npos) continue;
            const std::string file = fs::path(line.substr(0, line.find('('))).filename().string();
            if (auto it = byFile.find(file); it != byFile.end()) failing.insert("\n  " + it->second->label);
        }
        std::string names;
        for (const std::string& f : failing) names += f;
        ADD_FAILURE() << "outputs:" << names << "\n" << batch.messages.substr(0, 6000);
    }
    std::cout << sets << " option runs over " << samples.size() << " samples: " << outputs << " outputs compiled in "
              << batches.size() << " compiler runs, " << readBacks << " of them read their sample back\n";
    EXPECT_GE(outputs, 5000u);
    EXPECT_GE(readBacks, 1000u);
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
