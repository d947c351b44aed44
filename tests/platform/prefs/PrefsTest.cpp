/*
 * Exercises the preference stores: FilePrefs, which keeps string values in a JSON file, and
 * PlayerPrefs, which forwards to a store that can be swapped. The fixture gives each test its own
 * folder, helpers that write and read the raw file, and a console capture. A typical test stores
 * values through one FilePrefs, or plants bytes with Write, then opens another FilePrefs on the
 * same path and looks at the values and warnings. Each SetString is expected on disk when it
 * returns; no separate save step is called.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/console/Console.h"
#include "platform/engine/Application.h"
#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

namespace platform::prefs {
namespace {

using platform::console::ConsoleCapture;
using platform::console::LogLevel;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class PrefsTest : public ::testing::Test {
protected:
    PrefsTest() {
        // Process id and test name together keep tests apart that run at the same time. Removing
        // the folder first clears what an aborted run with the same id may have left.
        folder =
            std::filesystem::temp_directory_path() / ("prefs-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        // Neither the folder nor "data" is created here, so a test that starts by setting a value
        // also relies on FilePrefs making the parent folders.
        file = folder / "data" / "PlayerPrefs.json";
    }
    ~PrefsTest() override { std::filesystem::remove_all(folder); }

    void Write(const std::string& text) {
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a FilePrefs opens it.
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read() {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path folder, file;
    ConsoleCapture console;
};

// The file does not exist at first, and that is a normal start: the console stays empty. An
// existing file of zero length, by contrast, counts as corrupt in a later test.
TEST_F(PrefsTest, ValuesSurviveAReopenExactly) {
    {
        FilePrefs prefs(file);
        EXPECT_EQ(prefs.GetString("AndroidPackageVersion"), "");
        EXPECT_FALSE(prefs.HasKey("AndroidPackageVersion"));
        prefs.SetString("AndroidPackageVersion", "v1.0.3\n");  // kept as is, line break included
        prefs.SetString("quote\"key", "\xE7\x89\x88 \\ \t");
        prefs.SetString("gone", "x");
        prefs.DeleteKey("gone");
    }
    // The first FilePrefs has gone out of scope, so these values can only come from the file.
    FilePrefs reopened(file);
    EXPECT_EQ(reopened.GetString("AndroidPackageVersion"), "v1.0.3\n");
    EXPECT_EQ(reopened.GetString("quote\"key"), "\xE7\x89\x88 \\ \t");
    EXPECT_FALSE(reopened.HasKey("gone"));
    EXPECT_TRUE(console.Entries().empty());
}

TEST_F(PrefsTest, WritesGoThroughATemporaryFileThatIsRenamed) {
    FilePrefs prefs(file);
    prefs.SetString("a", "1");
    // The value is the kind of file, and the check is that a regular file stands under the final
    // name.
    auto inode = std::filesystem::status(file).type();
    EXPECT_EQ(inode, std::filesystem::file_type::regular);
    EXPECT_EQ(Read(), R"({"a":"1"})");
    // A left-over temporary from an interrupted write is neither read nor in the way.
    std::ofstream(file.string() + ".tmp") << "garbage";
    prefs.SetString("b", "2");
    EXPECT_EQ(Read(), R"({"a":"1","b":"2"})");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST_F(PrefsTest, ACorruptFileCountsAsEmptyWithAWarning) {
    // In turn: cut-off JSON, a root that is no object, bytes that are no JSON, an empty file, and
    // a valid object followed by more text.
    for (const char* bad : {"{\"a\":", "[\"a\"]", "\x01\x02", "", "{\"a\":\"1\"} {"}) {
        console.Clear();
        Write(bad);
        FilePrefs prefs(file);
        EXPECT_EQ(prefs.GetString("a"), "") << bad;
        EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("is corrupt"))) << bad;
        prefs.SetString("a", "fresh");
        // A second FilePrefs reads the path while prefs is still alive, so the new value must
        // already have replaced the corrupt content.
        EXPECT_EQ(FilePrefs(file).GetString("a"), "fresh");
    }
}

TEST_F(PrefsTest, ATextThatIsNotUtf8CannotMakeTheFileUnreadable) {
    // The file is read as UTF-8; the broken bytes are written as U+FFFD and the other values stay.
    {
        FilePrefs prefs(file);
        prefs.SetString("good", "\xC3\xA9");
        // C3 announces a two-byte character, but 28 is "(" and cannot continue it. Only C3 is
        // replaced, and "(" stays, which gives "a", U+FFFD, "(z".
        prefs.SetString("bad", "a\xC3\x28z");
        prefs.SetString("k\xFF", "v");
    }
    // Drops whatever the writes logged, so the check below judges the reopening alone.
    console.Clear();
    FilePrefs again(file);
    EXPECT_TRUE(console.Messages(LogLevel::Warning).empty());
    EXPECT_EQ(again.GetString("good"), "\xC3\xA9");
    EXPECT_EQ(again.GetString("bad"), "a\xEF\xBF\xBD(z");
    // Keys are repaired like values: what was stored under k FF is now found under k followed by
    // U+FFFD.
    EXPECT_EQ(again.GetString("k\xEF\xBF\xBD"), "v");
}

TEST_F(PrefsTest, AFileWithTextThatIsNotUtf8IsReadWithReplacementsNotLost) {
    // As earlier versions wrote a text that was not UTF-8: as it was given.
    Write("{\"a\":\"1\",\"bad\":\"x\xC3\x28y\",\"k\xFF\":\"v\"}");
    FilePrefs prefs(file);
    EXPECT_EQ(prefs.GetString("a"), "1");
    EXPECT_EQ(prefs.GetString("bad"), "x\xEF\xBF\xBD(y");
    EXPECT_EQ(prefs.GetString("k\xEF\xBF\xBD"), "v");
    // One warning for the whole file, although both a value and a key were repaired.
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("not UTF-8")));
    // Broken JSON stays corrupt, whatever its bytes, and nesting never reaches the stack.
    for (const std::string& bad : {std::string("{\"a\":\"\xFF"), "{\"a\":" + std::string(1'000'000, '[')}) {
        console.Clear();
        Write(bad);
        EXPECT_EQ(FilePrefs(file).GetString("a"), "");
        EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("is corrupt")));
    }
}

TEST_F(PrefsTest, ValuesThatAreNotTextsAreIgnored) {
    Write(R"({"n": 3, "t": "text", "o": {}})");
    FilePrefs prefs(file);
    EXPECT_EQ(prefs.GetString("t"), "text");
    EXPECT_FALSE(prefs.HasKey("n"));
    // "n" and "o" are both dropped, yet a single warning covers them.
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("not texts")));
}

// A regular file named "data" occupies the place of the parent folder, so the folder cannot be
// created. SetString then logs an error instead of throwing, and the value is still served from
// memory.
TEST_F(PrefsTest, AFailedWriteIsAnErrorAndKeepsTheValueInMemory) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "data") << "a file where the folder should be";
    FilePrefs prefs(file);
    prefs.SetString("a", "1");
    EXPECT_EQ(prefs.GetString("a"), "1");
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre(HasSubstr("Cannot save preferences")));
}

TEST_F(PrefsTest, PlayerPrefsUsesTheFileUnderPersistentData) {
    auto previous = platform::engine::Application::persistentDataPath;
    platform::engine::Application::persistentDataPath = (folder / "data").string();
    // Without a store of its own, PlayerPrefs falls back to the file under persistentDataPath.
    PlayerPrefs::SetStore(nullptr);
    PlayerPrefs::SetString("AndroidPackageVersion", "B");
    EXPECT_EQ(FilePrefs(file).GetString("AndroidPackageVersion"), "B");

    platform::engine::Application::persistentDataPath = (folder / "other").string();
    // The fallback follows the path: no SetStore call came after the change, and the value from
    // the old folder is no longer seen.
    EXPECT_EQ(PlayerPrefs::GetString("AndroidPackageVersion"), "");

    auto memory = std::make_shared<MemoryPrefs>();
    PlayerPrefs::SetStore(memory);
    PlayerPrefs::SetString("k", "v");
    EXPECT_EQ(memory->GetString("k"), "v");
    // Store and path are static and outlive this test, so both are put back for the tests that
    // follow. The checks above are EXPECTs, which let a failing test still get here.
    PlayerPrefs::SetStore(nullptr);
    platform::engine::Application::persistentDataPath = previous;
}

}  // namespace
}  // namespace platform::prefs
