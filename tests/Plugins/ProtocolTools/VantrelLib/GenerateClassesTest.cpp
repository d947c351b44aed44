// The run: option checks and their order, the sample forms, the root values, and the
// used-once rule.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Plugins/ProtocolTools/VantrelLib/CodeWriters/CSharpCodeWriter.h"
#include "Plugins/ProtocolTools/VantrelLib/FieldInfo.h"
#include "Plugins/ProtocolTools/VantrelLib/JsonClassGenerator.h"
#include "platform/errors/Exceptions.h"
#include "platform/json/JsonReaderException.h"
#include "tests/support/RecordingWriter.h"

namespace Quorvel::JsonClassGenerator {
namespace {

using CodeWriters::CSharpCodeWriter;

std::unique_ptr<JsonClassGenerator> NewGenerator(const std::string& example) {
    JsonClassGenerator::Init();
    auto g = std::make_unique<JsonClassGenerator>();
    g->Example(example);
    g->MainClass("Root");
    return g;
}

// Class names with their member names and type names, in the order of Types.
std::string Shape(const JsonClassGenerator& g) {
    std::string out;
    for (const JsonTypePtr& t : *g.Types()) {
        out += t->AssignedName().value_or("?") + (t->IsRoot() ? "*" : "") + "(";
        for (const FieldInfo& f : *t->Fields()) out += f.MemberName() + ":" + f.Type()->GetTypeName() + " ";
        out += ") ";
    }
    return out;
}

TEST(GenerateClasses, FreshObjectHasEveryOptionUnsetAndARunStoresTheCSharpWriter) {
    JsonClassGenerator g;
    EXPECT_FALSE(g.Example() || g.TargetFolder() || g.Namespace() || g.SecondaryNamespace() || g.MainClass());
    EXPECT_FALSE(g.UseProperties() || g.InternalVisibility() || g.ExplicitDeserialization() || g.NoHelperClass() ||
                 g.UsePascalCase() || g.UseNestedClasses() || g.ApplyObfuscationAttributes() || g.SingleFile() ||
                 g.AlwaysUseNullableValues() || g.ExamplesInDocumentation() || g.UseNamespaces());
    EXPECT_EQ(g.CodeWriter(), nullptr);
    EXPECT_EQ(g.OutputStream(), nullptr);
    EXPECT_FALSE(g.Types().has_value());

    auto run = NewGenerator(R"({"a":1})");
    run->GenerateClasses();
    EXPECT_NE(dynamic_cast<CSharpCodeWriter*>(run->CodeWriter().get()), nullptr);
    ASSERT_TRUE(run->Types());
    EXPECT_EQ(Shape(*run), "Root*(a:int ) ");
}

TEST(GenerateClasses, ASecondRunIsRefusedAlsoAfterAFailedFirst) {
    const char* message = "This instance of JsonClassGenerator has already been used. Please create a new instance.";
    for (const char* example : {R"({"a":1})", "not json"}) {
        SCOPED_TRACE(example);
        auto g = NewGenerator(example);
        try {
            g->GenerateClasses();
        } catch (const platform::Exception&) {
        }
        try {
            g->GenerateClasses();
            FAIL() << "second run accepted";
        } catch (const platform::InvalidOperationException& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

TEST(GenerateClasses, ExplicitModeNeedsTheCSharpWriterAndThatTestComesFirst) {
    const char* message = "Explicit deserialization is obsolete and is only supported by the C# provider.";
    auto g = NewGenerator(R"({"a":1})");
    g->ExplicitDeserialization(true);
    g->CodeWriter(std::make_shared<RecordingWriter>());
    try {
        g->GenerateClasses();
        FAIL();
    } catch (const platform::ArgumentException& e) {
        EXPECT_EQ(e.Message(), message);
    }
    // Still fresh: without explicit mode the same object runs.
    g->ExplicitDeserialization(false);
    EXPECT_NO_THROW(g->GenerateClasses());
    // Used now, but the writer test still answers first.
    g->ExplicitDeserialization(true);
    EXPECT_THROW(
        try { g->GenerateClasses(); } catch (const platform::ArgumentException& e) {
            EXPECT_EQ(e.Message(), message);
            throw;
        },
        platform::ArgumentException);

    // A class derived from the C# writer passes, and so does no writer at all.
    struct DerivedWriter : CSharpCodeWriter {};
    auto derived = NewGenerator(R"({"a":1})");
    derived->ExplicitDeserialization(true);
    derived->CodeWriter(std::make_shared<DerivedWriter>());
    EXPECT_NO_THROW(derived->GenerateClasses());
    auto none = NewGenerator(R"({"a":1})");
    none->ExplicitDeserialization(true);
    EXPECT_NO_THROW(none->GenerateClasses());
    EXPECT_NE(dynamic_cast<CSharpCodeWriter*>(none->CodeWriter().get()), nullptr);
}

TEST(GenerateClasses, AnHttpResponseGivesTheClassesOfItsBody) {
    const std::string body = R"({"name":"x","address":{"city":"y"}})";
    auto plain = NewGenerator(body);
    plain->GenerateClasses();
    auto http = NewGenerator("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nX-A: b\r\n\r\n" + body);
    http->GenerateClasses();
    EXPECT_EQ(Shape(*http), Shape(*plain));
    EXPECT_EQ(Shape(*http), "Address(city:string ) Root*(name:string address:Address ) ");

    // Only "HTTP/" at the very start makes a response; its head needs the CR LF CR LF line.
    auto blank = NewGenerator(" HTTP/1.1 200 OK\r\n\r\n" + body);
    EXPECT_THROW(blank->GenerateClasses(), platform::json::JsonReaderException);
    auto lineFeeds = NewGenerator("HTTP/1.1 200 OK\nContent-Type: application/json\n\n" + body);
    EXPECT_THROW(lineFeeds->GenerateClasses(), platform::ArgumentOutOfRangeException);
    EXPECT_FALSE(lineFeeds->Types());
}

TEST(GenerateClasses, RootValues) {
    const char* general = "Sample JSON must be either a JSON array, or a JSON object.";
    const std::string deep = std::string(65, '[') + std::string(65, ']');
    struct Case {
        std::string example;
        enum { Ok, OutOfRange, InvalidCast, General, Reader } outcome;
        const char* shape;
    };
    const Case cases[] = {
        {R"([{"a":1},{"a":2,"b":"x"}])", Case::Ok, "Root*(a:int b:string ) "},
        {R"({"a":1.5})", Case::Ok, "Root*(a:float ) "},
        {R"({"a":true} {"b": "ignored"})", Case::Ok, "Root*(a:bool ) "},
        {R"({"a":1}])", Case::Ok, "Root*(a:int ) "},
        {"[]", Case::OutOfRange, ""},
        {"[1,2]", Case::InvalidCast, nullptr},
        {R"([{"a":1},null])", Case::InvalidCast, nullptr},
        {R"("text")", Case::General, nullptr},
        {"42", Case::General, nullptr},
        {"true", Case::General, nullptr},
        {"null", Case::General, nullptr},
        {"", Case::Reader, nullptr},
        {"{", Case::Reader, nullptr},
        {deep, Case::Reader, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        auto g = NewGenerator(c.example);
        switch (c.outcome) {
            case Case::Ok:
                g->GenerateClasses();
                EXPECT_EQ(Shape(*g), c.shape);
                break;
            case Case::OutOfRange:
                EXPECT_THROW(g->GenerateClasses(), platform::ArgumentOutOfRangeException);
                ASSERT_TRUE(g->Types());
                EXPECT_TRUE(g->Types()->empty());
                break;
            case Case::InvalidCast:
                EXPECT_THROW(g->GenerateClasses(), platform::InvalidCastException);
                EXPECT_FALSE(g->Types());
                break;
            case Case::General:
                try {
                    g->GenerateClasses();
                    ADD_FAILURE();
                } catch (const platform::Exception& e) {
                    EXPECT_STREQ(e.Kind(), "error");
                    EXPECT_EQ(e.Message(), general);
                }
                EXPECT_FALSE(g->Types());
                break;
            case Case::Reader: EXPECT_THROW(g->GenerateClasses(), platform::json::JsonReaderException); break;
        }
    }
}

TEST(GenerateClasses, TheRootKeepsMainClassUncheckedAndOtherRunsKeepTheirNamesUntilInit) {
    auto g = NewGenerator(R"({"address":{"city":"y"}})");
    g->MainClass("My Root");
    g->GenerateClasses();
    EXPECT_EQ(Shape(*g), "Address(city:string ) My Root*(address:Address ) ");

    // Without Init the names of the first run stay taken.
    JsonClassGenerator again;
    again.Example(R"({"address":{"city":"y"}})");
    again.MainClass("Root");
    again.GenerateClasses();
    EXPECT_EQ(Shape(again), "Root_Address(city:string ) Root*(address:Root_Address ) ");

    auto fresh = NewGenerator(R"({"address":{"city":"y"}})");
    fresh->GenerateClasses();
    EXPECT_EQ(Shape(*fresh), "Address(city:string ) Root*(address:Address ) ");
}

TEST(GenerateClasses, NestedClassesNeverTakeTheNameOfAMemberOfTheWrapper) {
    const char* sample = R"({"outcome_status":{"a":1},"address":{"b":1}})";
    auto plain = NewGenerator(sample);
    plain->UseNestedClasses(true);
    plain->GenerateClasses();
    EXPECT_EQ(Shape(*plain),
              "OutcomeStatus(a:int ) Root_Address(b:int ) Root*(outcome_status:OutcomeStatus address:Root_Address ) ");
    // Pascal casing names the member OutcomeStatus: the class takes the fallback.
    auto pascal = NewGenerator(sample);
    pascal->UseNestedClasses(true);
    pascal->UsePascalCase(true);
    pascal->GenerateClasses();
    EXPECT_EQ(
        Shape(*pascal),
        "Root_OutcomeStatus(A:int ) Root_Address(B:int ) Root*(OutcomeStatus:Root_OutcomeStatus Address:Root_Address ) ");
}

TEST(GenerateClasses, ReadOnlyOptions) {
    auto flat = NewGenerator(R"({"a":1})");
    flat->GenerateClasses();
    EXPECT_FALSE(flat->HasSecondaryClasses());
    auto nested = NewGenerator(R"({"a":{"b":1}})");
    nested->GenerateClasses();
    EXPECT_TRUE(nested->HasSecondaryClasses());

    JsonClassGenerator g;
    EXPECT_FALSE(g.UseNamespaces());
    g.Namespace("");
    EXPECT_TRUE(g.UseNamespaces());
    g.Namespace(std::nullopt);
    EXPECT_FALSE(g.UseNamespaces());
}

TEST(GenerateClasses, InferenceErrorsLeaveTheClassesFinishedSoFar) {
    auto g = NewGenerator(R"({"a":{"x":1},"q":[{"y":1},null]})");
    try {
        g->GenerateClasses();
        FAIL();
    } catch (const platform::NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "Arrays of non-objects are not supported yet.");
    }
    ASSERT_TRUE(g->Types());
    EXPECT_EQ(Shape(*g), "A(x:int ) ");
}

}  // namespace
}  // namespace Quorvel::JsonClassGenerator
