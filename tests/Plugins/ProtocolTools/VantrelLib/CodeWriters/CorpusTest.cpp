// The real-world samples: each gives classes or one of the generator's documented errors;
// where the keys allow it the C# compiles, and explicit-mode classes read their sample back.
#include <gtest/gtest.h>

#include <atomic>
#include <iostream>
#include <map>
#include <memory>
#include <thread>

#include "platform/errors/Exceptions.h"
#include "platform/json/JsonReaderException.h"
#include "tests/support/CompileSupport.h"
#include "tests/support/ReadBackSource.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"

namespace Quorvel::JsonClassGenerator {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = fs::path(AOT_SOURCE_DIR) / "tests" / "corpus" / "json";

std::vector<fs::path> Samples() {
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(kCorpus))
        if (entry.path().extension() == ".json") samples.push_back(entry.path());
    std::sort(samples.begin(), samples.end());
    return samples;
}

// Reads every sample object of the file into the generated Root and compares what it
// serialises back with the sample: all members present in the sample, numbers within
// rounding, dates as instants.
const std::string kReadBack = std::string(testsupport::kReadBackHead) + R"cs(
    public static int Main(string[] args)
    {
        System.Threading.Thread.CurrentThread.CurrentCulture = System.Globalization.CultureInfo.InvariantCulture;
        string text = File.ReadAllText(args[0]);
        JToken sample = JToken.Parse(text);
        var errors = new List<string>();
        int count = 0;
        if (sample.Type == JTokenType.Object)
        {
            Same(sample, JToken.Parse(JsonConvert.SerializeObject(new Root(text))), "$", errors);
            count = 1;
        }
        else
            foreach (JToken item in (JArray)sample)
            {
                Same(item, JToken.Parse(JsonConvert.SerializeObject(new Root((JObject)item))), "$[" + count + "]", errors);
                count++;
            }
        foreach (string error in errors) Console.WriteLine(error);
        Console.WriteLine(count + " read");
        return errors.Count == 0 ? 0 : 1;
    }
}
)cs";

struct Job {
    std::string name;
    CSharpOptions options;
    bool readBack = false;
    fs::path sample;
    std::unique_ptr<testsupport::TempDir> dir;
    bool compiled = false;
    std::string messages;
};

TEST(CorpusSamples, GiveClassesOrDocumentedErrorsAndCompileWhereTheKeysAllow) {
    auto mono = testsupport::MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());

    const std::vector<std::pair<const char*, CSharpOptions>> optionSets = {
        {"namespace, one file", {.singleFile = true, .namespaces = 1}},
        {"files per class", {.examples = true, .namespaces = 2}},
        {"Pascal case, nested, internal, no namespace",
         {.internal = true, .pascalCase = true, .nested = true, .obfuscation = true, .singleFile = true}},
        {"explicit fields", {.explicitMode = true, .nullable = true, .namespaces = 1}},
        {"explicit properties", {.properties = true, .explicitMode = true, .nullable = true, .singleFile = true}},
    };

    std::vector<Job> jobs;
    std::map<std::string, int> compiledPerSample;
    for (const fs::path& sample : Samples()) {
        const std::string text = ReadText(sample);
        for (const auto& [setName, options] : optionSets) {
            const std::string name = sample.filename().string() + " / " + setName;
            auto dir = std::make_unique<testsupport::TempDir>("cs-corpus");
            JsonClassGenerator::Init();
            JsonClassGenerator g;
            g.Example(text);
            g.MainClass("Root");
            g.TargetFolder((*dir / "out").string());
            options.Apply(g);
            try {
                g.GenerateClasses();
            } catch (const platform::NotSupportedException& e) {
                EXPECT_EQ(e.Message(), "Arrays of non-objects are not supported yet.") << name;
                continue;
            } catch (const platform::InvalidCastException&) {
                continue;  // a big integer, or a root array item that is no object
            } catch (const platform::json::JsonReaderException& e) {
                ADD_FAILURE() << name << ": " << e.what();
                continue;
            } catch (const platform::Exception& e) {
                EXPECT_EQ(e.Message(), "Sample JSON must be either a JSON array, or a JSON object.") << name;
                continue;
            }
            ASSERT_TRUE(g.Types() && !g.Types()->empty()) << name;
            if (!MemberNamesCompile(g)) continue;
            jobs.push_back(Job{name, options, options.explicitMode, sample, std::move(dir), false, {}});
        }
    }

    std::atomic<size_t> next = 0;
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(2u, std::thread::hardware_concurrency()); ++w)
        workers.emplace_back([&] {
            for (size_t k; (k = next++) < jobs.size();) {
                Job& job = jobs[k];
                fs::create_directories(*job.dir / "build");
                std::vector<testsupport::CSharpSource> extra;
                if (job.readBack)
                    extra.push_back(testsupport::CSharpSource::Text(
                        "ReadBack.cs", std::string(job.options.namespaces > 0 ? "using Demo.App;\n" : "") + kReadBack));
                auto result = CompileGenerated(*mono, *job.dir / "out", job.options.namespaces > 0, *job.dir / "build",
                                               extra, job.readBack);
                job.compiled = result.ok;
                job.messages = result.Messages();
                if (job.compiled && job.readBack) {
                    auto run = mono->Run(result.assembly, {job.sample.string()});
                    job.compiled = run.Succeeded();
                    job.messages += run.Output();
                }
            }
        });
    for (auto& w : workers) w.join();

    size_t readBack = 0;
    for (const Job& job : jobs) {
        EXPECT_TRUE(job.compiled) << job.name << "\n" << job.messages.substr(0, 4000);
        if (job.readBack && job.compiled) ++readBack;
    }
    std::cout << jobs.size() << " outputs compiled, " << readBack << " of them read their sample back\n";
    // Most samples have keys that compile as they are; the check above must not pass empty.
    EXPECT_GE(jobs.size(), 40u);
    EXPECT_GE(readBack, 10u);
}

TEST(ExplicitClasses, ReadTheirOwnSampleBackWithTheRightValues) {
    auto mono = testsupport::MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());
    // Every key in every record: the value kinds stay required, not nullable.
    const std::string sample = R"([
 {"id":1,"big":3000000000,"ratio":0.25,"ok":true,"at":"2021-03-04T05:06:07Z","name":"a\"b\\c\u00e9",
  "maybe":null,"any":[1,"x",null,[2]],"geo":{"lat":1.5,"tags":["p","q"]},"items":[{"n":1},{"n":2,"extra":"e"}],
  "grid":[[1,2],[],[3]],"cells":[[{"v":1}]]},
 {"id":-2,"big":-1,"ratio":3,"ok":false,"at":"2022-12-31T23:59:59+02:00","name":"","maybe":7,"any":{"k":"v"},
  "geo":{"lat":-2,"tags":[]},"items":[],"grid":[],"cells":[]}
])";
    testsupport::TempDir dir;
    std::ofstream(dir / "sample.json", std::ios::binary) << sample;
    const std::vector<std::pair<const char*, CSharpOptions>> optionSets = {
        {"fields", {.explicitMode = true, .singleFile = true}},
        {"properties", {.properties = true, .explicitMode = true, .singleFile = true}},
        {"nested properties in a namespace", {.properties = true, .explicitMode = true, .nested = true, .namespaces = 1}},
        {"internal fields with both namespaces", {.internal = true, .explicitMode = true, .namespaces = 2}},
    };
    for (const auto& [name, options] : optionSets) {
        SCOPED_TRACE(name);
        testsupport::TempDir run;
        JsonClassGenerator::Init();
        JsonClassGenerator g;
        g.Example(sample);
        g.MainClass("Root");
        g.TargetFolder((run / "out").string());
        options.Apply(g);
        g.GenerateClasses();
        std::filesystem::create_directories(run / "build");
        const std::string imports = options.namespaces == 0   ? ""
                                    : options.nested          ? "using Demo.App;\n"
                                    : options.namespaces == 2 ? "using Demo.App;\nusing Demo.App.Secondary;\n"
                                                              : "using Demo.App;\n";
        auto result = CompileGenerated(*mono, run / "out", options.namespaces > 0, run / "build",
                                       {testsupport::CSharpSource::Text("ReadBack.cs", imports + kReadBack)}, true);
        ASSERT_TRUE(result.ok) << result.Messages();
        auto read = mono->Run(result.assembly, {(dir / "sample.json").string()});
        EXPECT_TRUE(read.Succeeded()) << read.Output();
        EXPECT_EQ(read.out, "2 read\n");
    }
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
