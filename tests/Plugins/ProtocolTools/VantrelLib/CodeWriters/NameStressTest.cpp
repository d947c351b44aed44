// Samples whose keys are keywords, start with digits, clash after Pascal casing or take the
// names of the generated code itself compile, and explicit-mode classes read them back with
// every value under the key it came from.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "tests/support/CompileSupport.h"
#include "tests/support/TempDir.h"

namespace Quorvel::JsonClassGenerator {
namespace {

namespace fs = std::filesystem;

// Keys that are identifiers or keywords: they compile with and without Pascal casing.
const char* const kIdentifierKeys = R"({"private":"x","class":1,"Root":2,"root":3,"CreateFromJSON":4,
 "SaveToString":"s","JsonUtility":5,"JsonClassHelper":6,"JObject":7,"__jobject":8,"items":{"a":1,"Items":2},
 "_items":9,"dateTime":{"t":"text"},"jToken":{"v":1},"vantrel":{"x":1},"unityEngine":{"y":2},"low":-3000000000,
 "min":-2147483648,"event":[{"object":1,"Event":2},{"object":3,"Event":4}],"_jobject":[1,"x"]})";

// Keys that only Pascal casing turns into identifiers.
const char* const kPascalOnlyKeys = R"({"content-type":"t","2nd":1,"":2,"__":3,"first name":4,"firstName":5,
 "first_name":6,"4217":{"code":"EUR","4217":1},"a b":[{"x-y":1,"X_Y":2}],"2":{"3":{"4":true}}})";

// Serialises generated objects by their JSON keys (Names.Map, written by the test from the
// inferred classes) and compares the result with the sample.
const char* const kReadBack = R"cs(
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using Newtonsoft.Json.Linq;

public static class ReadBack
{
    static JToken ToJ(object o)
    {
        if (o == null) return JValue.CreateNull();
        string[][] members;
        if (Names.Map.TryGetValue(o.GetType().Name, out members))
        {
            var j = new JObject();
            foreach (string[] m in members)
            {
                var f = o.GetType().GetField(m[0]);
                object v = f != null ? f.GetValue(o) : o.GetType().GetProperty(m[0]).GetValue(o, null);
                j[m[1]] = ToJ(v);
            }
            return j;
        }
        if (o is JToken) return (JToken)o;
        if (o is string) return new JValue((string)o);
        if (o is IEnumerable)
        {
            var a = new JArray();
            foreach (object x in (IEnumerable)o) a.Add(ToJ(x));
            return a;
        }
        return new JValue(o);
    }

    static void Same(JToken e, JToken a, string path, List<string> errors)
    {
        if (e.Type == JTokenType.Object)
        {
            foreach (JProperty p in ((JObject)e).Properties())
            {
                JToken got = a.Type == JTokenType.Object ? ((JObject)a)[p.Name] : null;
                if (got == null) errors.Add(path + "." + p.Name + " missing");
                else Same(p.Value, got, path + "." + p.Name, errors);
            }
            return;
        }
        if (e.Type == JTokenType.Array)
        {
            var ea = (JArray)e;
            var aa = a as JArray;
            if (aa == null || aa.Count != ea.Count) { errors.Add(path + ": array read as " + a); return; }
            for (int i = 0; i < ea.Count; i++) Same(ea[i], aa[i], path + "[" + i + "]", errors);
            return;
        }
        if (!JToken.DeepEquals(e, a)) errors.Add(path + ": " + e + " read as " + a);
    }

    public static int Main(string[] args)
    {
        string text = File.ReadAllText(args[0]);
        var errors = new List<string>();
        Same(JToken.Parse(text), ToJ(new Root(text)), "$", errors);
        foreach (string error in errors) Console.WriteLine(error);
        return errors.Count == 0 ? 0 : 1;
    }
}
)cs";

std::string NamesMap(const JsonClassGenerator& g) {
    std::string map =
        "using System.Collections.Generic;\npublic static class Names\n{\n"
        "    public static Dictionary<string, string[][]> Map = new Dictionary<string, string[][]>\n    {\n";
    for (const JsonTypePtr& type : *g.Types()) {
        map += "        { \"" + EscapeCSharpStringLiteral(type->AssignedName().value_or("")) + "\", new string[][] {";
        for (const FieldInfo& field : *type->Fields())
            map += " new[] { \"" + EscapeCSharpStringLiteral(field.MemberName()) + "\", \"" +
                   EscapeCSharpStringLiteral(field.JsonMemberName()) + "\" },";
        map += " } },\n";
    }
    return map + "    };\n}\n";
}

TEST(NameStress, CompilesAndReadsBackUnderTheKeysItCameFrom) {
    auto mono = testsupport::MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());

    struct Job {
        std::string label;
        CSharpOptions options;
        std::string sample;
        std::unique_ptr<testsupport::TempDir> dir;
        std::string names;
        bool ok = false;
        bool readBack = false;
        std::string messages;
    };
    const std::vector<CSharpOptions> anyKeys = {
        {.pascalCase = true, .singleFile = true},
        {.pascalCase = true, .nested = true, .singleFile = true},
        {.pascalCase = true, .examples = true, .namespaces = 2},
        {.explicitMode = true, .pascalCase = true, .namespaces = 1},
        {.properties = true, .explicitMode = true, .pascalCase = true, .singleFile = true},
        {.properties = true, .explicitMode = true, .pascalCase = true, .nested = true, .namespaces = 1},
    };
    const std::vector<CSharpOptions> identifierKeysOnly = {
        {.singleFile = true},
        {.internal = true, .obfuscation = true, .namespaces = 2},
        {.nested = true, .singleFile = true},
        {.explicitMode = true, .singleFile = true},
        {.properties = true, .explicitMode = true, .namespaces = 1},
        {.properties = true, .explicitMode = true, .nested = true, .singleFile = true},
    };
    std::vector<Job> jobs;
    const auto add = [&](const std::string& sampleName, const std::string& sample,
                         const std::vector<CSharpOptions>& sets) {
        for (const CSharpOptions& o : sets) {
            Job job{sampleName + " / " + o.Describe(),
                    o,
                    sample,
                    std::make_unique<testsupport::TempDir>("cs-names"),
                    {},
                    false,
                    false,
                    {}};
            JsonClassGenerator::Init();
            JsonClassGenerator g;
            g.Example(sample);
            g.MainClass("Root");
            g.TargetFolder((*job.dir / "out").string());
            o.Apply(g);
            g.GenerateClasses();
            job.names = NamesMap(g);
            jobs.push_back(std::move(job));
        }
    };
    add("identifier keys", kIdentifierKeys, anyKeys);
    add("identifier keys", kIdentifierKeys, identifierKeysOnly);
    add("Pascal-only keys", kPascalOnlyKeys, anyKeys);

    std::atomic<size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(2u, std::min(8u, std::thread::hardware_concurrency())); ++w)
        workers.emplace_back([&] {
            for (size_t k; (k = next++) < jobs.size();) {
                Job& job = jobs[k];
                const fs::path build = *job.dir / "build";
                fs::create_directories(build);
                const bool readBack = job.options.explicitMode;
                std::vector<testsupport::CSharpSource> extra;
                if (readBack) {
                    const std::string imports = job.options.namespaces == 0 ? "" : "using Demo.App;\n";
                    extra.push_back(testsupport::CSharpSource::Text("ReadBack.cs", imports + kReadBack));
                    extra.push_back(testsupport::CSharpSource::Text("Names.cs", job.names));
                }
                auto result =
                    CompileGenerated(*mono, *job.dir / "out", job.options.namespaces > 0, build, extra, readBack);
                job.ok = result.ok;
                job.messages = result.Messages();
                if (job.ok && readBack) {
                    std::ofstream(build / "sample.json", std::ios::binary) << job.sample;
                    auto run = mono->Run(result.assembly, {(build / "sample.json").string()});
                    job.ok = run.Succeeded();
                    job.readBack = job.ok;
                    job.messages += run.Output();
                }
            }
        });
    for (auto& w : workers) w.join();
    size_t readBack = 0;
    for (const Job& job : jobs) {
        EXPECT_TRUE(job.ok) << job.label << "\n" << job.messages.substr(0, 4000);
        readBack += job.readBack;
    }
    EXPECT_EQ(readBack, 9u);
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
