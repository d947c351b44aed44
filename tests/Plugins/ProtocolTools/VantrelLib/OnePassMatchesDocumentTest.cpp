// The run reads its sample in one pass over the reader's events where it can and through the
// token tree where it cannot. Both ways must give byte for byte the same output, and the same
// error, for every sample and every option set: real-world samples and seeded random ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/JavaCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/TypeScriptCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/VisualBasicCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"
#include "platform/text/TextSink.h"

namespace Quorvel::JsonClassGenerator {

struct JsonClassGeneratorAccess {
    static void ReadThroughTree(JsonClassGenerator& g) { g._onePass = false; }
    static bool ReadInOnePass(const JsonClassGenerator& g) { return g._summary != nullptr; }
};

namespace {

namespace fs = std::filesystem;
namespace writers = CodeWriters;
using A = JsonClassGeneratorAccess;

struct Options {
    int language;  // 0 C#, 1 TypeScript, 2 Visual Basic, 3 Java
    bool nullable, nested, pascal, examples;
    bool rest;  // namespaces, properties, internal, obfuscation, explicit (C#), helper off, single file
    std::string Name() const {
        static const char* names[] = {"cs", "ts", "vb", "java"};
        std::string n = names[language];
        for (auto [on, flag] : {std::pair{nullable, " nullable"},
                                {nested, " nested"},
                                {pascal, " pascal"},
                                {examples, " examples"},
                                {rest, " rest"}})
            if (on) n += flag;
        return n;
    }
};

// Every language with every combination of the options that inference reads, each once with
// the writers' other options off and once with them on.
std::vector<Options> AllOptionSets() {
    std::vector<Options> sets;
    for (int language = 0; language < 4; ++language)
        for (int bits = 0; bits < 32; ++bits)
            sets.push_back({language, bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), bool(bits & 16)});
    return sets;
}

struct Outcome {
    std::string output;  // the text sink's text, or the error's kind and message
    bool onePass = false;
};

Outcome Run(const std::string& sample, const Options& o, bool tree) {
    JsonClassGenerator::Init();
    JsonClassGenerator g;
    if (tree) A::ReadThroughTree(g);
    g.Example(sample);
    g.MainClass("Root");
    switch (o.language) {
        case 0: g.CodeWriter(std::make_shared<writers::CSharpCodeWriter>()); break;
        case 1: g.CodeWriter(std::make_shared<writers::TypeScriptCodeWriter>()); break;
        case 2: g.CodeWriter(std::make_shared<writers::VisualBasicCodeWriter>()); break;
        default: g.CodeWriter(std::make_shared<writers::JavaCodeWriter>()); break;
    }
    g.AlwaysUseNullableValues(o.nullable);
    g.UseNestedClasses(o.nested);
    g.UsePascalCase(o.pascal);
    g.ExamplesInDocumentation(o.examples);
    if (o.rest) {
        g.Namespace("My.App");
        g.SecondaryNamespace("My.App.Data");
        g.UseProperties(true);
        g.InternalVisibility(true);
        g.ApplyObfuscationAttributes(true);
        g.ExplicitDeserialization(o.language == 0);
        g.NoHelperClass(true);
        g.SingleFile(true);
    }
    platform::text::StringTextSink sink;
    g.OutputStream(&sink);
    Outcome outcome;
    try {
        g.GenerateClasses();
        outcome.output = sink.Text();
    } catch (const platform::Exception& e) {
        outcome.output = std::string("error: ") + e.Kind() + ": " + e.Message() + "\n" + sink.Text();
    }
    outcome.onePass = A::ReadInOnePass(g);
    return outcome;
}

struct Counts {
    int succeeded = 0;  // runs without an error
    int onePass = 0;    // runs that took the one pass
};

// Runs both ways in every option set.
Counts ExpectSameBothWays(const std::string& name, const std::string& sample, const std::vector<Options>& sets) {
    Counts counts;
    for (const Options& o : sets) {
        const Outcome tree = Run(sample, o, true);
        const Outcome pass = Run(sample, o, false);
        EXPECT_FALSE(tree.onePass);
        if (pass.output != tree.output) {
            ADD_FAILURE() << name << " [" << o.Name() << "]\n--- tree\n"
                          << tree.output << "\n--- one pass\n"
                          << pass.output;
            return counts;  // one report per sample
        }
        counts.succeeded += !tree.output.starts_with("error: ");
        counts.onePass += pass.onePass;
    }
    return counts;
}

std::vector<std::string> CorpusFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(AOT_SOURCE_DIR) / "tests" / "corpus" / "json"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

class CorpusSample : public testing::TestWithParam<std::string> {};

TEST_P(CorpusSample, SameOutputBothWaysInEveryOptionSet) {
    std::ifstream in(fs::path(AOT_SOURCE_DIR) / "tests" / "corpus" / "json" / GetParam(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<Options> sets = AllOptionSets();
    const Counts counts = ExpectSameBothWays(GetParam(), text.str(), sets);
    // The one pass stands in for the tree on every real sample that gives classes (an error
    // in reading is left to the tree, which reports it; a writer's error comes after either).
    EXPECT_GE(counts.onePass, counts.succeeded);
}

INSTANTIATE_TEST_SUITE_P(OnePassMatchesTree, CorpusSample, testing::ValuesIn(CorpusFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

std::string Nested(int depth) { return std::string(depth, '[') + "{}" + std::string(depth, ']'); }

// Samples at the edges of what the reader takes, and those the one pass leaves to the tree.
TEST(OnePassMatchesTree, HardSamplesInEveryOptionSet) {
    const std::vector<Options> sets = AllOptionSets();
    const struct {
        std::string sample;
        bool onePass;
    } cases[] = {
        {"{\"a\":" + Nested(62) + "}", true},   // 64 levels: the limit
        {"{\"a\":" + Nested(63) + "}", false},  // 65 levels
        {"\xEF\xBB\xBF{\"a\":1}", true},
        {"HTTP/1.1 200 OK\r\nX: y\r\n\r\n[{\"a\":1},{\"b\":[{\"c\":null}]}]", true},
        {"HTTP/1.1 200 OK\n\n{\"a\":1}", false},
        {"{\"a\":1,\"b\":2,\"a\":\"x\"}", false},  // a repeated name keeps its first place
        {"[{\"o\":{\"k\":1,\"k\":{}}}]", false},
        {"{\"a\":92233720368547758080}", false},             // past 64 bits
        {"{\"a\":[[{\"b\":92233720368547758080}]]}", true},  // never typed: no class inside arrays of arrays
        {"{\"a\":\"\\udc00\"}", false},                      // a lone surrogate
        {"{\"a\":\"\xC3\x28\"}", false},                     // no UTF-8
        {"{\"a\":1} \xFF", false},                           // after the value: the tree reads it
        {std::string("{\"a\":1}\0{\"b\":2}", 15), true},
        {std::string("{\"a\":\0}", 7), false},
        {"{\"q\":[{\"y\":1},null]}", true},  // arrays of non-objects
        {"{\"q\":[1,{\"y\":1}]}", true},
        {"[{\"q\":[]},{\"q\":[{\"y\":1}]}]", true},
        {"[{\"a\":{\"x\":1}},{\"a\":null},{\"a\":{\"y\":\"2023-01-02T03:04:05Z\"}}]", true},
        {"[{\"d\":\"2023-01-02T03:04:05Z\"},{\"d\":\"2023-02-30T03:04:05Z\"}]", true},
        {"[{\"n\":-2147483649},{\"n\":2147483647},{\"n\":-9223372036854775808}]", true},
        {"{\"a\":1} trailing", true},
        {"[]", false},
        {"[1]", false},
        {"\"text\"", false},
        {"", false},
    };
    for (const auto& c : cases) {
        const std::string name = "sample " + c.sample.substr(0, 80);
        const Counts counts = ExpectSameBothWays(name, c.sample, sets);
        EXPECT_EQ(counts.onePass > 0, c.onePass) << name;
    }
}

// A random sample: objects nested in objects and arrays, arrays of arrays, members that come
// and go, values of mixed kinds, nulls, dates and near-dates, integers at the 32- and 64-bit
// edges and past them, floats, keys that are hard to name or to quote, now and then a repeated
// key, and sometimes a root that is no sample at all.
class RandomSample {
public:
    explicit RandomSample(uint32_t seed) : _random(seed) {}

    std::string Make() {
        std::string out;
        switch (Pick(20)) {
            case 0: Scalar(out); return out;
            case 1: return "[]";
            case 2:
                out = "[{\"a\":1},";
                Scalar(out);
                return out + "]";
            case 3: out = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n"; break;
            case 4: Object(out, 0); return out;
            default: break;
        }
        out += '[';
        for (int i = 0, n = 1 + Pick(6); i < n; ++i) {
            if (i) out += Pick(2) ? "," : ",\n  ";
            Object(out, 0);
        }
        out += ']';
        if (Pick(10) == 0) out += " trailing text";
        return out;
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_random); }

    void Key(std::string& out) {
        static const char* keys[] = {"id",      "name",       "Name",       "value",     "items",      "children",
                                     "tags",    "",           "a b",        "\\\"q\\\"", "caf\\u00e9", "\\u2028x",
                                     "class",   "1abc",       "first_name", "firstName", "data",       "ITEMS",
                                     "address", "categories", "x"};
        out += '"';
        out += keys[Pick(sizeof keys / sizeof *keys)];
        out += "\":";
    }

    void Scalar(std::string& out) {
        static const char* scalars[] = {"0",
                                        "1",
                                        "-5",
                                        "2147483646",
                                        "2147483647",
                                        "2147483648",
                                        "-2147483648",
                                        "-2147483649",
                                        "9223372036854775807",
                                        "-9223372036854775808",
                                        "1.0",
                                        "2.5",
                                        "-0.0",
                                        "1e5",
                                        "3E-2",
                                        "true",
                                        "false",
                                        "null",
                                        "\"\"",
                                        "\"text\"",
                                        "\"a\\nb\\u0001\"",
                                        "\"caf\\u00e9 \\ud83d\\ude00\"",
                                        "\"2023-01-02T03:04:05Z\"",
                                        "\"2023-01-02T03:04:05.1234567+02:00\"",
                                        "\"2023-13-02T03:04:05\"",
                                        "\"2023-01-02\"",
                                        "\"\\/Date(1234567890)\\/\"",
                                        "\"/Date()/\"",
                                        "\"*/ end\""};
        const int n = sizeof scalars / sizeof *scalars;
        // Big integers only now and then: each one ends its run with an error.
        if (Pick(60) == 0)
            out += "92233720368547758080";
        else
            out += scalars[Pick(n)];
    }

    void Value(std::string& out, int depth) {
        const int kind = depth > 4 ? 0 : Pick(10);
        if (kind <= 4)
            Scalar(out);
        else if (kind <= 6)
            Object(out, depth + 1);
        else
            Array(out, depth + 1);
    }

    void Array(std::string& out, int depth) {
        out += '[';
        const int shape = Pick(4);  // objects, scalars, arrays, anything
        for (int i = 0, n = Pick(4); i < n; ++i) {
            if (i) out += ',';
            if (depth > 4 || shape == 1)
                Scalar(out);
            else if (shape == 0)
                Pick(12) ? Object(out, depth + 1) : Scalar(out);
            else if (shape == 2)
                Array(out, depth + 1);
            else
                Value(out, depth);
        }
        out += ']';
    }

    void Object(std::string& out, int depth) {
        out += '{';
        std::vector<std::string> used;
        for (int i = 0, n = Pick(6); i < n; ++i) {
            std::string key;
            Key(key);
            // Keys mostly unique within an object; a repeat now and then.
            if (std::find(used.begin(), used.end(), key) != used.end() && Pick(15)) continue;
            used.push_back(key);
            if (out.back() != '{') out += ',';
            out += key;
            Value(out, depth);
        }
        out += '}';
    }

    std::mt19937 _random;
};

// Seeds in blocks, so that the blocks run side by side.
class RandomSamples : public testing::TestWithParam<uint32_t> {};

TEST_P(RandomSamples, SameOutputBothWaysInEveryOptionSet) {
    constexpr uint32_t kBlock = 20;
    const std::vector<Options> sets = AllOptionSets();
    int onePassSamples = 0;
    for (uint32_t seed = GetParam() * kBlock + 1; seed <= (GetParam() + 1) * kBlock; ++seed) {
        const std::string sample = RandomSample(seed).Make();
        onePassSamples += ExpectSameBothWays("seed " + std::to_string(seed) + ": " + sample, sample, sets).onePass > 0;
    }
    // Most random samples are read in one pass; the rest show the tree's errors and repeats.
    EXPECT_GE(onePassSamples, int(kBlock) / 3);
}

INSTANTIATE_TEST_SUITE_P(OnePassMatchesTree, RandomSamples, testing::Range(0u, 10u));

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
