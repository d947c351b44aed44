#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "Scripts/AOT/PatchLogic/FileStream.h"
#include "platform/fs/Files.h"
#include "platform/fs/IOException.h"

using platform::fs::FileAccess;
using platform::fs::FileMode;
using platform::fs::FileShare;
using platform::fs::SeekOrigin;

namespace {

class BundleStreamTest : public testing::Test {
protected:
    void SetUp() override {
        auto folder = std::filesystem::path(AOT_BINARY_DIR) / "tests" / "bundle_stream";
        std::filesystem::create_directories(folder);
        _path = folder / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bundle");
        // Long enough to cross the base stream's internal buffer more than once.
        _plain.resize(200 * 1024 + 17);
        std::uint32_t x = 12345;
        for (auto& b : _plain) b = static_cast<std::uint8_t>((x = x * 1103515245u + 12345u) >> 24);
        std::vector<std::uint8_t> stored = _plain;
        for (auto& b : stored) b ^= BundleStream::KEY;
        platform::fs::WriteAllBytes(_path, stored);
    }
    void TearDown() override { std::filesystem::remove(_path); }

    std::filesystem::path _path;
    std::vector<std::uint8_t> _plain;
};

TEST_F(BundleStreamTest, KeyComesFromTheBuildSetting) { EXPECT_EQ(BundleStream::KEY, AOT_BUNDLE_KEY); }

TEST_F(BundleStreamTest, RoundTripFromStartAndAfterSeeks) {
    BundleStream stream(_path, FileMode::Open, FileAccess::Read, FileShare::Read);
    EXPECT_TRUE(stream.CanRead());
    EXPECT_TRUE(stream.CanSeek());
    EXPECT_EQ(stream.Length(), static_cast<std::int64_t>(_plain.size()));

    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> buffer(1024);
    while (std::size_t n = stream.Read(buffer, 0, buffer.size()))
        all.insert(all.end(), buffer.begin(), buffer.begin() + n);
    EXPECT_EQ(all, _plain);

    const std::int64_t positions[] = {0, 1, 1023, 65535, 65536, 131071, static_cast<std::int64_t>(_plain.size()) - 3};
    for (std::int64_t position : positions) {
        EXPECT_EQ(stream.Seek(position, SeekOrigin::Begin), position);
        std::vector<std::uint8_t> got(3000, 0);
        std::size_t n = stream.Read(got, 0, got.size());
        std::size_t expected = std::min<std::size_t>(got.size(), _plain.size() - position);
        ASSERT_EQ(n, expected) << position;
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, _plain.begin() + position)) << position;
        EXPECT_EQ(stream.Position(), position + static_cast<std::int64_t>(n));
    }
    // Backwards from the current position and from the end.
    stream.Seek(-10, SeekOrigin::End);
    stream.Seek(-5, SeekOrigin::Current);
    std::uint8_t one[1];
    ASSERT_EQ(stream.Read(one, 0, 1), 1u);
    EXPECT_EQ(one[0], _plain[_plain.size() - 15]);
}

TEST_F(BundleStreamTest, OffsetLeavesEarlierBytesAlone) {
    BundleStream stream(_path, FileMode::Open);
    std::vector<std::uint8_t> array(20, 0xEE);
    ASSERT_EQ(stream.Read(array, 5, 10), 10u);
    EXPECT_TRUE(std::all_of(array.begin(), array.begin() + 5, [](auto b) { return b == 0xEE; }));
    EXPECT_TRUE(std::equal(array.begin() + 5, array.begin() + 15, _plain.begin()));
    EXPECT_TRUE(std::all_of(array.begin() + 15, array.end(), [](auto b) { return b == 0xEE; }));
}

TEST_F(BundleStreamTest, ShortReadLeavesLaterBytesAlone) {
    BundleStream stream(_path, FileMode::Open);
    stream.Seek(-4, SeekOrigin::End);
    std::vector<std::uint8_t> array(10, 0xEE);
    ASSERT_EQ(stream.Read(array.data(), 2, 8), 4u);
    EXPECT_EQ(array[0], 0xEE);
    EXPECT_EQ(array[1], 0xEE);
    EXPECT_TRUE(std::equal(array.begin() + 2, array.begin() + 6, _plain.end() - 4));
    EXPECT_TRUE(std::all_of(array.begin() + 6, array.end(), [](auto b) { return b == 0xEE; }));
}

TEST_F(BundleStreamTest, EndOfFileReturnsZeroAndLeavesArrayAlone) {
    BundleStream stream(_path, FileMode::Open);
    std::vector<std::uint8_t> array(16, 0xEE);
    stream.Seek(0, SeekOrigin::End);
    EXPECT_EQ(stream.Read(array, 0, array.size()), 0u);
    stream.Seek(100, SeekOrigin::End);  // past the end
    EXPECT_EQ(stream.Read(array, 0, array.size()), 0u);
    EXPECT_TRUE(std::all_of(array.begin(), array.end(), [](auto b) { return b == 0xEE; }));
    EXPECT_EQ(stream.ReadByte(), -1);
}

TEST_F(BundleStreamTest, LargeReadGoesStraightIntoTheArray) {
    BundleStream stream(_path, FileMode::Open);
    std::vector<std::uint8_t> array(_plain.size() + 100, 0xEE);
    ASSERT_EQ(stream.Read(array, 100, _plain.size()), _plain.size());
    EXPECT_TRUE(std::equal(_plain.begin(), _plain.end(), array.begin() + 100));
}

// The base stream unscrambles while it copies out of its 64 KiB buffer, and in place for
// reads that go straight to the file. Each step starts at a different place relative to that
// buffer; going back inside it must give the plain bytes again (the buffer keeps the stored
// bytes). Guard bytes around the delivered range must stay as they were.
TEST_F(BundleStreamTest, ReadsAcrossTheBaseBufferDeliverPlainBytesOnly) {
    constexpr std::size_t kBuffer = 64 * 1024;
    const auto size = static_cast<std::int64_t>(_plain.size());
    struct Step {
        const char* what;
        std::int64_t seek;  // -1: read on from the current position
        std::size_t count;
    };
    const Step steps[] = {
        {"all but the last byte of a buffer", -1, kBuffer - 1},
        {"straddles the buffer end", -1, 2},
        {"ends exactly at the buffer end", -1, kBuffer - 1},
        {"straight from the file", -1, kBuffer + 5},
        {"refills near the end", -1, 10},
        {"back inside the buffered bytes", 3 * kBuffer + 8, 20},
        {"buffer rest, then a short refill", -1, 70000},
        {"straight from the file after a seek", 3, kBuffer * 2},
        {"one byte to fill the buffer", 7, 1},
        {"buffer rest, then a large straight read", -1, (kBuffer - 1) + kBuffer + 7},
        {"short read at the end", size - 3, 10},
        {"end of file", -1, 10},
    };
    constexpr std::size_t kFront = 13, kBack = 29;
    BundleStream stream(_path, FileMode::Open);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.seek >= 0) stream.Seek(step.seek, SeekOrigin::Begin);
        const std::int64_t position = stream.Position();
        std::vector<std::uint8_t> array(kFront + step.count + kBack, 0xEE);
        const std::size_t n = stream.Read(array, kFront, step.count);
        const std::size_t expected = static_cast<std::size_t>(std::clamp<std::int64_t>(size - position, 0, step.count));
        ASSERT_EQ(n, expected);
        EXPECT_TRUE(std::equal(array.begin() + kFront, array.begin() + kFront + n, _plain.begin() + position));
        EXPECT_TRUE(std::all_of(array.begin(), array.begin() + kFront, [](auto b) { return b == 0xEE; }));
        EXPECT_TRUE(std::all_of(array.begin() + kFront + n, array.end(), [](auto b) { return b == 0xEE; }));
        EXPECT_EQ(stream.Position(), position + static_cast<std::int64_t>(n));
    }
}

TEST_F(BundleStreamTest, BytesAddedAfterOpeningAreReadFromTheFile) {
    BundleStream stream(_path, FileMode::Open);
    std::vector<std::uint8_t> added(5000);
    for (std::size_t i = 0; i < added.size(); ++i) added[i] = static_cast<std::uint8_t>(i * 7);
    {
        std::vector<std::uint8_t> stored = added;
        for (auto& b : stored) b ^= BundleStream::KEY;
        std::FILE* file = std::fopen(_path.c_str(), "ab");
        ASSERT_NE(file, nullptr);
        std::fwrite(stored.data(), 1, stored.size(), file);
        std::fclose(file);
    }
    std::vector<std::uint8_t> expected = _plain;
    expected.insert(expected.end(), added.begin(), added.end());
    for (std::size_t count : {std::size_t{1024}, std::size_t{300000}}) {
        SCOPED_TRACE(count);
        stream.Seek(static_cast<std::int64_t>(_plain.size()) - 100, SeekOrigin::Begin);
        std::vector<std::uint8_t> got(count);
        std::size_t n = stream.Read(got, 0, got.size());
        ASSERT_EQ(n, std::min<std::size_t>(count, 100 + added.size()));
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, expected.end() - 100 - added.size()));
        EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(_plain.size() - 100 + n));
    }
}

TEST_F(BundleStreamTest, SeeksBackAndForthInALargeFile) {
    // Several of the windows in which the stream prepares its reads.
    std::vector<std::uint8_t> plain(9 * 1024 * 1024 + 333);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    std::vector<std::uint8_t> stored = plain;
    for (auto& b : stored) b ^= BundleStream::KEY;
    platform::fs::WriteAllBytes(_path, stored);

    BundleStream stream(_path, FileMode::Open);
    const std::int64_t positions[] = {0, 5 << 20, 1 << 20, (4 << 20) - 10, 9 << 20, 3, (8 << 20) + 1};
    for (std::int64_t position : positions) {
        SCOPED_TRACE(position);
        stream.Seek(position, SeekOrigin::Begin);
        std::vector<std::uint8_t> got(70000);
        std::size_t n = stream.Read(got, 0, got.size());
        ASSERT_EQ(n, std::min<std::size_t>(got.size(), plain.size() - position));
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + n, plain.begin() + position));
    }
}

TEST_F(BundleStreamTest, SingleBytesAreUnscrambledToo) {
    BundleStream stream(_path, FileMode::Open);
    stream.Seek(7, SeekOrigin::Begin);
    EXPECT_EQ(stream.ReadByte(), _plain[7]);
    EXPECT_EQ(stream.ReadByte(), _plain[8]);
}

TEST_F(BundleStreamTest, BadCallsFailClearly) {
    EXPECT_THROW(BundleStream(_path.string() + ".missing", FileMode::Open), platform::fs::FileNotFoundException);
    EXPECT_THROW(BundleStream(_path, FileMode::Create, FileAccess::Read, FileShare::Read),
                 platform::NotSupportedException);
    EXPECT_THROW(BundleStream(_path, FileMode::Open, FileAccess::ReadWrite, FileShare::Read),
                 platform::NotSupportedException);

    BundleStream stream(_path, FileMode::Open);
    std::vector<std::uint8_t> array(8, 0xEE);
    EXPECT_THROW(stream.Read(array, 4, 5), platform::ArgumentOutOfRangeException);
    EXPECT_THROW(stream.Read(array, 9, 0), platform::ArgumentOutOfRangeException);
    EXPECT_TRUE(std::all_of(array.begin(), array.end(), [](auto b) { return b == 0xEE; }));
    EXPECT_THROW(stream.Seek(-1, SeekOrigin::Begin), platform::fs::IOException);
    stream.Close();
    EXPECT_FALSE(stream.CanRead());
    EXPECT_FALSE(stream.CanSeek());
    EXPECT_THROW(stream.Read(array, 0, 1), platform::InvalidOperationException);
    stream.Close();  // twice is fine
}

}  // namespace
