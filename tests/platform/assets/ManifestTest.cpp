/*
 * Checks the text forms that the asset code reads and writes: the package manifest, the built-in
 * file list, file names and CRC texts. Most manifest tests start from one small valid manifest,
 * change it or its JSON text, and compare the whole error message, so the wording and the order of
 * the checks are pinned as well. The same content rules are exercised on both ToJson and Parse for
 * file names, since a manifest can be refused when it is written as well as when it is read.
 */
#include "platform/assets/BuiltinFileManifest.h"
#include "platform/assets/Crc32.h"
#include "platform/assets/FileNames.h"
#include "platform/assets/PackageManifest.h"
#include "platform/errors/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform::assets;

namespace {

// A valid manifest that covers both file kinds: a plain raw file whose content CRC is left empty,
// and an encrypted bundle that carries its own. The other tests break one thing at a time in it,
// so it has to stay valid, and they rely on index 0 being the raw file and index 1 the bundle.
PackageManifest Sample() {
    PackageManifest manifest;
    manifest.PackageName = "DefaultPackage";
    manifest.PackageVersion = "2024-05-01";
    manifest.BuildPipeline = "BuiltinBuildPipeline";
    manifest.Files.push_back(
        {"DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile", 1234, "0a1b2c3d", FileKind::Raw, false, ""});
    // Size 0 and the CRC "00000000" are legal values, so a check that treated zero as absent would
    // make the round trip fail.
    manifest.Files.push_back(
        {"DefaultPackage_Prefab_00000000.bundle", 0, "00000000", FileKind::Bundle, true, "ffffffff"});
    manifest.Assets.push_back({"HotUpdate.dll", "DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile"});
    manifest.Assets.push_back({"Prefab", "DefaultPackage_Prefab_00000000.bundle"});
    return manifest;
}

// Turns the outcome of an action into a text to compare. Only FormatException is caught: an
// exception of another type escapes and fails the test, and an action that throws nothing yields
// "(no error)", which matches none of the expected messages.
std::string MessageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::FormatException& e) {
        return e.Message();
    }
    return "(no error)";
}

TEST(ManifestTest, RoundTripKeepsEveryMember) {
    auto text = Sample().ToJson();
    auto read = PackageManifest::Parse(text, "DefaultPackage", "2024-05-01");
    EXPECT_EQ(read.PackageVersion, "2024-05-01");
    EXPECT_EQ(read.BuildPipeline, "BuiltinBuildPipeline");
    ASSERT_EQ(read.Files.size(), 2u);
    const auto* bundle = read.FileOfAsset("Prefab");
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->Kind, FileKind::Bundle);
    EXPECT_TRUE(bundle->Encrypted);
    EXPECT_EQ(bundle->FileCRC32, "00000000");
    // ContentCrcText gives the separate content CRC for an encrypted file. For the plain raw file
    // below, whose ContentCRC32 is empty, it falls back to the file CRC "0a1b2c3d".
    EXPECT_EQ(bundle->ContentCrcText(), "ffffffff");
    const auto* raw = read.FindFile("DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile");
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->FileSize, 1234);
    EXPECT_EQ(raw->ContentCrcText(), "0a1b2c3d");
    // An unknown location gives a null pointer rather than an exception, so callers have to test
    // the result.
    EXPECT_EQ(read.FindAsset("missing"), nullptr);
    // Writing what was read gives the identical text, so order and formatting are stable too, and
    // a member not compared above cannot get lost unnoticed if ToJson writes it.
    EXPECT_EQ(read.ToJson(), text);
}

TEST(ManifestTest, AnotherPackageOrVersionIsRefused) {
    auto text = Sample().ToJson();
    // Without the third argument the version is not compared; only the package name has to match.
    EXPECT_EQ(MessageOf([&] { PackageManifest::Parse(text, "ResourcePackage"); }),
              "Manifest: manifest of package \"DefaultPackage\", expected \"ResourcePackage\"");
    EXPECT_EQ(MessageOf([&] { PackageManifest::Parse(text, "DefaultPackage", "1.0"); }),
              "Manifest: manifest of version \"2024-05-01\", expected \"1.0\"");
}

// A file name to refuse and the message it gives, without the "Manifest: " prefix that the test
// adds.
struct BadName {
    const char* name;
    const char* error;
};

class ManifestFileNameTest : public testing::TestWithParam<BadName> {};

// A manifest is outside input: a file name that could leave the package folder never passes.
TEST_P(ManifestFileNameTest, IsRefusedOnReadAndWrite) {
    auto manifest = Sample();
    manifest.Files[0].FileName = GetParam().name;
    // The asset has to follow the renamed file. Otherwise it would name an unlisted file, a second
    // fault that could be reported in place of the bad name.
    manifest.Assets[0].FileName = GetParam().name;
    std::string expected = std::string("Manifest: ") + GetParam().error;
    EXPECT_EQ(MessageOf([&] { manifest.ToJson(); }), expected);

    // The same file read from JSON text written by someone else.
    auto good = Sample().ToJson();
    // ToJson refuses the bad name, so such a text cannot be produced by it. The name is instead
    // put into valid JSON by hand, escaped so that the text stays well-formed and the name check,
    // not the JSON parser, is what refuses it.
    std::string original = "DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile";
    std::string escaped;
    for (char c : std::string(GetParam().name)) {
        if (c == '\\' || c == '"') escaped += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            escaped += buffer;
        } else {
            escaped += c;
        }
    }
    // Replaces every occurrence, so that the file entry and the asset that refers to it keep
    // agreeing. Searching from the start again ends because no escaped name contains the original
    // one.
    for (auto at = good.find(original); at != std::string::npos; at = good.find(original))
        good.replace(at, original.size(), escaped);
    EXPECT_EQ(MessageOf([&] { PackageManifest::Parse(good, "DefaultPackage"); }), expected);
}

// The cases also fix which check speaks first: "/etc/passwd" is reported as absolute although it
// holds separators, and "../cache.db" as holding a separator although it also holds "..". A lone
// "." shares the message of "..".
INSTANTIATE_TEST_SUITE_P(Names, ManifestFileNameTest,
                         testing::Values(BadName{"", "File name is empty"},
                                         BadName{"/etc/passwd", "File name \"/etc/passwd\" is absolute"},
                                         BadName{"../cache.db", "File name \"../cache.db\" holds a path separator"},
                                         BadName{"a/b.bundle", "File name \"a/b.bundle\" holds a path separator"},
                                         BadName{"a\\b.bundle", "File name \"a\\b.bundle\" holds a path separator"},
                                         BadName{"..", "File name \"..\" holds \"..\""},
                                         BadName{".", "File name \".\" holds \"..\""},
                                         BadName{"a\nb", "File name \"a\nb\" holds a control character"}));

// Each change breaks one rule on a fresh sample and keeps the rest sound, so that the expected
// message can only come from the rule under test.
TEST(ManifestTest, UnsoundContentGivesClearErrors) {
    struct Case {
        std::function<void(PackageManifest&)> change;
        const char* error;
    };
    const Case cases[] = {
        {[](auto& m) {
             // Both assets now point at the first file, which leaves the repeated file name as the
             // only fault; the second asset would otherwise name a file no longer listed.
             m.Files[1].FileName = m.Files[0].FileName;
             m.Assets[1].FileName = m.Files[0].FileName;
         },
         "Manifest: file \"DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile\" listed twice"},
        {[](auto& m) { m.Files[0].FileSize = -1; },
         "Manifest: file \"DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile\" has a negative size"},
        {[](auto& m) { m.Files[0].FileCRC32 = "0A1B2C3D"; },
         "Manifest: file \"DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile\" has a bad CRC \"0A1B2C3D\""},
        {[](auto& m) { m.Files[1].ContentCRC32 = ""; },
         "Manifest: file \"DefaultPackage_Prefab_00000000.bundle\" has a bad content CRC \"\""},
        {[](auto& m) {
             // The content CRC gets a well-formed value here, so the refusal comes from a raw file
             // being marked as encrypted and not from a missing CRC.
             m.Files[0].Encrypted = true;
             m.Files[0].ContentCRC32 = "00000000";
         },
         "Manifest: file \"DefaultPackage_HotUpdate.dll_0a1b2c3d.rawfile\" is encrypted but no bundle"},
        {[](auto& m) { m.Assets[1].FileName = "nothing"; },
         "Manifest: asset \"Prefab\" names the unlisted file \"nothing\""},
        {[](auto& m) { m.Assets[1].Location = "HotUpdate.dll"; }, "Manifest: asset \"HotUpdate.dll\" listed twice"},
        {[](auto& m) { m.PackageVersion = ""; }, "Manifest: no package version"},
    };
    for (const auto& c : cases) {
        auto manifest = Sample();
        c.change(manifest);
        EXPECT_EQ(MessageOf([&] { manifest.ToJson(); }), c.error);
    }
}

// The texts grow member by member: each one holds what is needed to get past the earlier checks
// and then fails at the next. Errors inside a list name the entry by its zero-based index, as in
// "file 0".
TEST(ManifestTest, MalformedJsonGivesClearErrors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Manifest: not JSON (The document is empty. at 0)"},
        {"[]", "Manifest: not a JSON object"},
        {R"({"FormatVersion":2})", "Manifest: unknown format version"},
        {R"({"FormatVersion":1,"PackageName":7})", "Manifest: the manifest: \"PackageName\" is not a text"},
        {R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"1","BuildPipeline":"x","Files":{}})",
         "Manifest: \"Files\" is not an array"},
        {R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"1","BuildPipeline":"x","Files":[{"FileName":"a"}]})",
         "Manifest: file 0 has no \"FileSize\""},
        {R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"1","BuildPipeline":"x","Files":[{"FileName":"a","FileSize":1.5}]})",
         "Manifest: file 0: \"FileSize\" is not an integer"},
        {R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"1","BuildPipeline":"x","Files":[{"FileName":"a","FileSize":1,"FileCRC32":"00000000","Kind":"zip"}]})",
         "Manifest: file 0: unknown kind \"zip\""},
    };
    // The init capture copies the pointer; before C++20 a structured binding could not be captured
    // directly. The JSON text is printed on failure to tell the cases apart.
    for (const auto& [json, error] : cases)
        EXPECT_EQ(MessageOf([json = json] { PackageManifest::Parse(json, "P"); }), error) << json;
}

TEST(PackageFileNamesTest, VersionAndManifestNamesHoldPackageAndVersion) {
    EXPECT_EQ(VersionFileName("DefaultPackage"), "PackageManifest_DefaultPackage.version");
    // The name is only put together here and not checked, so a version of unknown origin has to go
    // through CheckFileName, whose result holds a value when the name is refused.
    EXPECT_EQ(ManifestFileName("ResourcePackage", "1.2.3"), "PackageManifest_ResourcePackage_1.2.3.json");
    // A version text from a server that would leave the folder is caught by the name check.
    EXPECT_TRUE(CheckFileName(ManifestFileName("P", "../../x")).has_value());
}

TEST(Crc32TextTest, EightLowercaseHexDigits) {
    // Small values are padded with zeros to the full eight digits.
    EXPECT_EQ(Crc32Text(0), "00000000");
    EXPECT_EQ(Crc32Text(Crc32("123456789")), "cbf43926");  // the CRC-32 check value
    EXPECT_EQ(ParseCrc32Text("cbf43926"), 0xcbf43926u);
    // Seven and nine digits, capitals, a non-hex letter and a leading blank are refused. The blank
    // matters because the strtoul family would skip it and accept the rest.
    for (const char* bad : {"", "cbf4392", "cbf439260", "CBF43926", "cbf4392g", " bf43926"})
        EXPECT_FALSE(ParseCrc32Text(bad).has_value()) << bad;
}

TEST(BuiltinFileManifestTest, StoredFormReadBackAndPackageEntriesReplaced) {
    std::vector<BuiltinFileEntry> entries{{"DefaultPackage", "a", "00000001"}, {"ResourcePackage", "b", "00000002"}};
    // Entries of the named package are dropped and the new ones appended, so "a" disappears, the
    // other package moves to the front and "c" comes last.
    ReplacePackageEntries(entries, "DefaultPackage", {{"DefaultPackage", "c", "00000003"}});
    auto text = WriteBuiltinFileManifest(entries);
    auto read = ReadBuiltinFileManifest(text);
    EXPECT_EQ(read,
              (std::vector<BuiltinFileEntry>{{"ResourcePackage", "b", "00000002"}, {"DefaultPackage", "c", "00000003"}}));
    // The key is spelled "BuildinFiles" in the stored form. The CRC text is passed through
    // unchecked: "x" is read back as it stands.
    EXPECT_EQ(ReadBuiltinFileManifest(R"({"BuildinFiles":[{"PackageName":"P","FileName":"f","FileCRC32":"x"}]})"),
              (std::vector<BuiltinFileEntry>{{"P", "f", "x"}}));
    EXPECT_THROW(ReadBuiltinFileManifest(R"({"BuildinFiles":[{"PackageName":"P"}]})"), platform::FormatException);
    EXPECT_THROW(ReadBuiltinFileManifest("{}"), platform::FormatException);
}

// A manifest comes from the CDN: nesting of any depth must give an error, not exhaust the stack.
TEST(ManifestTest, DeepNestingIsAnErrorNotACrash) {
    // A million open brackets would overflow the stack of a parser that recurses once per level.
    // The text is tried alone and as a member of each stored form.
    const std::string deep(1'000'000, '[');
    const std::string manifest = R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"1","Files":)" + deep;
    // rfind with position 0 matches only at the start, so this compares the prefix and leaves the
    // parser's own detail open.
    EXPECT_EQ(MessageOf([&] { PackageManifest::Parse(deep, "P"); }).rfind("Manifest: not JSON", 0), 0u);
    EXPECT_EQ(MessageOf([&] { PackageManifest::Parse(manifest, "P"); }).rfind("Manifest: not JSON", 0), 0u);
    EXPECT_THROW(ReadBuiltinFileManifest(R"({"BuildinFiles":)" + deep), platform::FormatException);
    // Deep but complete: read, then refused for its content.
    const std::string closed = R"({"FormatVersion":1,"x":)" + deep + std::string(deep.size(), ']') + "}";
    EXPECT_EQ(MessageOf([&] { PackageManifest::Parse(closed, "P"); }), "Manifest: the manifest has no \"PackageName\"");
}

}  // namespace
