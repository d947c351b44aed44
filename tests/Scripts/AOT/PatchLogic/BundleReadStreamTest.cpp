#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/AOT/PatchLogic/BundleReadStream.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleLoadRequest.h"
#include "platform/bundle/BundleWriter.h"
#include "platform/bundle/Scramble.h"
#include "platform/errors/Exceptions.h"
#include "platform/fs/Files.h"
#include "platform/fs/IOException.h"
#include "tests/support/TempDir.h"

#include <zlib.h>

namespace {

class BundleReadStreamTest : public testing::Test {
protected:
    void SetUp() override {
        platform::bundle::BundleWriter writer;
        // Bigger than the 1024-byte read buffer, so the loader reads it in many pieces.
        std::vector<std::uint8_t> big(5000);
        for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
        writer.Add("HotUpdatePrefab", std::vector<std::uint8_t>{'{', '}'});
        writer.Add("Big", big);
        _plain = writer.ToBytes();
        _crc = static_cast<std::uint32_t>(crc32(0, _plain.data(), static_cast<uInt>(_plain.size())));
        std::vector<std::uint8_t> stored = _plain;
        platform::bundle::XorBytes(stored.data(), stored.size(), BundleStream::KEY);
        _path = (_dir / "scrambled.bundle").string();
        platform::fs::WriteAllBytes(_path, stored);
    }

    testsupport::TempDir _dir{"bundle-read-stream"};
    std::vector<std::uint8_t> _plain;
    std::uint32_t _crc = 0;
    std::string _path;
};

TEST_F(BundleReadStreamTest, ScrambledBundleLoadsThroughTheAdapter) {
    auto stream = BundleReadStream::Open(_path);
    ASSERT_TRUE(stream->CanRead());
    ASSERT_TRUE(stream->CanSeek());
    EXPECT_EQ(stream->Length(), static_cast<std::int64_t>(_plain.size()));

    auto loaded = platform::bundle::Bundle::LoadFromStream(stream, _crc, 1024);
    ASSERT_TRUE(loaded) << loaded.error;
    std::string error;
    EXPECT_EQ(loaded.bundle->LoadAssetText("HotUpdatePrefab", error), "{}") << error;
    auto big = loaded.bundle->LoadAssetBytes("Big", error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->size(), 5000u);
    EXPECT_EQ((*big)[4999], static_cast<std::uint8_t>(4999 * 7));
}

TEST_F(BundleReadStreamTest, AsynchronousLoadReadsTheSameBundle) {
    auto request = platform::bundle::BundleLoadRequest::Start(BundleReadStream::Open(_path), _crc, 1024);
    request->Wait();
    ASSERT_TRUE(request->Result()) << request->Result().error;
    EXPECT_EQ(request->Result().bundle->AssetNames(), (std::vector<std::string>{"HotUpdatePrefab", "Big"}));
}

TEST_F(BundleReadStreamTest, WrongContentCrcIsAnErrorText) {
    auto loaded = platform::bundle::Bundle::LoadFromStream(BundleReadStream::Open(_path), _crc ^ 1u, 1024);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.error.empty());
}

TEST_F(BundleReadStreamTest, MissingFileGivesAFailedLoadNotAThrow) {
    auto stream = BundleReadStream::Open((_dir / "absent.bundle").string());
    EXPECT_FALSE(stream->CanRead());
    EXPECT_NE(stream->OpenError().find("absent.bundle"), std::string::npos) << stream->OpenError();
    EXPECT_THROW(stream->Length(), platform::fs::IOException);
    auto loaded = platform::bundle::Bundle::LoadFromStream(stream, _crc, 1024);
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(loaded.error.empty());
}

TEST_F(BundleReadStreamTest, ReadOutsideTheArrayIsRefused) {
    auto stream = BundleReadStream::Open(_path);
    std::vector<std::uint8_t> array(16);
    struct Case {
        std::int32_t offset, count;
    };
    for (Case c : {Case{-1, 4}, Case{0, -1}, Case{10, 7}, Case{17, 0}})
        EXPECT_THROW(stream->Read(array, c.offset, c.count), platform::ArgumentOutOfRangeException)
            << c.offset << "," << c.count;
    EXPECT_EQ(stream->Read(array, 4, 12), 12);
    EXPECT_EQ(array[4], _plain[0]);
    EXPECT_EQ(array[0], 0);
}

TEST_F(BundleReadStreamTest, SeekOriginsMapToTheFileStream) {
    auto stream = BundleReadStream::Open(_path);
    const auto length = static_cast<std::int64_t>(_plain.size());
    EXPECT_EQ(stream->Seek(10, platform::bundle::SeekOrigin::Begin), 10);
    EXPECT_EQ(stream->Seek(5, platform::bundle::SeekOrigin::Current), 15);
    EXPECT_EQ(stream->Seek(-4, platform::bundle::SeekOrigin::End), length - 4);
    std::vector<std::uint8_t> array(8);
    EXPECT_EQ(stream->Read(array, 0, 8), 4);
    EXPECT_EQ(array[3], _plain.back());
}

}  // namespace
