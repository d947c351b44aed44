#include "Plugins/ProtocolTools/VantrelLib/Properties/Resources.h"

#include "platform/errors/Exceptions.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Quorvel::JsonClassGenerator::Properties::ResourceEntry;
using Quorvel::JsonClassGenerator::Properties::Resources;
using Quorvel::JsonClassGenerator::Properties::ResourceSetReader;

namespace {

std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ResourcesTest : public testing::Test {
protected:
    void TearDown() override { Resources::SetCulture(std::nullopt); }
};

TEST_F(ResourcesTest, JsonClassHelperIsTheSourceFileByteForByte) {
    std::vector<std::uint8_t> file = ReadFile(AOT_SOURCE_DIR "/Plugins/ProtocolTools/VantrelLib/JsonClassHelper.cs");
    ASSERT_FALSE(file.empty());
    auto bytes = Resources::JsonClassHelper();
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), file);
}

TEST_F(ResourcesTest, ReaderIsMadeOnceAndCultureDoesNotChangeTheLookup) {
    const ResourceSetReader& first = Resources::ResourceManager();
    EXPECT_EQ(&first, &Resources::ResourceManager());
    EXPECT_EQ(first.BaseName(), "Quorvel.JsonClassGenerator.Properties.Resources");

    auto neutral = Resources::JsonClassHelper();
    EXPECT_EQ(Resources::Culture(), std::nullopt);
    Resources::SetCulture("de-DE");
    EXPECT_EQ(Resources::Culture(), "de-DE");
    auto german = Resources::JsonClassHelper();
    ASSERT_TRUE(neutral && german);
    EXPECT_EQ(neutral->data(), german->data());
    EXPECT_EQ(neutral->size(), german->size());
}

TEST(ResourceSetReaderTest, LooksUpByExactNameAndChecksTheKind) {
    static const std::uint8_t bytes[] = {0x00, 0xFF, 0x41};
    static const std::uint8_t text[] = {'h', 'i'};
    ResourceSetReader set("Test.Set",
                          {{"Blob", ResourceEntry::Kind::Bytes, bytes}, {"Note", ResourceEntry::Kind::Text, text}});

    auto blob = set.GetBytes("Blob");
    ASSERT_TRUE(blob.has_value());
    EXPECT_EQ(std::vector<std::uint8_t>(blob->begin(), blob->end()), (std::vector<std::uint8_t>{0x00, 0xFF, 0x41}));
    EXPECT_EQ(set.GetString("Note"), "hi");

    EXPECT_EQ(set.GetBytes("blob"), std::nullopt);
    EXPECT_EQ(set.GetObject("Missing"), nullptr);
    EXPECT_THROW(set.GetBytes("Note"), platform::InvalidCastException);
    EXPECT_THROW(set.GetString("Blob"), platform::InvalidCastException);
}

TEST(ResourceSetReaderTest, UnknownSetFailsOnLookup) {
    ResourceSetReader set("No.Such.Set");
    try {
        set.GetObject("JsonClassHelper");
        FAIL() << "expected an invalid-operation error";
    } catch (const platform::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "The resource set \"No.Such.Set\" is not part of this library.");
    }
}

}  // namespace
