/*
 * Checks the patch window from both sides: patch events go in and the status text, the slider and
 * the message boxes are read back, then buttons are pressed and the user events that come out are
 * compared. Texts and boxes change inside the send, while the background size and the removal of a
 * window are checked after a frame. Closed boxes stay in the window as hidden objects and are used
 * again, so several tests count box objects as well as shown boxes. The last test stands apart and
 * compares the window's resource file with its built copies.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/console/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/PatchWindowFixture.h"

using platform::console::LogLevel;

namespace patchwindowtest {
namespace {

using platform::console::LogLevel;
using platform::engine::RectSize;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// 1048576 bytes, the unit behind the window's "MB": 50 * MiB is shown as 50.0MB.
constexpr int64_t MiB = 1 << 20;

using PatchWindowTest = PatchWindowFixture;

TEST_F(PatchWindowTest, CreationShowsTheFirstStatusHidesTheTemplateAndSizesTheBackground) {
    auto* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    auto* patchWindow = window->GetComponent<PatchWindow>();
    ASSERT_NE(patchWindow, nullptr);
    EXPECT_EQ(patchWindow->tips->text(), "Initializing the game world !");
    EXPECT_FALSE(patchWindow->messageBoxObj->activeSelf());
    // The bound field must be the very component on the child named slider, not just some slider.
    EXPECT_EQ(patchWindow->slider.Get(), window->Find("slider")->GetComponent<platform::ui::Slider>());
    EXPECT_THAT(ShownBoxes(), IsEmpty());

    // The background gets its size in a frame, not on creation. At 1280x720 the window is exactly
    // 16:9, so both sizes agree.
    RunFrames(1);
    EXPECT_EQ(patchWindow->bgImage->rectSize(), (RectSize{1280, 720}));
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(console.Entries().empty()) << console.Messages().front();
}

// One event that opens a box, the two texts the box must show, and the name of the user event its
// button must send.
struct BoxCase {
    const char* name;
    std::function<void()> send;
    std::string content;
    std::string caption;
    std::string userEvent;
};

void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }

class PatchWindowBoxTest : public PatchWindowFixture, public ::testing::WithParamInterface<BoxCase> {};

// Follows one box through its whole life: shown by the event, pressed once, then hidden with its
// texts emptied.
TEST_P(PatchWindowBoxTest, ShowsTheBoxAndItsButtonSendsTheUserEventAndHides) {
    auto& c = GetParam();
    auto* window = OpenWindow();
    c.send();

    auto boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].content, c.content);
    EXPECT_EQ(boxes[0].caption, c.caption);
    // Showing the box must not send the user event by itself; only the press does.
    EXPECT_THAT(userEvents, IsEmpty());

    // The object is kept because the checks after the press concern a hidden box, which ShownBoxes
    // no longer lists.
    auto* box = boxes[0].object.Get();
    ASSERT_TRUE(boxes[0].button->Click());
    EXPECT_THAT(userEvents, ElementsAre(c.userEvent));
    EXPECT_FALSE(box->activeSelf());
    // The texts are emptied on closing, so a box that is used again does not start with old
    // content.
    EXPECT_EQ(box->Find("txt_content")->GetComponent<platform::ui::Text>()->text(), "");
    EXPECT_EQ(box->Find("btn_ok/Text")->GetComponent<platform::ui::Text>()->text(), "");
    EXPECT_THAT(ShownBoxes(), IsEmpty());
    // The box is hidden, not destroyed: its object stays in the window for the next message.
    EXPECT_EQ(BoxObjects(window).size(), 1u);
}

// The sizes show the rounding. 0 bytes is raised to the smallest size shown, 0.1MB. MiB + MiB / 4
// is exactly 1.25 and becomes 1.3, where a format that rounds halves to even would give 1.2. A
// missing log leaves the text ending after its line break. The two remote-version cases carry a
// different button caption from the others.
INSTANTIATE_TEST_SUITE_P(
    Events, PatchWindowBoxTest,
    ::testing::Values(
        BoxCase{"InitializeFailed", [] { PatchEventDefine::InitializeFailed::SendEventMessage(); }, "初始化包失败!\r\n",
                "确认", "UserTryInitialize"},
        BoxCase{"FoundNoBytes", [] { PatchEventDefine::FoundUpdateFiles::SendEventMessage(3, 0); },
                "发现更新文件,总数 3 总量 0.1MB", "确认", "UserBeginDownloadWebFiles"},
        BoxCase{"FoundFiftyMiB", [] { PatchEventDefine::FoundUpdateFiles::SendEventMessage(12, 50 * MiB); },
                "发现更新文件,总数 12 总量 50.0MB", "确认", "UserBeginDownloadWebFiles"},
        BoxCase{"FoundAQuarterAndAHalf", [] { PatchEventDefine::FoundUpdateFiles::SendEventMessage(1, MiB + MiB / 4); },
                "发现更新文件,总数 1 总量 1.3MB", "确认", "UserBeginDownloadWebFiles"},
        BoxCase{"PackageVersionUpdateFailed", [] { PatchEventDefine::PackageVersionUpdateFailed::SendEventMessage(); },
                "更新版本失败,请检查网络状态.\r\n", "确认", "UserTryUpdatePackageVersion"},
        BoxCase{"PatchManifestUpdateFailed", [] { PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage(); },
                "更新补丁清单失败,请检查网络状态.\r\n", "确认", "UserTryUpdatePatchManifest"},
        BoxCase{"WebFileDownloadFailed",
                [] { PatchEventDefine::WebFileDownloadFailed::SendEventMessage("ui_main.bundle", "timeout"); },
                "下载文件失败: ui_main.bundle", "确认", "UserTryDownloadWebFiles"},
        BoxCase{"GetRemoteVersionFailed",
                [] { PatchEventDefine::GetRemoteVersionFailed::SendEventMessage("HTTP/1.1 404 Not Found"); },
                "获取远程版本失败\r\nHTTP/1.1 404 Not Found", "重试", "UserTryGetRemoteVersion"},
        BoxCase{"GetRemoteVersionFailedWithoutLog",
                [] { PatchEventDefine::GetRemoteVersionFailed::SendEventMessage(std::nullopt); }, "获取远程版本失败\r\n",
                "重试", "UserTryGetRemoteVersion"}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(PatchWindowTest, StatusChangesAndDownloadProgressGoToTheStatusTextAndTheSlider) {
    auto* window = OpenWindow();
    auto* patchWindow = window->GetComponent<PatchWindow>();

    PatchEventDefine::PatchStatesChange::SendEventMessage("下载补丁文件", false);
    EXPECT_EQ(Status(), "下载补丁文件");

    // The slider follows the number of files, 3 / 12 = 0.25; by bytes it would stand at 0.15. The
    // text shows both pairs.
    PatchEventDefine::DownloadProgressUpdate::SendEventMessage(12, 3, 10 * MiB, MiB + MiB / 2);
    EXPECT_FLOAT_EQ(patchWindow->slider->value(), 0.25f);
    EXPECT_EQ(patchWindow->tips->text(), "3/12 1.5MB/10.0MB");

    PatchEventDefine::DownloadProgressUpdate::SendEventMessage(12, 12, 10 * MiB, 10 * MiB);
    EXPECT_FLOAT_EQ(patchWindow->slider->value(), 1.0f);
    EXPECT_EQ(patchWindow->tips->text(), "12/12 10.0MB/10.0MB");

    // A state without a text empties the status line instead of leaving the last progress
    // standing.
    PatchEventDefine::PatchStatesChange::SendEventMessage(std::nullopt, true);
    EXPECT_EQ(patchWindow->tips->text(), "");
    EXPECT_THAT(ShownBoxes(), IsEmpty());
}

TEST_F(PatchWindowTest, FailuresWhileABoxIsShownStackNewBoxesAndClosedBoxesAreReused) {
    auto* window = OpenWindow();
    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    PatchEventDefine::WebFileDownloadFailed::SendEventMessage("a.bundle", "cut");

    // ShownBoxes lists the boxes from the lowest to the top-most, so here index 0 is the older
    // one.
    auto boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    auto* first = boxes[0].object.Get();
    auto* second = boxes[1].object.Get();
    EXPECT_EQ(boxes[0].content, "更新补丁清单失败,请检查网络状态.\r\n");
    EXPECT_EQ(boxes[1].content, "下载文件失败: a.bundle");
    // The second is drawn above the first: the last among its siblings.
    EXPECT_EQ(second->GetSiblingIndex(), window->childCount() - 1);
    EXPECT_LT(first->GetSiblingIndex(), second->GetSiblingIndex());

    // The top-most box takes the first press.
    EXPECT_TRUE(platform::ui::PressTopBox(PatchWindow::UiLayout()));
    // With the upper box closed by the first press, the one below it is now on top. The user
    // events therefore arrive in the reverse order of the failures, and a third press finds no
    // box.
    EXPECT_TRUE(platform::ui::PressTopBox(PatchWindow::UiLayout()));
    EXPECT_THAT(userEvents, ElementsAre("UserTryDownloadWebFiles", "UserTryUpdatePatchManifest"));
    EXPECT_FALSE(platform::ui::PressTopBox(PatchWindow::UiLayout()));

    PatchEventDefine::InitializeFailed::SendEventMessage();
    boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Both boxes are hidden by now. The new message takes the first one, and the count of two
    // objects shows that no third was made.
    EXPECT_EQ(boxes[0].object.Get(), first);
    EXPECT_EQ(BoxObjects(window).size(), 2u);
}

TEST_F(PatchWindowTest, AReusedBoxComesAboveTheBoxesStillShown) {
    auto* window = OpenWindow();
    PatchEventDefine::InitializeFailed::SendEventMessage();
    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    auto boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    auto* first = boxes[0].object.Get();
    auto* second = boxes[1].object.Get();

    // Closing the lower box leaves a free object whose place is beneath the box still shown.
    ASSERT_TRUE(boxes[0].button->Click());  // the lower box, pressed directly
    PatchEventDefine::WebFileDownloadFailed::SendEventMessage("b.bundle", "");
    boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The reused object has to move to the end of its siblings. Had it kept its old place, the new
    // message would lie under the older box and the order here would be first, second.
    EXPECT_EQ(boxes[0].object.Get(), second);
    EXPECT_EQ(boxes[1].object.Get(), first);
    EXPECT_EQ(boxes[1].content, "下载文件失败: b.bundle");
    EXPECT_EQ(BoxObjects(window).size(), 2u);
}

TEST_F(PatchWindowTest, ConfirmingTheDownloadWritesTheConsoleLineBeforeSendingTheEvent) {
    OpenWindow();
    // The listener records whether the line was there at the moment the event arrived; looking at
    // the console afterwards could not show the order. The flag is declared before the group, so
    // it is destroyed after it.
    bool lineBeforeEvent = false;
    platform::events::EventGroup group;
    group.AddListener<UserEventDefine::UserBeginDownloadWebFiles>(
        [&](const platform::events::EventMessage&) { lineBeforeEvent = console.Contains("热更新按钮点击事件开始"); });

    PatchEventDefine::FoundUpdateFiles::SendEventMessage(2, 3 * MiB);
    ASSERT_TRUE(platform::ui::PressTopBox(PatchWindow::UiLayout()));
    EXPECT_TRUE(lineBeforeEvent);
    // Exactly one information line is expected, so a press that runs its action twice would fail
    // here too.
    EXPECT_THAT(console.Messages(LogLevel::Info), ElementsAre("热更新按钮点击事件开始"));
    EXPECT_THAT(userEvents, ElementsAre("UserBeginDownloadWebFiles"));
    EXPECT_THAT(ShownBoxes(), IsEmpty());
}

TEST_F(PatchWindowTest, AnActionThatShowsABoxWhileItsBoxIsShownGetsAFreshBox) {
    // A user event whose handler fails at once: the new box cannot be the one being pressed.
    auto* window = OpenWindow();
    platform::events::EventGroup group;
    // The listener runs inside the button press and opens another box before that press has
    // returned. The pressed box is still shown at that time, so it does not count as free. Were it
    // reused, closing it at the end of the press would hide the new message as well.
    group.AddListener<UserEventDefine::UserTryUpdatePatchManifest>(
        [](const platform::events::EventMessage&) { PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage(); });

    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    // at() throws if no box is shown, so the handle kept here does refer to a box.
    auto pressed = ShownBoxes().at(0).object;
    ASSERT_TRUE(platform::ui::PressTopBox(PatchWindow::UiLayout()));
    auto boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].object.Get(), pressed.Get());
    EXPECT_FALSE(pressed->activeSelf());
    EXPECT_EQ(BoxObjects(window).size(), 2u);
}

TEST_F(PatchWindowTest, ADestroyedWindowNoLongerListens) {
    auto* window = OpenWindow();
    RunFrames(1);
    // A frame is run after Destroy so that the removal has taken effect before the events are
    // sent.
    platform::engine::Destroy(window);
    RunFrames(1);
    PatchEventDefine::InitializeFailed::SendEventMessage();
    PatchEventDefine::DownloadProgressUpdate::SendEventMessage(2, 1, 10, 5);
    EXPECT_THAT(ShownBoxes(), IsEmpty());
    // The late events must also leave no error, which a listener still working on destroyed
    // widgets might write.
    EXPECT_TRUE(console.Messages(LogLevel::Error).empty());
}

TEST_F(PatchWindowTest, TwoWindowsBothShowTheEventsAndTheLaterOneIsOnTop) {
    // A second load sequence instantiates a second window beside the first.
    auto* first = OpenWindow();
    auto* second = OpenWindow();
    PatchEventDefine::PatchStatesChange::SendEventMessage("second run", false);
    EXPECT_EQ(first->GetComponent<PatchWindow>()->tips->text(), "second run");
    EXPECT_EQ(second->GetComponent<PatchWindow>()->tips->text(), "second run");

    // A single event opens one box in each window, as both listen.
    PatchEventDefine::InitializeFailed::SendEventMessage();
    auto boxes = ShownBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The last entry is the top-most box, and it belongs to the window opened later.
    EXPECT_EQ(boxes[1].object->parent(), second);
}

// A window size and the background size that must follow from it.
struct AspectCase {
    RectSize window;
    RectSize background;
};

void PrintTo(const AspectCase& c, std::ostream* os) {
    *os << c.window.width << "x" << c.window.height << " -> " << c.background.width << "x" << c.background.height;
}

class ScreenAspectRatioTest : public PatchWindowFixture, public ::testing::WithParamInterface<AspectCase> {};

TEST_P(ScreenAspectRatioTest, TheBackgroundCoversTheWindowAtSixteenToNine) {
    auto* window = OpenWindow();
    // The size changes after the window was opened, and the next frame must fit the background to
    // it.
    window->SetRectSize(GetParam().window);
    RunFrames(1);
    EXPECT_EQ(window->Find("bg")->rectSize(), GetParam().background);
}

// The background keeps one side and rounds the other up. For 1280x1024 the height stays and 1024 *
// 16 / 9 = 1820.4 gives 1821; for 1334x750 the width stays and 1334 * 9 / 16 = 750.4 gives 751.
// Rounding to the nearest would leave an uncovered strip in both. For 0x0 the ratio is 0 / 0, with
// which every ordering comparison is false, so the size is taken from the width and stays 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreenAspectRatioTest,
                         ::testing::Values(AspectCase{{1280, 1024}, {1821, 1024}},  // narrower: keeps the height
                                           AspectCase{{1920, 1080}, {1920, 1080}},  // exactly 16:9
                                           AspectCase{{2400, 1080}, {2400, 1350}},  // wider: keeps the width
                                           AspectCase{{1334, 750}, {1334, 751}},    // just wider than 16:9
                                           AspectCase{{0, 0}, {0, 0}}),             // not a number: by the width
                         [](const ::testing::TestParamInfo<AspectCase>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. The casts to int drop the decimal point that to_string would
                             // write for a floating-point size.
                             return "Window" + std::to_string(static_cast<int>(info.param.window.width)) + "x" +
                                    std::to_string(static_cast<int>(info.param.window.height));
                         });

}  // namespace
}  // namespace patchwindowtest

namespace patchwindowtest {
namespace {

// Binary mode keeps line endings as they are, so the comparison is byte for byte. A file that
// cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BuiltinWindowResourceTest, TheBuildPlacesTheResourceBesideTheExecutables) {
    auto source = ReadFile(AOT_SOURCE_DIR "/resources/PatchWindow.json");
    // Needed because a missing file reads as empty: with the source and the copies all absent, the
    // comparisons below would otherwise succeed.
    ASSERT_FALSE(source.empty());
    // The build must place the resource in two folders, beside the applications and at the top of
    // the build tree, and both copies must match the source.
    EXPECT_EQ(ReadFile(AOT_BINARY_DIR "/apps/resources/PatchWindow.json"), source);
    EXPECT_EQ(ReadFile(AOT_BINARY_DIR "/resources/PatchWindow.json"), source);
}

}  // namespace
}  // namespace patchwindowtest
