#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/AOT/EventDefine/PatchEventDefine.h"
#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/bean/ResourceImporterBean.h"
#include "platform/events/EventBus.h"
#include "platform/services/Context.h"

using platform::events::EventBus;
using platform::events::EventGroup;
using platform::events::EventMessage;

namespace {

class EventDefineTest : public testing::Test {
protected:
    void TearDown() override { _group.RemoveAllListener(); }

    platform::services::Context context{{.services = {.events = true}}};

    // Keeps a copy of every event of type E that arrives.
    template <class E>
    std::vector<E>& Collect() {
        auto store = std::make_shared<std::vector<E>>();
        _group.AddListener<E>([store](const EventMessage& m) { store->push_back(static_cast<const E&>(m)); });
        return *store;
    }

    EventGroup _group;
};

TEST_F(EventDefineTest, ArgumentsFillFieldsInOrder) {
    auto& states = Collect<PatchEventDefine::PatchStatesChange>();
    auto& found = Collect<PatchEventDefine::FoundUpdateFiles>();
    auto& progress = Collect<PatchEventDefine::DownloadProgressUpdate>();
    auto& failed = Collect<PatchEventDefine::WebFileDownloadFailed>();
    auto& remote = Collect<PatchEventDefine::GetRemoteVersionFailed>();

    PatchEventDefine::PatchStatesChange::SendEventMessage("初始化资源包！", true);
    PatchEventDefine::FoundUpdateFiles::SendEventMessage(12, 5000000000);
    PatchEventDefine::DownloadProgressUpdate::SendEventMessage(10, 4, 3000000000, 1000);
    PatchEventDefine::WebFileDownloadFailed::SendEventMessage("a.bundle", "timeout");
    PatchEventDefine::GetRemoteVersionFailed::SendEventMessage("Cannot connect");

    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].Tips, "初始化资源包！");
    EXPECT_TRUE(states[0].init);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].TotalCount, 12);
    EXPECT_EQ(found[0].TotalSizeBytes, 5000000000);
    ASSERT_EQ(progress.size(), 1u);
    EXPECT_EQ(progress[0].TotalDownloadCount, 10);
    EXPECT_EQ(progress[0].CurrentDownloadCount, 4);
    EXPECT_EQ(progress[0].TotalDownloadSizeBytes, 3000000000);
    EXPECT_EQ(progress[0].CurrentDownloadSizeBytes, 1000);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].FileName, "a.bundle");
    EXPECT_EQ(failed[0].Error, "timeout");
    ASSERT_EQ(remote.size(), 1u);
    EXPECT_EQ(remote[0].log, "Cannot connect");
}

TEST_F(EventDefineTest, StepLogTakesTextFirstAndStepSecond) {
    auto& logs = Collect<PatchEventDefine::FsmNodeLoadSno>();
    PatchEventDefine::FsmNodeLoadSno::SendEventMessage("下载补丁结束！", "2_4_1");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].step, "2_4_1");
    EXPECT_EQ(logs[0].log, "下载补丁结束！");
}

TEST_F(EventDefineTest, FailureEventsWithoutArgumentsCarryNoText) {
    auto& init = Collect<PatchEventDefine::InitializeFailed>();
    auto& version = Collect<PatchEventDefine::PackageVersionUpdateFailed>();
    auto& manifest = Collect<PatchEventDefine::PatchManifestUpdateFailed>();
    PatchEventDefine::InitializeFailed::SendEventMessage();
    PatchEventDefine::PackageVersionUpdateFailed::SendEventMessage();
    PatchEventDefine::PatchManifestUpdateFailed::SendEventMessage();
    ASSERT_EQ(init.size(), 1u);
    ASSERT_EQ(version.size(), 1u);
    ASSERT_EQ(manifest.size(), 1u);
    EXPECT_FALSE(init[0].log.has_value());
    EXPECT_FALSE(version[0].log.has_value());
    EXPECT_FALSE(manifest[0].log.has_value());
}

TEST_F(EventDefineTest, ImportStatusArrivesAndWritesSevenMembers) {
    auto& imports = Collect<PatchEventDefine::PatchResourceImporter>();
    PatchEventDefine::PatchResourceImporter::SendEventMessage(AOT::bean::ResourceImporterBean::STEP_PATCH_IMPORTER_START,
                                                              "资源初始化开始", 0, 0, 0, 0, 1);
    PatchEventDefine::PatchResourceImporter::SendEventMessage(2, "导入中", 6, 2, 6000000000, 2000000000, 2);
    ASSERT_EQ(imports.size(), 2u);
    EXPECT_EQ(imports[0].SaveToString(),
              R"({"step":1,"msg":"资源初始化开始","totalDownloadCount":0,"currentDownloadCount":0,)"
              R"("totalDownloadBytes":0,"currentDownloadBytes":0,"resouceIndex":1})");
    EXPECT_EQ(imports[1].SaveToString(),
              R"({"step":2,"msg":"导入中","totalDownloadCount":6,"currentDownloadCount":2,)"
              R"("totalDownloadBytes":6000000000,"currentDownloadBytes":2000000000,"resouceIndex":2})");
}

TEST_F(EventDefineTest, EachEventReachesOnlyItsOwnListenersInsideTheCall) {
    std::vector<std::string> calls;
    _group.AddListener<UserEventDefine::UserTryInitialize>([&](const EventMessage&) { calls.push_back("init"); });
    _group.AddListener<UserEventDefine::UserBeginDownloadWebFiles>(
        [&](const EventMessage&) { calls.push_back("download"); });
    _group.AddListener<UserEventDefine::UserTryDownloadWebFiles>(
        [&](const EventMessage&) { calls.push_back("retry download"); });
    _group.AddListener<UserEventDefine::UserTryUpdatePackageVersion>(
        [&](const EventMessage&) { calls.push_back("version"); });
    _group.AddListener<UserEventDefine::UserTryUpdatePatchManifest>(
        [&](const EventMessage&) { calls.push_back("manifest"); });

    UserEventDefine::UserTryGetRemoteVersion::SendEventMessage();  // nobody listens
    EXPECT_TRUE(calls.empty());
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    EXPECT_EQ(calls, std::vector<std::string>{"download"});
    UserEventDefine::UserTryInitialize::SendEventMessage();
    UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage();
    UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage();
    UserEventDefine::UserTryDownloadWebFiles::SendEventMessage();
    EXPECT_EQ(calls, (std::vector<std::string>{"download", "init", "version", "manifest", "retry download"}));
}

TEST_F(EventDefineTest, LaterListenerRunsFirst) {
    std::vector<std::string> calls;
    _group.AddListener<PatchEventDefine::FoundUpdateFiles>([&](const EventMessage&) { calls.push_back("window"); });
    _group.AddListener<PatchEventDefine::FoundUpdateFiles>([&](const EventMessage&) { calls.push_back("relay"); });
    PatchEventDefine::FoundUpdateFiles::SendEventMessage(1, 10);
    EXPECT_EQ(calls, (std::vector<std::string>{"relay", "window"}));
}

}  // namespace
