#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/code/AssemblyLoader.h"
#include "platform/code/MetadataImage.h"
#include "platform/engine/Application.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Template.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/CodeTestFiles.h"
#include "tests/support/PlayerFixture.h"

namespace platform::code {
namespace {

using console::LogLevel;
using engine::Application;
using engine::ComponentRegistry;
using engine::Player;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The loader's state lasts for the process, as loaded code does: each test holds whether or
// not another test of this binary loaded the demo image before it.
class AssemblyLoaderTest : public engine::testing::PlayerFixture {
public:
    static std::string DemoImage() { return codetest::DemoFile("DefaultPackage/HotUpdate.dll"); }

    // The demo image loaded, by this call or an earlier one.
    static void EnsureDemoLoaded() {
        auto bytes = DemoImage();
        auto loaded = AssemblyLoader::Load(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "HotUpdate.dll");
        ASSERT_THAT(loaded.componentTypes, ElementsAre("DemoGame"));
    }
};

TEST_F(AssemblyLoaderTest, TheDemoImageRegistersItsComponentAndTakesTheHandOver) {
    EnsureDemoLoaded();
    ASSERT_TRUE(ComponentRegistry::Contains("DemoGame"));

    // The asset package's template names the component the image brought.
    auto prefab = engine::Template::Parse(
        codetest::ReadBytes(std::string(AOT_SOURCE_DIR) + "/examples/demo/ResourcePackage/HotUpdatePrefab.json"),
        "HotUpdatePrefab");
    auto* object = engine::Instantiate(prefab);
    auto* game = object->GetComponent("DemoGame");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->TypeName(), "DemoGame");
    console.Clear();

    const std::string bean = R"({"debug":true,"appVersion":"1.0.0"})";
    EXPECT_TRUE(object->SendMessage("AotToHotUpdate", bean));
    EXPECT_THAT(console.Messages(), ElementsAre("AotToHotUpdate " + bean));
    EXPECT_TRUE(Application::IsQuitRequested());
    EXPECT_EQ(Player::Run({}, 10.0), Player::RunResult::Quit);
}

TEST_F(AssemblyLoaderTest, TheSameImageTwiceRegistersOnceWithAWarning) {
    EnsureDemoLoaded();
    console.Clear();
    auto again = AssemblyLoader::Load(DemoImage(), "HotUpdate.dll");
    EXPECT_TRUE(again.alreadyLoaded);
    EXPECT_THAT(again.componentTypes, ElementsAre("DemoGame"));
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("HotUpdate.dll is loaded already")));
    EXPECT_THAT(console.Messages(LogLevel::Error), IsEmpty());
    EXPECT_NE(ComponentRegistry::Create("DemoGame"), nullptr);
}

TEST_F(AssemblyLoaderTest, AnotherImageWithATakenComponentNameKeepsTheFirstRegistration) {
    EnsureDemoLoaded();
    auto before = ComponentRegistry::Create("DemoGame");
    // Different bytes, same code: the loader takes it for another image and loads it.
    static int copies = 0;
    auto copy = DemoImage() + std::string(16, '\0') + std::to_string(++copies);
    console.Clear();
    auto loaded = AssemblyLoader::Load(copy, "HotUpdate-copy.dll");
    EXPECT_FALSE(loaded.alreadyLoaded);
    EXPECT_THAT(loaded.componentTypes, IsEmpty());
    EXPECT_THAT(console.Messages(LogLevel::Warning),
                ElementsAre("component type \"DemoGame\" of HotUpdate-copy.dll is registered already; "
                            "the first registration stays"));
    // Still the first image's type.
    auto after = ComponentRegistry::Create("DemoGame");
    EXPECT_EQ(&typeid(*after), &typeid(*before));
}

TEST_F(AssemblyLoaderTest, AnImageLoadedAfterAnotherIsLoadedItself) {
    // Each image is loaded from a memory file of its own; one loaded before must never be
    // taken for the next.
    EnsureDemoLoaded();
    EXPECT_THROW(AssemblyLoader::Load(codetest::ReadBytes(AOT_CODE_FIXTURE_NO_ENTRY), "NoEntry.so"), FormatException);
    EXPECT_THROW(AssemblyLoader::Load(codetest::ReadBytes(AOT_CODE_FIXTURE_NO_ENTRY), "NoEntry.so"), FormatException);
}

TEST_F(AssemblyLoaderTest, AFailingEntryIsReportedAndWhatItRegisteredStays) {
    static int copies = 0;  // fresh bytes each run, so that the entry runs each time
    auto bytes = codetest::ReadBytes(AOT_CODE_FIXTURE_THROWING_ENTRY) + std::to_string(++copies);
    try {
        AssemblyLoader::Load(bytes, "Throwing.dll");
        FAIL() << "no error";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Throwing.dll: its registration entry failed: no more room");
    }
    EXPECT_NE(ComponentRegistry::Create("Fixture.HalfRegistered"), nullptr);
}

struct BadImage {
    const char* label;
    std::string (*bytes)();
    const char* message;
};

std::string Patched(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

class AssemblyLoaderBadBytes : public AssemblyLoaderTest, public ::testing::WithParamInterface<BadImage> {};

TEST_P(AssemblyLoaderBadBytes, RaiseAClearFormatError) {
    auto names = AssemblyLoader::LoadedNames();
    try {
        AssemblyLoader::Load(GetParam().bytes(), "Bad.dll");
        FAIL() << "no error";
    } catch (const FormatException& e) {
        EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
    }
    EXPECT_EQ(AssemblyLoader::LoadedNames(), names);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AssemblyLoaderBadBytes,
    ::testing::Values(BadImage{"Empty", [] { return std::string(); }, "Bad.dll is not a code image: not an ELF file"},
                      BadImage{"Garbage", [] { return std::string(4096, '\x5a'); },
                               "Bad.dll is not a code image: not an ELF file"},
                      BadImage{"MetadataImage",
                               [] {
                                   return MetadataImage{"mscorlib.dll", {"A"}}.Write();
                               },
                               "Bad.dll is not a code image: not an ELF file"},
                      // e_type 2: an executable, not a shared object.
                      BadImage{"ElfExecutable", [] { return Patched(AssemblyLoaderTest::DemoImage(), 16, 2); },
                               "Bad.dll is not a code image: an ELF file but not a shared library"},
                      BadImage{"CutShort", [] { return AssemblyLoaderTest::DemoImage().substr(0, 512); },
                               "Bad.dll is not a loadable code image: "},
                      BadImage{"NoRegistrationEntry", [] { return codetest::ReadBytes(AOT_CODE_FIXTURE_NO_ENTRY); },
                               "Bad.dll has no registration entry \"aot_register_components\""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace platform::code
