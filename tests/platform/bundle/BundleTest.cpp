#include "platform/bundle/Bundle.h"

#include "platform/bundle/BundleLoadRequest.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/bundle/MemoryReadStream.h"
#include "platform/bundle/Scramble.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform::bundle;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::uint32_t Crc(const Bytes& bytes) {
    return static_cast<std::uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
}

// A stored scrambled bundle read back through an unscrambling stream, as the launcher's
// stream does it; it also records the largest read asked of it.
class XorStream final : public MemoryReadStream {
public:
    XorStream(Bytes stored, std::uint8_t key) : MemoryReadStream(std::move(stored)), _key(key) {}
    std::int32_t Read(Bytes& array, std::int32_t offset, std::int32_t count) override {
        largestRead = std::max(largestRead, count);
        std::int32_t n = MemoryReadStream::Read(array, offset, count);
        XorBytes(array.data() + offset, static_cast<std::size_t>(n), _key);
        return n;
    }
    std::int32_t largestRead = 0;

private:
    std::uint8_t _key;
};

class ThrowingStream final : public MemoryReadStream {
public:
    using MemoryReadStream::MemoryReadStream;
    std::int32_t Read(Bytes&, std::int32_t, std::int32_t) override { throw std::runtime_error("disk gone"); }
};

class BundleTest : public testing::Test {
protected:
    Bytes _plain;
    const std::string _big = testsupport::PatternBytes(5000, 3);

    void SetUp() override {
        BundleWriter writer;
        writer.Add("HotUpdatePrefab", ToBytes(R"({"name":"HotUpdatePrefab"})"));
        writer.Add("empty", {});
        writer.Add("big", ToBytes(_big));
        _plain = writer.ToBytes();
    }
    static BundleLoadResult LoadBytes(Bytes bytes, std::optional<std::uint32_t> crc = std::nullopt) {
        return Bundle::LoadFromStream(std::make_shared<MemoryReadStream>(std::move(bytes)), crc);
    }
};

TEST_F(BundleTest, RoundTripKeepsNamesOrderAndBytes) {
    auto loaded = LoadBytes(_plain, Crc(_plain));
    ASSERT_TRUE(loaded) << loaded.error;
    auto& bundle = *loaded.bundle;
    EXPECT_EQ(bundle.AssetNames(), (std::vector<std::string>{"HotUpdatePrefab", "empty", "big"}));
    std::string error;
    EXPECT_EQ(bundle.LoadAssetText("HotUpdatePrefab", error), R"({"name":"HotUpdatePrefab"})");
    EXPECT_EQ(bundle.LoadAssetText("big", error), _big);
    EXPECT_EQ(bundle.LoadAssetBytes("empty", error), Bytes{});
    EXPECT_FALSE(bundle.LoadAssetBytes("missing", error));
    EXPECT_EQ(error, "Bundle has no asset \"missing\"");
}

TEST_F(BundleTest, ScrambledBundleLoadsThroughUnscramblingStreamWithTheBufferSize) {
    constexpr std::uint8_t kKey = 0xA7;
    Bytes stored = _plain;
    XorBytes(stored.data(), stored.size(), kKey);
    ASSERT_NE(stored, _plain);
    auto stream = std::make_shared<XorStream>(stored, kKey);
    auto loaded = Bundle::LoadFromStream(stream, Crc(_plain), 1024);
    ASSERT_TRUE(loaded) << loaded.error;
    std::string error;
    EXPECT_EQ(loaded.bundle->LoadAssetText("big", error), _big);
    EXPECT_EQ(loaded.bundle->LoadAssetText("HotUpdatePrefab", error), R"({"name":"HotUpdatePrefab"})");
    EXPECT_EQ(stream->largestRead, 1024);

    // Read plainly, the stored form is not a bundle.
    auto raw = LoadBytes(stored);
    EXPECT_FALSE(raw);
    EXPECT_EQ(raw.error, "Bundle: not a bundle (bad magic)");
}

TEST_F(BundleTest, CrcMismatchIsRefusedBeforeAnythingIsRead) {
    Bytes damaged = _plain;
    damaged.back() ^= 0x01;  // in the payload: the index would still parse
    auto loaded = LoadBytes(damaged, Crc(_plain));
    EXPECT_FALSE(loaded);
    EXPECT_NE(loaded.error.find("CRC mismatch: expected "), std::string::npos) << loaded.error;
}

struct CorruptCase {
    const char* name;
    std::size_t at;  // byte to overwrite
    std::vector<std::uint8_t> with;
    const char* error;
};

class CorruptBundleTest : public BundleTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptBundleTest, GivesAClearError) {
    const auto& param = GetParam();
    Bytes bytes = _plain;
    std::copy(param.with.begin(), param.with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(param.at));
    auto loaded = LoadBytes(bytes);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(loaded.error, std::string("Bundle: ") + param.error);
}

// The first entry's name length sits at 24, its name at 28 (15 bytes), offset at 43, size at 51.
INSTANTIATE_TEST_SUITE_P(
    Fields, CorruptBundleTest,
    testing::Values(
        CorruptCase{"Magic", 0, {'X'}, "not a bundle (bad magic)"},
        CorruptCase{"Version", 8, {2}, "unknown format version 2"},
        CorruptCase{"HugeIndex", 16, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, "index larger than the file"},
        CorruptCase{"HugeCount", 12, {0xFF, 0xFF, 0xFF, 0x7F}, "more assets than the index can hold"},
        CorruptCase{"EmptyName", 24, {0, 0, 0, 0}, "bad asset name length in entry 0"},
        CorruptCase{"NameBeyondIndex", 24, {0xFF, 0xFF, 0, 0}, "bad asset name length in entry 0"},
        CorruptCase{
            "OffsetOutside", 43, {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0}, "asset \"HotUpdatePrefab\" lies outside the payload"},
        CorruptCase{"SizeOverflow",
                    51,
                    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
                    "asset \"HotUpdatePrefab\" lies outside the payload"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleTest, RepeatedNameAndIndexSizeMismatch) {
    BundleWriter writer;
    writer.Add("ab", ToBytes("1"));
    writer.Add("cd", ToBytes("2"));
    Bytes bytes = writer.ToBytes();
    auto second = std::search(bytes.begin(), bytes.end(), std::begin("cd"), std::begin("cd") + 2);
    std::copy_n("ab", 2, second);
    EXPECT_EQ(LoadBytes(bytes).error, "Bundle: asset \"ab\" listed twice");

    bytes = writer.ToBytes();
    bytes[12] = 1;  // one asset, but the index holds two
    EXPECT_EQ(LoadBytes(bytes).error, "Bundle: index size does not match its entries");
}

TEST_F(BundleTest, EveryTruncationAndByteFlipEndsCleanly) {
    for (std::size_t size = 0; size < _plain.size(); size += 7) {
        auto loaded = LoadBytes(Bytes(_plain.begin(), _plain.begin() + static_cast<std::ptrdiff_t>(size)));
        if (size < 100) {
            EXPECT_FALSE(loaded) << size;
        }
        if (!loaded) {
            EXPECT_FALSE(loaded.error.empty());
        }
    }
    for (std::size_t at = 0; at < 120; ++at) {
        Bytes bytes = _plain;
        bytes[at] ^= 0x80;
        auto loaded = LoadBytes(bytes);
        if (loaded) {
            std::string error;
            for (const auto& name : loaded.bundle->AssetNames()) loaded.bundle->LoadAssetBytes(name, error);
        } else {
            EXPECT_FALSE(loaded.error.empty()) << at;
        }
    }
}

TEST_F(BundleTest, StreamsThatCannotServeGiveErrors) {
    EXPECT_EQ(Bundle::LoadFromStream(nullptr, std::nullopt).error, "Bundle: no stream");
    auto closed = std::make_shared<MemoryReadStream>(_plain);
    closed->Close();
    EXPECT_EQ(Bundle::LoadFromStream(closed, std::nullopt).error, "Bundle: the stream cannot read and seek");
    EXPECT_EQ(Bundle::LoadFromStream(std::make_shared<ThrowingStream>(_plain), std::nullopt).error,
              "Bundle: stream failed: disk gone");
    EXPECT_EQ(LoadBytes(Bytes(10, 0)).error, "Bundle: too short (10 bytes)");
}

TEST_F(BundleTest, UnloadClosesTheStream) {
    auto stream = std::make_shared<MemoryReadStream>(_plain);
    auto loaded = Bundle::LoadFromStream(stream, Crc(_plain));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(stream->Closed());
    loaded.bundle->Unload();
    EXPECT_TRUE(stream->Closed());
    std::string error;
    EXPECT_FALSE(loaded.bundle->LoadAssetBytes("big", error));
    EXPECT_EQ(error, "Bundle is unloaded");
}

TEST_F(BundleTest, FromFile) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "a.bundle", std::string(_plain.begin(), _plain.end()));
    auto loaded = Bundle::LoadFromFile(dir / "a.bundle", Crc(_plain));
    ASSERT_TRUE(loaded) << loaded.error;
    std::string error;
    EXPECT_EQ(loaded.bundle->LoadAssetText("big", error), _big);
    auto missing = Bundle::LoadFromFile(dir / "none.bundle", std::nullopt);
    EXPECT_NE(missing.error.find("Cannot open"), std::string::npos);
}

TEST_F(BundleTest, RequestCompletesWithTheSameResult) {
    auto good = BundleLoadRequest::Start(std::make_shared<MemoryReadStream>(_plain), Crc(_plain));
    auto bad = BundleLoadRequest::Start(std::make_shared<MemoryReadStream>(_plain), Crc(_plain) ^ 1u);
    good->Wait();
    bad->Wait();
    ASSERT_TRUE(good->IsDone());
    ASSERT_TRUE(good->Result()) << good->Result().error;
    EXPECT_EQ(good->Result().bundle->AssetNames().size(), 3u);
    EXPECT_TRUE(bad->IsDone());
    EXPECT_NE(bad->Result().error.find("CRC mismatch"), std::string::npos);
}

TEST(BundleWriterTest, RefusesEmptyAndRepeatedNames) {
    BundleWriter writer;
    writer.Add("a", {});
    EXPECT_THROW(writer.Add("a", {}), platform::ArgumentException);
    EXPECT_THROW(writer.Add("", {}), platform::ArgumentException);
    EXPECT_THROW(writer.Add(std::string(70000, 'x'), {}), platform::ArgumentException);
}

}  // namespace
