#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Scripts/AOT/StreamingAssetsHelper/StreamingAssetsDefine.h"
#include "Scripts/AOT/StreamingAssetsHelper/StreamingAssetsHelper.h"
#include "platform/console/Console.h"
#include "platform/engine/Resources.h"
#include "platform/fs/Files.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

using platform::console::ConsoleCapture;
using platform::console::LogLevel;
using platform::engine::Resources;

namespace {

class BuildinQueryTest : public testing::Test {
protected:
    void SetUp() override {
        StreamingAssetsHelper::ResetForTesting();
        GameQueryServices::CompareFileCRC = false;
        _folder = std::filesystem::path(AOT_BINARY_DIR) / "tests" / "builtin_query" /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override {
        StreamingAssetsHelper::ResetForTesting();
        GameQueryServices::CompareFileCRC = false;
        Resources::SetFolder({});
    }
    void UseFixture() { Resources::SetFolder(std::filesystem::path(AOT_TEST_FIXTURES) / "builtin_resources"); }
    void UseManifest(const std::string& text) {
        platform::fs::WriteAllText(_folder / "BuildinFileManifest.json", text);
        Resources::SetFolder(_folder);
    }

    GameQueryServices _service;
    std::filesystem::path _folder;
};

TEST_F(BuildinQueryTest, ListedFilesByExactPackageAndName) {
    UseFixture();
    struct Case {
        const char* package;
        const char* file;
        bool shipped;
    };
    const Case cases[] = {
        {"DefaultPackage", "code_hotupdate.bundle", true},
        {"ResourcePackage", "code_hotupdate.bundle", false},  // listed under the other package
        {"DefaultPackage", "Code_HotUpdate.bundle", false},   // letter case counts
        {"defaultpackage", "code_hotupdate.bundle", false},
        {"resourcepackage", "lower.bundle", true},
        {"ResourcePackage", "lower.bundle", false},
        {"ResourcePackage", "missing.bundle", false},
        {"NoPackage", "code_hotupdate.bundle", false},
        {"", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(_service.Query(c.package, c.file, "whatever"), c.shipped) << c.package << "/" << c.file;
}

TEST_F(BuildinQueryTest, CrcIgnoredUnlessCompared) {
    UseFixture();
    EXPECT_TRUE(_service.Query("DefaultPackage", "code_hotupdate.bundle", ""));
    EXPECT_TRUE(_service.Query("DefaultPackage", "code_hotupdate.bundle", "ffffffff"));

    GameQueryServices::CompareFileCRC = true;
    EXPECT_TRUE(_service.Query("DefaultPackage", "code_hotupdate.bundle", "0A1B2C3D"));
    EXPECT_FALSE(_service.Query("DefaultPackage", "code_hotupdate.bundle", "0a1b2c3d"));
    EXPECT_TRUE(_service.Query("DefaultPackage", "Code_Metadata.bundle", "00ffee11"));
    EXPECT_FALSE(_service.Query("DefaultPackage", "Code_Metadata.bundle", "ffee11"));
    EXPECT_TRUE(_service.Query("ResourcePackage", "ui_patch.bundle", ""));
    EXPECT_FALSE(_service.Query("ResourcePackage", "no_crc.bundle", ""));
}

TEST_F(BuildinQueryTest, IndexIsBuiltOnceByTheFirstQuery) {
    UseManifest(R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"a.bundle","FileCRC32":"1"}]})");
    EXPECT_TRUE(StreamingAssetsHelper::FileExists("DefaultPackage", "a.bundle", "1"));
    UseManifest(R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"b.bundle","FileCRC32":"1"}]})");
    EXPECT_TRUE(StreamingAssetsHelper::FileExists("DefaultPackage", "a.bundle", "1"));
    EXPECT_FALSE(StreamingAssetsHelper::FileExists("DefaultPackage", "b.bundle", "1"));
}

TEST_F(BuildinQueryTest, MissingManifestIsNotLookedForAgain) {
    ConsoleCapture console;
    Resources::SetFolder(_folder);  // holds no manifest
    EXPECT_FALSE(_service.Query("DefaultPackage", "a.bundle", "1"));
    UseManifest(R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"a.bundle","FileCRC32":"1"}]})");
    EXPECT_FALSE(_service.Query("DefaultPackage", "a.bundle", "1"));
    EXPECT_TRUE(console.Entries().empty());
}

TEST_F(BuildinQueryTest, ManifestWithByteOrderMarkIsRead) {
    UseManifest(
        "\xEF\xBB\xBF"
        R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"a.bundle"}]})");
    EXPECT_TRUE(_service.Query("DefaultPackage", "a.bundle", ""));
}

TEST_F(BuildinQueryTest, EmptyListAnswersFalse) {
    UseManifest(R"({"BuildinFiles":[]})");
    EXPECT_FALSE(_service.Query("DefaultPackage", "a.bundle", ""));
}

TEST_F(BuildinQueryTest, DuplicateKeepsFirstEntryWithWarning) {
    ConsoleCapture console;
    UseManifest(R"({"BuildinFiles":[
        {"PackageName":"DefaultPackage","FileName":"a.bundle","FileCRC32":"first"},
        {"PackageName":"DefaultPackage","FileName":"a.bundle","FileCRC32":"second"},
        {"PackageName":"DefaultPackage","FileName":"b.bundle","FileCRC32":"b"}]})");
    GameQueryServices::CompareFileCRC = true;
    EXPECT_TRUE(_service.Query("DefaultPackage", "a.bundle", "first"));
    EXPECT_FALSE(_service.Query("DefaultPackage", "a.bundle", "second"));
    EXPECT_TRUE(_service.Query("DefaultPackage", "b.bundle", "b"));  // indexing went on
    EXPECT_EQ(console.Messages(LogLevel::Warning),
              std::vector<std::string>{
                  "BuildinFileManifest: a.bundle is listed twice in DefaultPackage, the first entry is kept"});
}

TEST_F(BuildinQueryTest, ElementWithoutNamesIsSkippedWithWarning) {
    ConsoleCapture console;
    UseManifest(R"({"BuildinFiles":[
        {"FileName":"nopackage.bundle"},
        {"PackageName":"DefaultPackage","FileName":null},
        {"PackageName":"DefaultPackage","FileName":""},
        "not an element",
        {"PackageName":"DefaultPackage","FileName":"kept.bundle"}]})");
    EXPECT_TRUE(_service.Query("DefaultPackage", "kept.bundle", ""));
    EXPECT_FALSE(_service.Query("DefaultPackage", "", ""));
    EXPECT_EQ(console.Messages(LogLevel::Warning).size(), 4u);
}

TEST_F(BuildinQueryTest, MalformedManifestGivesWarningAndEmptyIndex) {
    const char* texts[] = {
        R"({"BuildinFiles":[{"PackageName":"DefaultPackage","FileName":"a.bundle"})",  // cut short
        R"([{"PackageName":"DefaultPackage","FileName":"a.bundle"}])",                 // no object
        R"({"BuildinFiles":{"PackageName":"DefaultPackage","FileName":"a.bundle"}})",  // no list
        "\xEF\xBB\xBF{}garbage",
    };
    for (const char* text : texts) {
        StreamingAssetsHelper::ResetForTesting();
        ConsoleCapture console;
        UseManifest(text);
        EXPECT_FALSE(_service.Query("DefaultPackage", "a.bundle", "")) << text;
        EXPECT_EQ(console.Messages(LogLevel::Warning).size(), 1u) << text;
    }
}

TEST(StreamingAssetsDefine, RootFolderIsTheManagersBuiltinFolder) {
    EXPECT_STREQ(StreamingAssetsDefine::RootFolderName, platform::assets::kBuiltinFolderName);
}

}  // namespace
