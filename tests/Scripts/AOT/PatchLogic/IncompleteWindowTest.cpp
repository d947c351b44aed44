// Window resources that lack a widget, or whose message-box template lacks a named child:
// the window reports it on the console and leaves out what it cannot show.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include "platform/console/Console.h"
#include "tests/support/PatchWindowFixture.h"

using platform::console::LogLevel;

namespace patchwindowtest {
namespace {

using platform::console::LogLevel;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// `Without` cuts entries out of this text by exact match, so a change to its spacing, commas or
// line breaks must be repeated in the cases below. The last entry has no trailing comma, which is
// why its case removes the comma in front of it.
const std::string kAllFields = R"("messageBoxObj": {"object": "MessageBox"},
    "slider": {"component": "slider", "type": "Slider"},
    "tips": {"component": "tips", "type": "Text"},
    "bgImage": {"object": "bg"})";
// The window needs three things here: a Text on txt_content, a Button on btn_ok and a Text on
// btn_ok/Text. The box cases each drop one of them.
const std::string kAllBoxChildren = R"(
    {"name": "txt_content", "components": [{"type": "Text"}]},
    {"name": "btn_ok", "components": [{"type": "Button"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]})";

// Puts the two variable parts into an otherwise complete window: the widget bindings and the
// children of the box template. Every child the bindings name is present, so a missing widget
// comes from the bindings alone.
std::string WindowJson(const std::string& fields, const std::string& boxChildren = kAllBoxChildren) {
    return R"({"name": "PatchWindow", "size": [1280, 720],
  "components": [{"type": "PatchWindow", "fields": {)" +
           fields + R"(}}],
  "children": [
    {"name": "bg"},
    {"name": "tips", "components": [{"type": "Text"}]},
    {"name": "slider", "components": [{"type": "Slider"}]},
    {"name": "MessageBox", "active": false, "children": [)" +
           boxChildren + "]}]}";
}

// Everything the window can be asked to show.
void SendEveryEvent() {
    // Two of these four events open a box, the found files and the failed initialisation, so a
    // working window ends with two boxes. The other two go to the status text and the slider.
    PatchEventDefine::PatchStatesChange::SendEventMessage("state", false);
    PatchEventDefine::DownloadProgressUpdate::SendEventMessage(4, 1, 4 * 1048576, 1048576);
    PatchEventDefine::FoundUpdateFiles::SendEventMessage(4, 4 * 1048576);
    PatchEventDefine::InitializeFailed::SendEventMessage();
}

using IncompleteWindowTest = PatchWindowFixture;

TEST_F(IncompleteWindowTest, TheCompleteTestWindowReportsNothing) {
    OpenWindow(WindowJson(kAllFields));
    RunFrames(1);
    SendEveryEvent();
    EXPECT_TRUE(console.Messages(LogLevel::Error).empty());
    EXPECT_EQ(ShownBoxes().size(), 2u);
}

TEST_F(IncompleteWindowTest, TheWindowHidesAnActiveBoxTemplate) {
    auto json = WindowJson(kAllFields);
    // The 15 is the length of the text being replaced: 8 for the quoted key, 2 for colon and
    // space, 5 for the value. If the text were not found, replace would throw std::out_of_range.
    json.replace(json.find(R"("active": false)"), 15, R"("active": true)");
    auto* window = OpenWindow(json);
    EXPECT_FALSE(window->Find("MessageBox")->activeSelf());
    EXPECT_THAT(ShownBoxes(), IsEmpty());
}

// `creationError` is a part of the one error line expected on creation. `boxesShown` is 2 while
// the box template is usable and 0 when it is not.
struct MissingCase {
    const char* name;
    std::string json;
    std::string creationError;
    std::size_t boxesShown;
};

// GoogleTest finds this overload by its name and prints the case's name in place of the raw bytes
// of the struct.
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class MissingWidgetTest : public PatchWindowFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingWidgetTest, IsReportedOnCreationAndTheRestStillWorks) {
    auto& c = GetParam();
    auto* window = OpenWindow(c.json);
    ASSERT_NE(window->GetComponent<PatchWindow>(), nullptr);
    // ElementsAre with a single matcher demands exactly one error, so a lack that is reported
    // twice, or that causes a second report, fails here.
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre(HasSubstr(c.creationError)));
    // From here on only errors caused by the events count.
    console.Clear();

    RunFrames(1);
    SendEveryEvent();
    EXPECT_EQ(ShownBoxes().size(), c.boxesShown);
    if (c.boxesShown == 0) {
        // A box that cannot be shown still reaches the console, with its text.
        EXPECT_THAT(console.Messages(LogLevel::Error),
                    ElementsAre(HasSubstr("发现更新文件,总数 4 总量 4.0MB"), HasSubstr("初始化包失败!")));
    } else {
        // A missing status text, slider or background is reported once, on creation, and not again
        // at each event that would have used it.
        EXPECT_THAT(console.Messages(LogLevel::Error), IsEmpty());
    }
    // Showing boxes, or failing to, must not send anything to the flow; no button has been
    // pressed.
    EXPECT_THAT(userEvents, IsEmpty());
}

// `line` must occur in `fields`: for a text that is not found, erase gets npos and throws
// std::out_of_range, so a case cannot silently test the complete window.
std::string Without(std::string fields, const std::string& line) {
    auto at = fields.find(line);
    fields.erase(at, line.size());
    return fields;
}

// A lack in the bindings leaves both boxes working, except for messageBoxObj itself. Any lack in
// the template stops all boxes. Two cases have the object but not the component: tips bound to the
// slider, which has no Text, and btn_ok without a Button. Both count as missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissingWidgetTest,
    ::testing::Values(
        MissingCase{"NoTips", WindowJson(Without(kAllFields, R"("tips": {"component": "tips", "type": "Text"},)")),
                    "lacks its widget \"tips\"", 2},
        MissingCase{"NoSlider",
                    WindowJson(Without(kAllFields, R"("slider": {"component": "slider", "type": "Slider"},)")),
                    "lacks its widget \"slider\"", 2},
        MissingCase{"NoBackground", WindowJson(Without(kAllFields, R"(,
    "bgImage": {"object": "bg"})")),
                    "lacks its widget \"bgImage\"", 2},
        MissingCase{"NoBoxTemplate", WindowJson(Without(kAllFields, R"("messageBoxObj": {"object": "MessageBox"},)")),
                    "lacks its widget \"messageBoxObj\"", 0},
        MissingCase{"TipsBoundToTheSlider", WindowJson(R"("messageBoxObj": {"object": "MessageBox"},
                       "slider": {"component": "slider", "type": "Slider"},
                       "tips": {"component": "slider"}, "bgImage": {"object": "bg"})"),
                    "lacks its widget \"tips\"", 2},
        MissingCase{"BoxWithoutContent", WindowJson(kAllFields, R"(
    {"name": "btn_ok", "components": [{"type": "Button"}],
     "children": [{"name": "Text", "components": [{"type": "Text"}]}]})"),
                    "lacks its child \"txt_content\"", 0},
        MissingCase{"BoxWithoutButton", WindowJson(kAllFields, R"(
    {"name": "txt_content", "components": [{"type": "Text"}]},
    {"name": "btn_ok", "children": [{"name": "Text", "components": [{"type": "Text"}]}]})"),
                    "lacks its child \"btn_ok\"", 0},
        MissingCase{"BoxWithoutCaption", WindowJson(kAllFields, R"(
    {"name": "txt_content", "components": [{"type": "Text"}]},
    {"name": "btn_ok", "components": [{"type": "Button"}]})"),
                    "lacks its child \"btn_ok/Text\"", 0}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return std::string(info.param.name); });

TEST_F(IncompleteWindowTest, AWindowWithoutAnyWidgetReportsEachAndShowsNothing) {
    OpenWindow(R"({"name": "PatchWindow", "components": [{"type": "PatchWindow"}]})");
    // The order is part of the check and is not that of the bindings in `kAllFields`: status text,
    // box template, slider, background.
    EXPECT_THAT(console.Messages(LogLevel::Error), ElementsAre(HasSubstr("\"tips\""), HasSubstr("\"messageBoxObj\""),
                                                               HasSubstr("\"slider\""), HasSubstr("\"bgImage\"")));
    RunFrames(1);
    SendEveryEvent();
    EXPECT_THAT(ShownBoxes(), IsEmpty());
}

}  // namespace
}  // namespace patchwindowtest
