/*
 * Checks the file helpers against real files: folders and listings, joined paths, text with a byte
 * order mark, atomic replacement, missing files and buffered reading. Tests that touch the disk
 * work in a folder of their own below the build directory. Failures are expected as IOException,
 * or as FileNotFoundException where a file to be read does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fs/FileStream.h"
#include "platform/fs/Files.h"
#include "platform/fs/IOException.h"

namespace fs = platform::fs;

namespace {

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests do not see each other's files. It is emptied
        // first because an aborted run may have left some behind.
        _root = std::filesystem::path(AOT_BINARY_DIR) / "tests" / "fs" /
                testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_root);
        fs::CreateDirectory(_root);
    }
    void TearDown() override { std::filesystem::remove_all(_root); }
    std::string Path(const std::string& name) const { return (_root / name).string(); }

    std::filesystem::path _root;
};

TEST_F(FilesTest, FoldersAndListing) {
    EXPECT_TRUE(fs::DirectoryExists(_root));
    fs::CreateDirectory(Path("a/b/c"));
    fs::CreateDirectory(Path("a/b/c"));  // again is fine
    EXPECT_TRUE(fs::DirectoryExists(Path("a/b/c")));
    fs::WriteAllText(Path("z.bin"), "z");
    fs::WriteAllText(Path("m.txt"), "m");
    fs::WriteAllText(Path("a/inner.txt"), "not direct");
    // Written as z then m but listed as m then z: the result is sorted, holds full paths, and
    // leaves out folders and files further down.
    EXPECT_EQ(fs::GetFiles(_root), (std::vector<std::string>{Path("m.txt"), Path("z.bin")}));
    EXPECT_TRUE(fs::GetFiles(Path("a/b/c")).empty());
    EXPECT_THROW(fs::GetFiles(Path("missing")), fs::IOException);
    EXPECT_THROW(fs::GetFiles(Path("m.txt")), fs::IOException);
    EXPECT_THROW(fs::CreateDirectory(Path("m.txt")), fs::IOException);
    EXPECT_FALSE(fs::DirectoryExists(Path("m.txt")));
    EXPECT_TRUE(fs::FileExists(Path("m.txt")));
}

// Joins strings without touching the disk, so it needs no fixture.
TEST(FilesCombine, JoinsWithOneSeparator) {
    EXPECT_EQ(fs::Combine("/data/base", "DefaultPackage"), "/data/base/DefaultPackage");
    EXPECT_EQ(fs::Combine("/data/base/", "x.bundle"), "/data/base/x.bundle");
    EXPECT_EQ(fs::Combine("", "x.bundle"), "x.bundle");
}

TEST_F(FilesTest, TextWithAndWithoutByteOrderMark) {
    fs::WriteAllText(Path("plain.txt"), "汉字\n", fs::Bom::Without);
    fs::WriteAllText(Path("bom.txt"), "汉字\n", fs::Bom::With);
    auto bytes = fs::ReadAllBytes(Path("bom.txt"));
    ASSERT_GE(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 0xEF);
    EXPECT_EQ(bytes[1], 0xBB);
    EXPECT_EQ(bytes[2], 0xBF);
    // The text takes 3 + 3 + 1 = 7 bytes in UTF-8, and 10 with the mark.
    EXPECT_EQ(fs::ReadAllBytes(Path("plain.txt")).size(), bytes.size() - 3);
    EXPECT_EQ(fs::ReadAllText(Path("plain.txt")), "汉字\n");
    // Reading drops the mark, so both files give the same text.
    EXPECT_EQ(fs::ReadAllText(Path("bom.txt")), "汉字\n");
    EXPECT_EQ(fs::FileLength(Path("bom.txt")), static_cast<std::int64_t>(bytes.size()));
}

TEST_F(FilesTest, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
    fs::WriteAllText(Path("prefs.json"), "old");
    fs::WriteAtomicText(Path("prefs.json"), "new content");
    EXPECT_EQ(fs::ReadAllText(Path("prefs.json")), "new content");
    // The listing would also show a temporary file left beside the target.
    EXPECT_EQ(fs::GetFiles(_root), std::vector<std::string>{Path("prefs.json")});
    EXPECT_THROW(fs::WriteAtomicText(Path("no/such/folder/x"), "x"), fs::IOException);
    EXPECT_EQ(fs::GetFiles(_root), std::vector<std::string>{Path("prefs.json")});
}

TEST_F(FilesTest, MissingFilesFailWithTheirPath) {
    try {
        fs::ReadAllBytes(Path("missing.bin"));
        FAIL();
    } catch (const fs::FileNotFoundException& e) {
        EXPECT_EQ(std::string(e.what()), "Could not find file '" + Path("missing.bin") + "'");
    }
    EXPECT_THROW(fs::FileLength(Path("missing.bin")), fs::FileNotFoundException);
    EXPECT_THROW(fs::WriteAllText(Path("no/such/x"), "x"), fs::IOException);
    EXPECT_THROW(fs::FileStream(Path("missing.bin"), fs::FileMode::Open), fs::FileNotFoundException);
    EXPECT_THROW(fs::FileStream(_root, fs::FileMode::Open), fs::IOException);  // a folder
    fs::DeleteFile(Path("missing.bin"));                                       // nothing to delete is fine
}

TEST_F(FilesTest, StreamReadsSmallAndLargeAcrossItsBuffer) {
    std::vector<std::uint8_t> data(300000);
    // With i * 7 alone the pattern would repeat after 256 bytes. The second term shifts it: byte 0
    // is 0, while byte 256 is 1792 + 1, stored as 1. A block read from the wrong offset therefore
    // shows up.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    fs::WriteAllBytes(Path("data.bin"), data);
    fs::FileStream stream(Path("data.bin"), fs::FileMode::Open, fs::FileAccess::Read, fs::FileShare::Read);
    fs::FileStream second(Path("data.bin"), fs::FileMode::Open);  // read sharing
    std::vector<std::uint8_t> got;
    // The first five reads take 171029 bytes, so the last one asks for 200000 and gets the
    // remaining 128971.
    const std::size_t sizes[] = {1, 1023, 70000, 5, 100000, 200000};
    for (std::size_t size : sizes) {
        std::vector<std::uint8_t> chunk(size);
        std::size_t n = stream.Read(chunk, 0, size);
        // Only the n bytes actually read are kept; the rest of a short chunk is filler.
        got.insert(got.end(), chunk.begin(), chunk.begin() + n);
    }
    EXPECT_EQ(got, data);
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(data.size()));
    // A seek back inside the bytes already buffered, and far away.
    stream.Seek(-10, fs::SeekOrigin::End);
    EXPECT_EQ(stream.ReadByte(), data[data.size() - 10]);
    stream.Seek(3, fs::SeekOrigin::Begin);
    EXPECT_EQ(stream.ReadByte(), data[3]);
    // The second stream has its own position, still at the start after the reads and seeks of the
    // first.
    EXPECT_EQ(second.ReadByte(), data[0]);
}

}  // namespace
