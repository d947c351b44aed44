#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

#include "platform/console/Console.h"
#include "platform/ui/LinesPresenter.h"
#include "platform/ui/Presenter.h"
#include "tests/support/Pipe.h"
#include "tests/support/UiFixture.h"

using platform::console::LogLevel;

namespace uitest {
namespace {

using platform::console::LogLevel;
using platform::ui::Presenter;
using platform::ui::PresenterMode;
using platform::ui::Slider;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LinesPresenterTest : public UiFixture {
protected:
    std::unique_ptr<Presenter> Install(int inputFd = -1) {
        return Presenter::Install(
            {.mode = PresenterMode::Lines, .layout = DialogLayout(), .linesFd = out.WriteFd(), .inputFd = inputFd});
    }
    testsupport::Pipe out;
};

TEST_F(LinesPresenterTest, WritesOneLinePerChangeAfterTheFrame) {
    auto presenter = Install();
    auto* dialog = OpenDialog();
    EXPECT_EQ(out.Drain(), "");  // nothing before the frame ends
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "ui {\"tips\":\"ready\"}\nui {\"slider\":0}\n");
    RunFrames(2);
    EXPECT_EQ(out.Drain(), "");

    TextAt(dialog, "status")->SetText("say \"hi\"\r\n\\ 下载");
    dialog->Find("bar")->GetComponent<Slider>()->SetValue(0.25f);
    TextAt(dialog, "note")->SetText("no role: not written");
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "ui {\"tips\":\"say \\\"hi\\\"\\r\\n\\\\ 下载\"}\nui {\"slider\":0.25}\n");

    dialog->Find("bar")->GetComponent<Slider>()->SetValue(0.1f);
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "ui {\"slider\":0.1}\n");  // the single-precision value, shortest
}

TEST_F(LinesPresenterTest, EachShowingOfABoxIsOneLineBottomMostFirst) {
    auto presenter = Install();
    auto* dialog = OpenDialog();
    RunFrames(1);
    out.Drain();

    auto* first = ShowBox(dialog, "first\r\nline");
    ShowBox(dialog, "second");
    RunFrames(1);
    EXPECT_EQ(out.Drain(),
              "ui {\"box\":\"first\\r\\nline\",\"button\":\"OK\"}\nui {\"box\":\"second\",\"button\":\"OK\"}\n");

    // Closed and shown again within one frame, with the same text: still a new showing.
    TextAt(first, "body")->SetText("");
    first->SetActive(false);
    TextAt(first, "body")->SetText("first\r\nline");
    first->SetActive(true);
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "ui {\"box\":\"first\\r\\nline\",\"button\":\"OK\"}\n");

    first->SetActive(false);  // a box going away is not a line
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "");
}

TEST_F(LinesPresenterTest, ADestroyedPresenterWritesNoMore) {
    auto presenter = Install();
    auto* dialog = OpenDialog();
    RunFrames(1);
    out.Drain();
    presenter.reset();
    TextAt(dialog, "status")->SetText("changed");
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "");
}

TEST_F(LinesPresenterTest, EachInputLinePressesTheTopMostBox) {
    testsupport::Pipe in;
    auto presenter = Install(in.ReadFd());
    auto* dialog = OpenDialog();
    int lowerPressed = 0, upperPressed = 0;
    ShowBox(dialog, "lower", &lowerPressed);
    auto* upper = ShowBox(dialog, "upper", &upperPressed);
    upper->Find("ok")->GetComponent<platform::ui::Button>()->onClick.AddListener([upper] { upper->SetActive(false); });
    RunFrames(1);

    in.Write("\n");
    ASSERT_TRUE(RunFramesUntil([&] { return upperPressed == 1; }));
    EXPECT_EQ(lowerPressed, 0);
    in.Write("anything\n");
    ASSERT_TRUE(RunFramesUntil([&] { return lowerPressed == 1; }));
    EXPECT_EQ(upperPressed, 1);
}

TEST_F(LinesPresenterTest, AnInputLineWithNoBoxShownPressesNothing) {
    testsupport::Pipe in;
    auto presenter = Install(in.ReadFd());
    OpenDialog();
    in.Write("\n");
    ASSERT_TRUE(RunFramesUntil([&] { return !console.Messages(LogLevel::Warning).empty(); }));
    EXPECT_THAT(console.Messages(LogLevel::Warning), ElementsAre(HasSubstr("No message box is shown")));
}

TEST_F(LinesPresenterTest, TheNoneModeInstallsNothing) {
    EXPECT_EQ(Presenter::Install({.mode = PresenterMode::None, .layout = DialogLayout()}), nullptr);
}

TEST_F(LinesPresenterTest, AClosedOutputEndsTheLinesQuietly) {
    auto presenter = Install();
    out.CloseRead();
    auto previous = signal(SIGPIPE, SIG_IGN);
    OpenDialog();
    RunFrames(2);
    signal(SIGPIPE, previous);
    EXPECT_TRUE(console.Messages(LogLevel::Error).empty());
}

}  // namespace
}  // namespace uitest
