#include "platform/assets/BuiltinFileManifest.h"
#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/MemoryReadStream.h"
#include "platform/bundle/Scramble.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::assets;
using testsupport::ReadFile;
using testsupport::RunProcess;
using testsupport::WriteFile;

namespace {

class PackageBuilderTest : public testing::Test {
protected:
    testsupport::TempDir _dir;

    testsupport::ProcessResult Run(std::vector<std::string> args) {
        return RunProcess(std::string(AOT_BINARY_DIR) + "/tools/package-builder", args);
    }
    PackageManifest Manifest(const std::string& package, const std::string& version) {
        return PackageManifest::Parse(ReadFile(_dir / "out" / ManifestFileName(package, version)), package, version);
    }
    // Every listed file exists with its size and stored CRC.
    void ExpectFilesMatch(const PackageManifest& manifest) {
        for (const auto& file : manifest.Files) {
            auto check = CheckFile(_dir / "out" / file.FileName);
            ASSERT_TRUE(check) << file.FileName;
            EXPECT_EQ(check->size, file.FileSize) << file.FileName;
            EXPECT_EQ(Crc32Text(check->crc), file.FileCRC32) << file.FileName;
        }
    }
};

TEST_F(PackageBuilderTest, RawPipelineGivesOneRawFilePerSourceFile) {
    WriteFile(_dir / "src" / "HotUpdate.dll", testsupport::PatternBytes(3000, 1));
    WriteFile(_dir / "src" / "mscorlib.dll", testsupport::PatternBytes(100, 2));
    auto run = Run({"--package", "DefaultPackage", "--pipeline", "RawFileBuildPipeline", "--version", "v7", "--source",
                    (_dir / "src").string(), "--out", (_dir / "out").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Output();

    EXPECT_EQ(ReadFile(_dir / "out" / "PackageManifest_DefaultPackage.version"), "v7");
    auto manifest = Manifest("DefaultPackage", "v7");
    EXPECT_EQ(manifest.BuildPipeline, "RawFileBuildPipeline");
    ASSERT_EQ(manifest.Files.size(), 2u);
    ExpectFilesMatch(manifest);
    const auto* dll = manifest.FileOfAsset("HotUpdate.dll");
    ASSERT_NE(dll, nullptr);
    EXPECT_EQ(dll->Kind, FileKind::Raw);
    EXPECT_FALSE(dll->Encrypted);
    EXPECT_EQ(ReadFile(_dir / "out" / dll->FileName), ReadFile(_dir / "src" / "HotUpdate.dll"));
}

TEST_F(PackageBuilderTest, BuiltinPipelineBundlesEachFileAndScramblesMatches) {
    WriteFile(_dir / "src" / "HotUpdatePrefab.json", R"({"name":"HotUpdatePrefab"})");
    WriteFile(_dir / "src" / "Level1.json", R"({"name":"Level1"})");
    auto run = Run({"--package", "ResourcePackage", "--pipeline", "BuiltinBuildPipeline", "--version", "1.0", "--source",
                    (_dir / "src").string(), "--out", (_dir / "out").string(), "--encrypt", "Hot*", "--builtin-manifest",
                    (_dir / "res" / "BuildinFileManifest.json").string()});
    ASSERT_EQ(run.exitCode, 0) << run.Output();
    auto manifest = Manifest("ResourcePackage", "1.0");
    ExpectFilesMatch(manifest);

    const auto* plain = manifest.FileOfAsset("Level1");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->Encrypted);
    auto loaded =
        platform::bundle::Bundle::LoadFromFile(_dir / "out" / plain->FileName, ParseCrc32Text(plain->ContentCrcText()));
    ASSERT_TRUE(loaded) << loaded.error;
    std::string error;
    EXPECT_EQ(loaded.bundle->LoadAssetText("Level1", error), R"({"name":"Level1"})");

    const auto* scrambled = manifest.FileOfAsset("HotUpdatePrefab");
    ASSERT_NE(scrambled, nullptr);
    EXPECT_TRUE(scrambled->Encrypted);
    EXPECT_NE(scrambled->ContentCRC32, scrambled->FileCRC32);
    auto stored = ReadFile(_dir / "out" / scrambled->FileName);
    std::vector<std::uint8_t> bytes(stored.begin(), stored.end());
    EXPECT_FALSE(platform::bundle::Bundle::LoadFromStream(std::make_shared<platform::bundle::MemoryReadStream>(bytes),
                                                          std::nullopt));
    platform::bundle::XorBytes(bytes.data(), bytes.size(), static_cast<std::uint8_t>(AOT_BUNDLE_KEY));
    auto unscrambled = platform::bundle::Bundle::LoadFromStream(
        std::make_shared<platform::bundle::MemoryReadStream>(bytes), ParseCrc32Text(scrambled->ContentCRC32));
    ASSERT_TRUE(unscrambled) << unscrambled.error;
    EXPECT_EQ(unscrambled.bundle->LoadAssetText("HotUpdatePrefab", error), R"({"name":"HotUpdatePrefab"})");

    auto builtin = ReadBuiltinFileManifest(ReadFile(_dir / "res" / "BuildinFileManifest.json"));
    ASSERT_EQ(builtin.size(), 2u);
    for (const auto& entry : builtin) {
        EXPECT_EQ(entry.PackageName, "ResourcePackage");
        const auto* file = manifest.FindFile(entry.FileName);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(entry.FileCRC32, file->FileCRC32);
    }
}

TEST_F(PackageBuilderTest, BuiltinManifestKeepsOtherPackagesAndReplacesItsOwn) {
    auto builtin = (_dir / "BuildinFileManifest.json").string();
    WriteFile(_dir / "a" / "one.dll", "1");
    WriteFile(_dir / "b" / "Prefab.json", "{}");
    auto common = [&](std::string package, std::string pipeline, std::string version, std::string source) {
        return Run({"--package", package, "--pipeline", pipeline, "--version", version, "--source",
                    (_dir / source).string(), "--out", (_dir / "out").string(), "--builtin-manifest", builtin});
    };
    ASSERT_EQ(common("DefaultPackage", "RawFileBuildPipeline", "1", "a").exitCode, 0);
    ASSERT_EQ(common("ResourcePackage", "BuiltinBuildPipeline", "1", "b").exitCode, 0);
    WriteFile(_dir / "a" / "one.dll", "2");
    ASSERT_EQ(common("DefaultPackage", "RawFileBuildPipeline", "2", "a").exitCode, 0);

    auto entries = ReadBuiltinFileManifest(ReadFile(_dir / "BuildinFileManifest.json"));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].PackageName, "ResourcePackage");
    EXPECT_EQ(entries[1].PackageName, "DefaultPackage");
    EXPECT_EQ(entries[1].FileName, Manifest("DefaultPackage", "2").Files[0].FileName);
    // Both versions' files lie side by side in the shared folder.
    ExpectFilesMatch(Manifest("DefaultPackage", "1"));
    ExpectFilesMatch(Manifest("DefaultPackage", "2"));
}

TEST_F(PackageBuilderTest, BadRequestsFailWithAMessage) {
    WriteFile(_dir / "src" / "a.json", "{}");
    WriteFile(_dir / "src" / "a.txt", "x");
    auto src = (_dir / "src").string(), out = (_dir / "out").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--package", "P", "--pipeline", "RawFileBuildPipeline", "--version", "1", "--source", src, "--out", out,
          "--encrypt", "*"},
         "--encrypt works only with --pipeline BuiltinBuildPipeline"},
        {{"--package", "P", "--pipeline", "BuiltinBuildPipeline", "--version", "1", "--source", src, "--out", out},
         "two source files give the location \"a\""},
        {{"--package", "P", "--pipeline", "RawFileBuildPipeline", "--version", "../1", "--source", src, "--out", out},
         "holds a path separator"},
        {{"--package", "P", "--pipeline", "RawFileBuildPipeline", "--version", "1", "--source", src + "/none", "--out",
          out},
         "no such source folder"},
        {{"--package", "P", "--pipeline", "OtherPipeline", "--version", "1", "--source", src, "--out", out},
         "OtherPipeline"},
    };
    for (const auto& c : cases) {
        auto run = Run(c.args);
        EXPECT_NE(run.exitCode, 0) << run.Output();
        EXPECT_NE(run.Output().find(c.message), std::string::npos) << run.Output();
    }
    EXPECT_FALSE(std::filesystem::exists(_dir / "out"));
}

}  // namespace
