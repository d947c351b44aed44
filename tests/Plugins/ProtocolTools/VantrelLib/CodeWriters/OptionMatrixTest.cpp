// Generated C# compiles in every option combination whose output can compile: the sample's
// keys are identifiers, no keywords, unique ignoring case and never their class's name.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "tests/support/CompileSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"

namespace Quorvel::JsonClassGenerator {
namespace {

// Every kind the inference gives: nested objects two deep, arrays of objects with a member
// met late, arrays of arrays (also of objects), empty and mixed arrays, dates, longs, nulls.
const char* const kSample = R"([
 {"id":1,"name":"Ann","score":1.5,"active":true,"born":"1990-01-02T03:04:05Z","big":3000000000,"nothing":null,
  "first_name":"A","address":{"city":"Oslo","zip":"0150","geo":{"lat":59.9,"lng":10.7}},
  "tags":["a","b"],"grid":[[1,2],[3]],"empty":[],"mixed":[1,"x"],
  "orders":[{"sku":"x","qty":2},{"sku":"y","qty":1,"note":"n"}],"cells":[[{"v":1}]],"maybe":1,"anything":1},
 {"id":2,"name":null,"score":2,"active":false,"born":"1991-01-02T03:04:05Z","big":1,"nothing":null,"first_name":"B",
  "address":{"city":"Bergen","zip":"5003","geo":{"lat":60.4,"lng":5.3}},"tags":[],"grid":[],"empty":[],"mixed":[],
  "orders":[],"cells":[],"maybe":null,"later":"x","anything":"x"}
])";

std::vector<CSharpOptions> Matrix() {
    std::vector<CSharpOptions> all;
    int i = 0;
    for (int bits = 0; bits < 32; ++bits)
        for (int namespaces = 0; namespaces < 3; ++namespaces)
            for (bool singleFile : {true, false}) {
                CSharpOptions o;
                o.explicitMode = bits & 1;
                o.properties = bits & 2;
                o.pascalCase = bits & 4;
                o.nested = bits & 8;
                o.nullable = bits & 16;
                o.namespaces = namespaces;
                o.singleFile = singleFile;
                // The remaining flags change single lines; they take turns over the matrix.
                o.internal = (i / 2) % 2;
                o.obfuscation = (i / 3) % 2;
                o.examples = (i / 5) % 2;
                ++i;
                all.push_back(o);
            }
    return all;
}

TEST(GeneratedCSharpCompiles, OverTheOptionMatrix) {
    auto mono = testsupport::MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(testsupport::MonoToolchain::MissingReason());

    struct Job {
        CSharpOptions options;
        std::unique_ptr<testsupport::TempDir> dir;
        bool ok = false;
        std::string messages;
    };
    std::vector<Job> jobs;
    // Runs share the class-name registry: generate one after the other, compile side by side.
    for (const CSharpOptions& o : Matrix()) {
        Job job{o, std::make_unique<testsupport::TempDir>("cs-matrix"), false, {}};
        JsonClassGenerator::Init();
        JsonClassGenerator g;
        g.Example(kSample);
        g.MainClass("Root");
        g.TargetFolder((*job.dir / "out").string());
        o.Apply(g);
        g.GenerateClasses();
        ASSERT_TRUE(MemberNamesCompile(g)) << o.Describe();
        jobs.push_back(std::move(job));
    }
    std::atomic<size_t> next = 0;
    std::vector<std::thread> workers;
    const unsigned count = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned w = 0; w < count; ++w)
        workers.emplace_back([&] {
            for (size_t k; (k = next++) < jobs.size();) {
                Job& job = jobs[k];
                std::filesystem::create_directories(*job.dir / "build");
                auto result = CompileGenerated(*mono, *job.dir / "out", job.options.namespaces > 0, *job.dir / "build");
                job.ok = result.ok;
                job.messages = result.Messages();
            }
        });
    for (auto& w : workers) w.join();
    for (const Job& job : jobs) EXPECT_TRUE(job.ok) << job.options.Describe() << "\n" << job.messages;
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
