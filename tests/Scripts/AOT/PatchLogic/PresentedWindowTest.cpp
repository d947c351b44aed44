// The window as a user (or a watching program) sees it through the lines presenter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/ui/Presenter.h"
#include "tests/support/PatchWindowFixture.h"
#include "tests/support/Pipe.h"

namespace patchwindowtest {
namespace {

using platform::ui::Presenter;
using platform::ui::PresenterMode;
using ::testing::ElementsAre;

using PresentedWindowTest = PatchWindowFixture;

TEST_F(PresentedWindowTest, LinesShowTheWindowAndAnInputLineConfirmsTheTopBox) {
    testsupport::Pipe out, in;
    auto presenter = Presenter::Install({.mode = PresenterMode::Lines,
                                         .layout = PatchWindow::UiLayout(),
                                         .linesFd = out.WriteFd(),
                                         .inputFd = in.ReadFd()});
    OpenWindow();
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "ui {\"tips\":\"Initializing the game world !\"}\nui {\"slider\":0}\n");

    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    PatchEventDefine::FoundUpdateFiles::SendEventMessage(12, 10 << 20);
    RunFrames(1);
    EXPECT_EQ(out.Drain(),
              "ui {\"box\":\"更新补丁清单失败,请检查网络状态.\\r\\n\",\"button\":\"确认\"}\n"
              "ui {\"box\":\"发现更新文件,总数 12 总量 10.0MB\",\"button\":\"确认\"}\n");

    in.Write("\n");
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (userEvents.empty() && std::chrono::steady_clock::now() < deadline) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(userEvents, ElementsAre("UserBeginDownloadWebFiles"));
    EXPECT_EQ(ShownBoxes().size(), 1u);

    PatchEventDefine::DownloadProgressUpdate::SendEventMessage(12, 3, 10 << 20, (3 << 20) / 2);
    RunFrames(1);
    EXPECT_EQ(out.Drain(), "ui {\"tips\":\"3/12 1.5MB/10.0MB\"}\nui {\"slider\":0.25}\n");
}

}  // namespace
}  // namespace patchwindowtest
