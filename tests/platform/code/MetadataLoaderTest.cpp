#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/code/MetadataImage.h"
#include "platform/code/MetadataLoader.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/CodeTestFiles.h"

namespace platform::code {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;

class MetadataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { MetadataLoader::Reset(); }
    void TearDown() override { MetadataLoader::Reset(); }
};

TEST(MetadataNames, ModeAndResultCodesHaveFixedNames) {
    EXPECT_STREQ(NameOf(MetadataMode::SuperSet), "SuperSet");
    EXPECT_STREQ(NameOf(MetadataLoadResult::OK), "OK");
    EXPECT_STREQ(NameOf(MetadataLoadResult::NOT_LIBRARY_IMAGE), "NOT_LIBRARY_IMAGE");
    EXPECT_STREQ(NameOf(MetadataLoadResult::BAD_IMAGE_FORMAT), "BAD_IMAGE_FORMAT");
    EXPECT_STREQ(NameOf(MetadataLoadResult::LIBRARY_ALREADY_LOADED), "LIBRARY_ALREADY_LOADED");
    EXPECT_STREQ(NameOf(MetadataLoadResult::INVALID_MODE), "INVALID_MODE");
    EXPECT_STREQ(NameOf(static_cast<MetadataMode>(77)), "unknown");
}

TEST_F(MetadataLoaderTest, TheDemoLibrariesAreAcceptedInOrder) {
    for (const char* name : {"mscorlib.dll", "System.dll", "System.Core.dll"}) {
        auto bytes = codetest::DemoFile(std::string("DefaultPackage/") + name);
        std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
        EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(raw, MetadataMode::SuperSet), MetadataLoadResult::OK)
            << name;
    }
    EXPECT_THAT(MetadataLoader::SupplementedLibraries(), ElementsAre("mscorlib.dll", "System.dll", "System.Core.dll"));
    // The type list was read, comments skipped.
    auto types = MetadataLoader::TypesOf("mscorlib.dll");
    ASSERT_TRUE(types.has_value());
    EXPECT_EQ(types->front(), "System.Object");
    EXPECT_THAT(*types, Contains("System.Collections.Generic.Dictionary`2<System.String,System.Object>"));
}

TEST_F(MetadataLoaderTest, TheSameLibraryTwiceIsRefusedAndKeepsTheFirstImage) {
    MetadataImage first{"Game.Lib.dll", {"A", "B"}};
    MetadataImage second{"Game.Lib.dll", {"C"}};
    EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(first.Write(), MetadataMode::SuperSet), MetadataLoadResult::OK);
    EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(first.Write(), MetadataMode::SuperSet),
              MetadataLoadResult::LIBRARY_ALREADY_LOADED);
    EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(second.Write(), MetadataMode::SuperSet),
              MetadataLoadResult::LIBRARY_ALREADY_LOADED);
    EXPECT_THAT(*MetadataLoader::TypesOf("Game.Lib.dll"), ElementsAre("A", "B"));
    EXPECT_THAT(MetadataLoader::SupplementedLibraries(), ElementsAre("Game.Lib.dll"));
}

struct BadBytes {
    const char* label;
    std::string bytes;
    MetadataLoadResult code;
};

class MetadataLoaderBadBytes : public MetadataLoaderTest, public ::testing::WithParamInterface<BadBytes> {};

TEST_P(MetadataLoaderBadBytes, GiveTheirCodeAndSupplementNothing) {
    EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(GetParam().bytes, MetadataMode::SuperSet), GetParam().code);
    EXPECT_TRUE(MetadataLoader::SupplementedLibraries().empty());
}

const std::string kHead = "AOT-METADATA-IMAGE 1\n";

INSTANTIATE_TEST_SUITE_P(
    Table, MetadataLoaderBadBytes,
    ::testing::Values(
        BadBytes{"Empty", "", MetadataLoadResult::NOT_LIBRARY_IMAGE},
        BadBytes{"Garbage", "\x13\x37 not an image at all", MetadataLoadResult::NOT_LIBRARY_IMAGE},
        BadBytes{"ElfFile",
                 std::string("\x7f"
                             "ELF\x02\x01\x01",
                             7) +
                     std::string(64, '\0'),
                 MetadataLoadResult::NOT_LIBRARY_IMAGE},
        BadBytes{"OtherVersion", "AOT-METADATA-IMAGE 2\nlibrary a.dll\nend\n", MetadataLoadResult::NOT_LIBRARY_IMAGE},
        BadBytes{"HeaderOnly", kHead, MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"NoEndLine", kHead + "library a.dll\ntype A\n", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"CutMidLine", kHead + "library a.dll\ntype A", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"BytesAfterEnd", kHead + "library a.dll\nend\nx", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"TypeBeforeLibrary", kHead + "type A\nlibrary a.dll\nend\n", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"PathAsLibraryName", kHead + "library ../a.dll\nend\n", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"CarriageReturns", kHead + "library a.dll\r\nend\r\n", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"TypeTwice", kHead + "library a.dll\ntype A\ntype A\nend\n", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"TypeWithSpace", kHead + "library a.dll\ntype A B\nend\n", MetadataLoadResult::BAD_IMAGE_FORMAT},
        BadBytes{"UnknownLine", kHead + "library a.dll\nclass A\nend\n", MetadataLoadResult::BAD_IMAGE_FORMAT}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(MetadataLoaderTest, AnUnknownModeIsRefusedBeforeTheBytesAreRead) {
    auto image = MetadataImage{"a.dll", {}}.Write();
    EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(image, static_cast<MetadataMode>(0)),
              MetadataLoadResult::INVALID_MODE);
    EXPECT_FALSE(MetadataLoader::IsSupplemented("a.dll"));
    EXPECT_EQ(MetadataLoader::LoadMetadataForAOTAssembly(image, MetadataMode::SuperSet), MetadataLoadResult::OK);
}

TEST(MetadataImageTest, WriteAndParseAgreeAndWriteRefusesWhatParseWould) {
    MetadataImage image{"System.Core.dll", {"System.Linq.Enumerable", "System.Func`2<System.Int32,System.Boolean>"}};
    auto bytes = image.Write();
    EXPECT_EQ(bytes, kHead +
                         "library System.Core.dll\ntype System.Linq.Enumerable\n"
                         "type System.Func`2<System.Int32,System.Boolean>\nend\n");
    auto back = MetadataImage::Parse(bytes);
    EXPECT_EQ(back.library, image.library);
    EXPECT_EQ(back.types, image.types);

    EXPECT_THROW((MetadataImage{"", {}}.Write()), ArgumentException);
    EXPECT_THROW((MetadataImage{"dir/a.dll", {}}.Write()), ArgumentException);
    EXPECT_THROW((MetadataImage{"a.dll", {"two words"}}.Write()), ArgumentException);
    EXPECT_THROW((MetadataImage{"a.dll", {"A", "A"}}.Write()), ArgumentException);
}

}  // namespace
}  // namespace platform::code
