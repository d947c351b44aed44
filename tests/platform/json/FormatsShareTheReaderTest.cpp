// Every JSON format of the project reads through the one reader: the texts it refuses, each
// format refuses, and a strict format refuses a member named twice where a lenient one takes
// the last. A format that parses on its own fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "Scripts/AOT/StreamingAssetsHelper/BuildinFileManifest.h"
#include "platform/assets/BuiltinFileManifest.h"
#include "platform/assets/PackageManifest.h"
#include "platform/bridge/ChannelMessages.h"
#include "platform/console/Console.h"
#include "platform/engine/Template.h"
#include "platform/errors/Exceptions.h"
#include "platform/prefs/FilePrefs.h"
#include "tests/support/TempDir.h"

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

namespace {

using platform::console::ConsoleCapture;
using platform::console::LogLevel;

// The name is more than a label: the duplicate-member test finds its format by it, so the spelling
// must match there and in Formats().
struct Format {
    const char* name;
    // A text the format takes; "@" stands inside one of its texts.
    std::string text;
    // Must answer false for a refusal, whatever way the format reports it: by exception, by empty
    // result or by a warning.
    std::function<bool(const std::string&)> accepts;
};

// Swaps only the first '@', and the text must hold one, since replace throws std::out_of_range
// when find gives npos. The text is taken by value, so the format's own sample stays as it was.
// The string_view carries its length, so a NUL inside the inserted part survives.
std::string With(std::string text, std::string_view at) { return text.replace(text.find('@'), 1, at); }

// Only platform::Exception counts as a refusal. An exception of another type passes through and
// fails the test instead of being taken for a well-handled bad text.
bool Throws(const std::function<void()>& read) {
    try {
        read();
        return false;
    } catch (const platform::Exception&) {
        return true;
    }
}

// Read as it stands, without a warning (a file of earlier versions whose texts are not UTF-8
// is read with replacements and a warning, not taken as it stands).
bool PrefsAccept(const std::string& text) {
    testsupport::TempDir dir;
    const auto file = dir / "prefs.json";
    // The temporary stream is closed at the end of this statement, so the bytes are on disk before
    // FilePrefs opens the file. Binary mode keeps them exactly as given.
    std::ofstream(file, std::ios::binary) << text;
    // Has to exist before the FilePrefs below is built, because the warning looked for comes from
    // reading the file.
    ConsoleCapture console;
    platform::prefs::FilePrefs prefs(file);
    return console.Messages(LogLevel::Warning).empty();
}

std::vector<Format> Formats() {
    return {
        {"package manifest",
         R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"v","BuildPipeline":"@","Files":[],"Assets":[]})",
         [](const std::string& t) { return !Throws([&] { platform::assets::PackageManifest::Parse(t, "P"); }); }},
        {"built-in file manifest", R"({"BuildinFiles":[{"PackageName":"P","FileName":"@","FileCRC32":"00000000"}]})",
         [](const std::string& t) { return !Throws([&] { platform::assets::ReadBuiltinFileManifest(t); }); }},
        {"built-in file manifest record", R"({"BuildinFiles":[{"PackageName":"@"}]})",
         [](const std::string& t) { return !Throws([&] { BuildinFileManifest::CreateFromJSON(t); }); }},
        {"template", R"({"name":"@","components":[{"type":"T","fields":{"f":"x"}}]})",
         [](const std::string& t) { return !Throws([&] { platform::engine::Template::Parse(t); }); }},
        {"channel line", R"({"object":"Boot","method":"NativeMessage","arg":"@"})",
         [](const std::string& t) {
             std::string error;
             // This reader reports a refusal by an empty result and an error text, so Throws is
             // not used here.
             return platform::bridge::ReadInboundLine(t, error).has_value();
         }},
        {"preferences", R"({"k":"@"})", PrefsAccept},
    };
}

TEST(FormatsShareTheReader, WhatTheReaderRefusesEveryFormatRefuses) {
    for (const auto& format : Formats()) {
        SCOPED_TRACE(format.name);
        // The control for the refusals below: it shows that the sample is otherwise complete, so a
        // later refusal comes from what was put in. It holds the same letter twice, once as an
        // escape and once as the raw bytes C3 A9.
        EXPECT_TRUE(format.accepts(With(format.text, "ok \\u00e9 \xC3\xA9")));
        // C3 opens a sequence of two bytes, but 28 is a plain '(' and cannot continue it.
        EXPECT_FALSE(format.accepts(With(format.text, "\xC3\x28"))) << "broken UTF-8";
        // These bytes would decode to U+D800, which UTF-8 does not allow.
        EXPECT_FALSE(format.accepts(With(format.text, "\xED\xA0\x80"))) << "encoded surrogate";
        // Plain ASCII in the file, so a check of the bytes alone passes it; the fault shows only
        // when the escape is decoded.
        EXPECT_FALSE(format.accepts(With(format.text, "\\udc00"))) << "escaped lone surrogate";
        // The length 3 is needed: built from the bare literal, the string would end at the NUL and
        // hold only "a".
        EXPECT_FALSE(format.accepts(With(format.text, std::string("a\0b", 3)))) << "NUL in a text";
        // A reader that treats the text as a C string would stop at the NUL and see a complete
        // object.
        EXPECT_FALSE(format.accepts(With(format.text, "ok") + std::string("\0{}", 3))) << "NUL after the object";
        EXPECT_FALSE(format.accepts(With(format.text, "ok") + " {}")) << "a second value";
        EXPECT_FALSE(format.accepts(std::string(100000, '['))) << "deep nesting";
    }
}

TEST(FormatsShareTheReader, StrictFormatsRefuseAMemberNamedTwice) {
    struct Case {
        const char* name;
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {"package manifest",
         R"({"FormatVersion":1,"PackageName":"P","PackageVersion":"v","PackageVersion":"w","BuildPipeline":"",)"
         R"("Files":[],"Assets":[]})",
         false},
        {"built-in file manifest",
         R"({"BuildinFiles":[{"PackageName":"P","FileName":"a","FileName":"b","FileCRC32":""}]})", false},
        {"template", R"({"components":[{"type":"A"}],"components":[{"type":"B"}]})", false},
        {"channel line", R"({"object":"Boot","method":"NativeMessage","arg":"a","arg":"b"})", false},
        {"built-in file manifest record", R"({"BuildinFiles":[],"BuildinFiles":[{"PackageName":"P"}]})", true},
        {"preferences", R"({"k":"a","k":"b"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& format : Formats()) {
            // Compared as string_view because == on two const char pointers compares addresses,
            // not letters.
            if (std::string_view(format.name) == c.name) {
                EXPECT_EQ(format.accepts(c.text), c.accepted);
            }
        }
    }
    // The lenient ones take the last.
    auto record = BuildinFileManifest::CreateFromJSON(R"({"BuildinFiles":[],"BuildinFiles":[{"PackageName":"P"}]})");
    ASSERT_TRUE(record);
    // The first list is empty and the second holds one record, so a size of 1 shows that the first
    // did not win.
    ASSERT_EQ(record->BuildinFiles.size(), 1u);
    EXPECT_EQ(record->BuildinFiles[0].PackageName, "P");
    std::string error;
    EXPECT_FALSE(platform::bridge::ReadInboundLine(R"({"object":"Boot","method":"M","arg":"a","arg":"b"})", error));
    // The message must name the repeated member, which proves that the repetition caused the
    // refusal and not something else in the line.
    EXPECT_EQ(error, "member \"arg\" is named twice");
}

}  // namespace
