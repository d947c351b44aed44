// The tools that check generated code: they must accept good code and, just as much,
// reject bad code, or every check built on them passes for nothing.
#include "tests/support/Mono.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "tests/support/Toolchain.h"
#include "tests/support/Tsc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::CSharpBuild;
using testsupport::CSharpSource;
using testsupport::MonoToolchain;
using testsupport::TempDir;
using testsupport::TypeScriptCompiler;

// One shell command covers all four channels: cat copies standard input to standard output, echo
// writes the variable to standard error, and exit sets a code that is neither success nor the
// default -1.
TEST(ProcessTest, PassesInputAndCollectsBothStreamsAndExitCode) {
    auto sh = testsupport::FindProgram("sh");
    ASSERT_TRUE(sh.has_value());
    testsupport::ProcessOptions options;
    options.input = "line one\nline two\n";
    options.environment = {{"AOT_PROBE", "set"}};
    // No outer shell touches the script, so $AOT_PROBE is expanded by the child itself; "set" on
    // standard error shows that the variable reached the child's environment.
    auto result = testsupport::RunProcess(*sh, {"-c", "cat; echo \"$AOT_PROBE\" >&2; exit 3"}, options);
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_EQ(result.out, "line one\nline two\n");
    EXPECT_EQ(result.err, "set\n");
}

// A class shaped like the C# writer's output with a namespace, using the engine stub.
constexpr const char* kRecordClass = R"cs(using System;
using System.Collections.Generic;
using UnityEngine;

namespace Demo
{
    [Serializable]
    public class Root
    {
        public static Root CreateFromJSON(string jsonString) { return JsonUtility.FromJson<Root>(jsonString); }
        public string SaveToString() { return JsonUtility.ToJson(this); }

        public string name;
        public List<long> values;
    }

    internal static class Program
    {
        static int Main(string[] args)
        {
            Root root = Root.CreateFromJSON(Console.In.ReadToEnd());
            Console.Write(root.name + "|" + root.values.Count + "|" + root.SaveToString());
            return 0;
        }
    }
}
)cs";

TEST(MonoToolchainTest, EngineStubRoundTripsARecord) {
    auto mono = MonoToolchain::Find();
    // The macro skips or fails by returning from the enclosing function, so it has to stand in the
    // test body itself; past this line mono holds a value.
    if (!mono) AOT_TOOLCHAIN_MISSING(MonoToolchain::MissingReason());
    TempDir folder("record");
    CSharpBuild build;
    // kRecordClass uses the UnityEngine namespace and JsonUtility, which the stub supplies to the
    // build.
    build.engineStub = true;
    build.sources = {CSharpSource::Text("Root.cs", kRecordClass)};
    auto compiled = mono->Compile(build, folder.Path());
    // Stops here on failure, with the compiler's messages, before the assembly is run.
    ASSERT_TRUE(compiled.ok) << compiled.Messages();
    auto run = mono->Run(compiled.assembly, {}, "en-US", R"({"name":"n","values":[1,2]})");
    ASSERT_EQ(run.exitCode, 0) << run.Output();
    // Three parts joined by bars: the name, the count of values (2), and the object serialised
    // again. The last equals the input text because the input has no spaces and lists its members
    // in the order the class declares them.
    EXPECT_EQ(run.out, R"(n|2|{"name":"n","values":[1,2]})");
}

TEST(MonoToolchainTest, ReportsCompileErrors) {
    auto mono = MonoToolchain::Find();
    if (!mono) AOT_TOOLCHAIN_MISSING(MonoToolchain::MissingReason());
    TempDir folder("broken");
    CSharpBuild build;
    // The source has no Main, so it is built as a library and the unknown type is what the
    // compiler has to complain about.
    build.kind = CSharpBuild::Kind::Library;
    build.sources = {CSharpSource::Text("Broken.cs", "public class Broken { public Missing field; }\n")};
    auto compiled = mono->Compile(build, folder.Path());
    EXPECT_FALSE(compiled.ok);
    // CS0246 is the code for a type that cannot be found. Checking it as well as the failed build
    // keeps a compiler that breaks for some other reason from passing this test.
    EXPECT_NE(compiled.Messages().find("error CS0246"), std::string::npos) << compiled.Messages();
}

// The pinned compiler still takes "module" blocks, as the TypeScript writer writes them.
TEST(TypeScriptCompilerTest, AcceptsModuleBlocksAndRejectsUnknownTypes) {
    auto tsc = TypeScriptCompiler::Find();
    if (!tsc) AOT_TOOLCHAIN_MISSING(TypeScriptCompiler::MissingReason());
    // The result for "module" blocks below holds for this major version, so another one is
    // reported here first.
    EXPECT_TRUE(tsc->Version().starts_with("Version 5.")) << tsc->Version();
    TempDir folder("tsc");
    // Root refers to My.App.Data.Address, which is declared in a later block of the same file, so
    // this also checks that qualified names resolve across blocks whatever their order.
    auto good = tsc->CheckTexts({{"Root.ts",
                                  "// Generator by Ledgerfold\n\n"
                                  "module My.App {\n\n"
                                  "    export interface Root {\n"
                                  "        name: string;\n"
                                  "        count?: number;\n"
                                  "        when: Date;\n"
                                  "        address: My.App.Data.Address;\n"
                                  "        scores: { [key: string]: number; };\n"
                                  "        extra: any;\n"
                                  "    }\n\n"
                                  "}\n\n"
                                  "module My.App.Data {\n\n"
                                  "    export interface Address {\n"
                                  "        city: string;\n"
                                  "    }\n\n"
                                  "}\n\n"}},
                                folder.Path());
    EXPECT_EQ(good.exitCode, 0) << good.Output();

    // Reusing the folder is fine: Check writes tsconfig.json anew with Bad.ts as its one file, so
    // Root.ts from the first call is not part of this program.
    auto bad = tsc->CheckTexts({{"Bad.ts", "export interface Bad {\n    other: Missing;\n}\n"}}, folder.Path());
    EXPECT_NE(bad.exitCode, 0);
    // The compiler prints its errors on standard output, hence out and not err; TS2304 means that
    // a name cannot be found.
    EXPECT_NE(bad.out.find("error TS2304"), std::string::npos) << bad.Output();
}

}  // namespace
