// The relay: each patch event becomes exactly one message to the host, before the window
// shows it; the relay follows the event bus through a second load sequence.
#include <gtest/gtest.h>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/PatchLogic/PatchWindow.h"
#include "platform/engine/FakeClock.h"
#include "platform/ui/Snapshot.h"
#include "tests/support/BootFixture.h"

namespace boottest {
namespace {

// A load sequence whose patch runs go nowhere (web mode against a closed port); the relay is
// subscribed, and the host's calls are cleared before each case.
class RelayTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        boot = CreateStartedWebBoot();
        StartLoadSequence();
    }
    void StartLoadSequence() {
        boot->NativeMessage(Envelope("app.api.modBaseInfo", "{}"));
        host->ClearCalls();
    }

    Boot* boot = nullptr;
};

std::string Status(int step, const std::string& msg, int totalCount, const std::string& totalSize, int current,
                   int totalDownload, const std::string& currentSize, bool init) {
    return "{\"step\":" + std::to_string(step) + ",\"msg\":\"" + msg + "\",\"TotalCount\":" + std::to_string(totalCount) +
           ",\"totalSizeMB\":\"" + totalSize + "\",\"CurrentDownloadCount\":" + std::to_string(current) +
           ",\"TotalDownloadCount\":" + std::to_string(totalDownload) + ",\"currentSizeMB\":\"" + currentSize +
           "\",\"init\":" + (init ? "true" : "false") + "}";
}

TEST_F(RelayTest, EachEventIsForwardedAsOneMessage) {
    using E = PatchEventDefine;
    struct Case {
        const char* name;
        std::function<void()> send;
        HostMessage expected;
    };
    const std::string status = "app.api.download.status";
    const Case cases[] = {
        {"initialisation failed",
         [] { E::InitializeFailed::SendEventMessage(); },
         {status, Status(1, "", 0, "", 0, 0, "", false)}},
        {"state text of the initialisation",
         [] { E::PatchStatesChange::SendEventMessage("初始化", true); },
         {status, Status(2, "初始化", 0, "", 0, 0, "", true)}},
        {"another state text",
         [] { E::PatchStatesChange::SendEventMessage("更新资源清单!", false); },
         {status, Status(2, "更新资源清单!", 0, "", 0, 0, "", false)}},
        {"found 0 bytes",
         [] { E::FoundUpdateFiles::SendEventMessage(12, 0); },
         {status, Status(3, "", 12, "0.1", 0, 0, "", false)}},
        {"found 52428 bytes",
         [] { E::FoundUpdateFiles::SendEventMessage(1, 52428); },
         {status, Status(3, "", 1, "0.1", 0, 0, "", false)}},
        {"found 1.5 MB",
         [] { E::FoundUpdateFiles::SendEventMessage(3, 1572864); },
         {status, Status(3, "", 3, "1.5", 0, 0, "", false)}},
        {"found 1.25 MB",
         [] { E::FoundUpdateFiles::SendEventMessage(2, 1310720); },
         {status, Status(3, "", 2, "1.3", 0, 0, "", false)}},
        {"progress of nothing",
         [] { E::DownloadProgressUpdate::SendEventMessage(0, 0, 0, 0); },
         {status, Status(4, "", 0, "0.0", 0, 0, "0.0", false)}},
        {"progress",
         [] { E::DownloadProgressUpdate::SendEventMessage(12, 3, 10485760, 1572864); },
         {status, Status(4, "", 0, "10.0", 3, 12, "1.5", false)}},
        {"package version failed",
         [] { E::PackageVersionUpdateFailed::SendEventMessage(); },
         {status, Status(5, "", 0, "", 0, 0, "", false)}},
        {"manifest failed",
         [] { E::PatchManifestUpdateFailed::SendEventMessage(); },
         {status, Status(6, "", 0, "", 0, 0, "", false)}},
        {"download failed",
         [] { E::WebFileDownloadFailed::SendEventMessage("a_b.bundle", "HTTP 500 secret"); },
         {status, Status(7, "a_b.bundle", 0, "", 0, 0, "", false)}},
        {"remote version failed",
         [] { E::GetRemoteVersionFailed::SendEventMessage("timeout"); },
         {status, Status(8, "timeout", 0, "", 0, 0, "", false)}},
        {"import start",
         [] { E::PatchResourceImporter::SendEventMessage(1, "资源初始化开始", 0, 0, 0, 0, 1); },
         {"app.api.resImporter.status",
          R"({"step":1,"msg":"资源初始化开始","totalDownloadCount":0,"currentDownloadCount":0,"totalDownloadBytes":0,"currentDownloadBytes":0,"resouceIndex":1})"}},
        {"import progress beyond 32 bits",
         [] { E::PatchResourceImporter::SendEventMessage(2, "正在移动资源", 4, 1, 5000000000, 1250000000, 2); },
         {"app.api.resImporter.status",
          R"({"step":2,"msg":"正在移动资源","totalDownloadCount":4,"currentDownloadCount":1,"totalDownloadBytes":5000000000,"currentDownloadBytes":1250000000,"resouceIndex":2})"}},
        {"step log",
         [] { E::FsmNodeLoadSno::SendEventMessage("清理未使用的缓存文件！", "2_5"); },
         {"app.sys.kibana.log",
          R"({"eventtype":"game_unity","logtype":"unityLoad","sno":"2_5","time":"1712345678","extra":"清理未使用的缓存文件！"})"}},
    };
    fakeClock->SetUnixSeconds(1712345678);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host->ClearCalls();
        c.send();
        EXPECT_EQ(Received(), std::vector<HostMessage>{c.expected});
    }
}

TEST_F(RelayTest, UserEventsAreNotForwarded) {
    // The one user event that nothing else listens to either.
    UserEventDefine::UserTryGetRemoteVersion::SendEventMessage();
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(RelayTest, TheHostHearsOfFoundFilesBeforeTheWindowShowsThem) {
    std::vector<std::size_t> boxesAtCall;
    host->OnCall([&](const platform::bridge::OutboundCall&) {
        boxesAtCall.push_back(platform::ui::Capture(PatchWindow::UiLayout()).boxes.size());
    });
    PatchEventDefine::FoundUpdateFiles::SendEventMessage(2, 2048);
    ASSERT_EQ(boxesAtCall.size(), 1u);
    EXPECT_EQ(boxesAtCall[0], 0u);
    EXPECT_EQ(platform::ui::Capture(PatchWindow::UiLayout()).boxes.size(), 1u);
}

TEST_F(RelayTest, ASecondLoadSequenceForwardsOnTheFreshBusOnce) {
    StartLoadSequence();
    EXPECT_EQ(WindowCount(), 2u);
    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    EXPECT_EQ(Received().size(), 1u);
}

TEST_F(RelayTest, DestroyingBootRemovesTheRelay) {
    platform::engine::Destroy(boot->gameObject());
    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    EXPECT_TRUE(host->Calls().empty());
}

TEST_F(RelayTest, WithoutAHostReportsAreDroppedWithoutALine) {
    UseNoHost();
    console.Clear();
    PatchEventDefine::PatchStatesChange::SendEventMessage("更新资源清单!", false);
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("x", "2_5");
    PatchEventDefine::PatchResourceImporter::SendEventMessage(1, "x", 0, 0, 0, 0, 1);
    EXPECT_TRUE(console.Messages().empty()) << ::testing::PrintToString(console.Messages());
    // Nothing went on by itself either: no second window.
    EXPECT_EQ(WindowCount(), 1u);
}

}  // namespace
}  // namespace boottest
