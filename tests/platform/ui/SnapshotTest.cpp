#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "tests/support/UiFixture.h"

namespace uitest {
namespace {

using platform::ui::Capture;
using platform::ui::PressTopBox;
using ::testing::IsEmpty;

using SnapshotTest = UiFixture;

TEST_F(SnapshotTest, TheLayoutPicksTheRolesOfActiveObjects) {
    EXPECT_FALSE(Capture(DialogLayout()).status);

    auto* dialog = OpenDialog();
    auto snapshot = Capture(DialogLayout());
    EXPECT_EQ(snapshot.status, "ready");
    EXPECT_EQ(snapshot.progress, 0.0f);
    EXPECT_THAT(snapshot.boxes, IsEmpty());  // the hidden box template is not shown

    dialog->Find("bar")->SetActive(false);
    EXPECT_FALSE(Capture(DialogLayout()).progress);
    dialog->SetActive(false);
    EXPECT_EQ(Capture(DialogLayout()), platform::ui::Snapshot{});
}

TEST_F(SnapshotTest, ShownBoxesComeInDrawingOrderAndTheLastTakesThePress) {
    auto* dialog = OpenDialog();
    int firstPressed = 0, secondPressed = 0;
    auto* first = ShowBox(dialog, "first", &firstPressed);
    auto* second = ShowBox(dialog, "second", &secondPressed);

    auto boxes = Capture(DialogLayout()).boxes;
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].content, "first");
    EXPECT_EQ(boxes[1].content, "second");
    EXPECT_EQ(boxes[1].caption, "OK");

    EXPECT_TRUE(PressTopBox(DialogLayout()));
    EXPECT_EQ(secondPressed, 1);
    EXPECT_EQ(firstPressed, 0);

    first->SetAsLastSibling();
    EXPECT_TRUE(PressTopBox(DialogLayout()));
    EXPECT_EQ(firstPressed, 1);

    first->SetActive(false);
    second->SetActive(false);
    EXPECT_FALSE(PressTopBox(DialogLayout()));
}

TEST_F(SnapshotTest, ALaterWindowIsDrawnAboveAnEarlierOne) {
    auto* early = OpenDialog();
    auto* late = OpenDialog();
    TextAt(early, "status")->SetText("early");
    TextAt(late, "status")->SetText("late");
    ShowBox(early, "early box");
    ShowBox(late, "late box");
    auto snapshot = Capture(DialogLayout());
    EXPECT_EQ(snapshot.status, "late");
    ASSERT_EQ(snapshot.boxes.size(), 2u);
    EXPECT_EQ(snapshot.boxes.back().content, "late box");
}

TEST_F(SnapshotTest, ABoxShownAgainIsANewShowingEvenWithTheSameText) {
    auto* dialog = OpenDialog();
    auto* box = ShowBox(dialog, "retry?");
    auto before = Capture(DialogLayout());
    TextAt(box, "body")->SetText("");
    TextAt(box, "body")->SetText("retry?");
    auto after = Capture(DialogLayout());
    ASSERT_EQ(after.boxes.size(), 1u);
    EXPECT_FALSE(after.boxes[0].SameShowing(before.boxes[0]));
    EXPECT_NE(after, before);
}

TEST_F(SnapshotTest, ADestroyedBoxIsGoneAtOnce) {
    auto* dialog = OpenDialog();
    auto* box = ShowBox(dialog, "bye");
    platform::engine::Destroy(box);
    EXPECT_THAT(Capture(DialogLayout()).boxes, IsEmpty());
    EXPECT_FALSE(PressTopBox(DialogLayout()));
}

TEST_F(SnapshotTest, NamesMatchWithoutTheirCloneSuffixes) {
    EXPECT_EQ(platform::ui::BaseName("Box(Clone)(Clone)"), "Box");
    EXPECT_EQ(platform::ui::BaseName("Box"), "Box");
    EXPECT_EQ(platform::ui::BaseName("(Clone)"), "");
    EXPECT_EQ(platform::ui::BaseName("Box(Clone)x"), "Box(Clone)x");
}

}  // namespace
}  // namespace uitest
