/*
 * Checks how a patch operation moves between its nodes when it is started, updated and sent user
 * events. The tests build a probe for one package in host mode, then read the machine's current
 * node, its blackboard and the recorded events. Nodes change inside the call that triggers them,
 * so the checks follow at once, without running a frame. The tests that start one operation per
 * case restart the routines after each, so that work begun in one case does not run on into the
 * next.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "Scripts/AOT/EventDefine/UserEventDefine.h"
#include "Scripts/AOT/PatchLogic/PatchBlackboard.h"
#include "tests/support/PatchFixture.h"

using platform::assets::EOperationStatus;
using platform::assets::EPlayMode;

namespace {

using patchtest::PatchOperationProbe;
using patchtest::Seen;

class PatchOperationTest : public patchtest::PatchFixture {
protected:
    // By default a version is given and no folder. A missing text is nullopt and differs from an
    // empty one, and several tests rest on that difference.
    std::unique_ptr<PatchOperationProbe> Make(std::optional<std::string> version = "1.0",
                                              std::optional<std::string> dir = std::nullopt) {
        return std::make_unique<PatchOperationProbe>("DefaultPackage", "RawFileBuildPipeline", EPlayMode::HostPlayMode,
                                                     version, dir);
    }
};

TEST_F(PatchOperationTest, BlackboardHoldsWhatWasGiven) {
    struct Case {
        const char* name;
        std::optional<std::string> version, dir;
    };
    const Case cases[] = {
        {"both given", "1.0", "/pre/DefaultPackage"},
        {"empty texts are written", "", ""},
        {"null version and folder are not written", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        auto op = Make(c.version, c.dir);
        const auto& m = op->Machine();
        EXPECT_EQ(PatchBlackboard::Text(m, "PackageName"), "DefaultPackage");
        EXPECT_EQ(PatchBlackboard::Text(m, "BuildPipeline"), "RawFileBuildPipeline");
        EXPECT_EQ(m.GetBlackboardValueAs<EPlayMode>("PlayMode"), EPlayMode::HostPlayMode);
        // Both sides are optional, so the comparison covers presence as well as text: an empty
        // version must come back as "", not as nullopt.
        EXPECT_EQ(PatchBlackboard::Text(m, "PackageVersion"), c.version);
        EXPECT_EQ(PatchBlackboard::Text(m, "localPreDownResDir"), c.dir);
        // The console names the missing version exactly in the case where none was given. The
        // console is cleared for each case, so an earlier case cannot supply the line.
        EXPECT_EQ(console.Contains("Not found blackboard value : PackageVersion"), !c.version.has_value());
    }
}

TEST_F(PatchOperationTest, UpdateBeforeStartDoesNothing) {
    auto op = Make();
    // Before Start the machine has no current node, so an update must neither enter one nor send
    // an event.
    op->Update();
    EXPECT_EQ(op->Machine().CurrentNode(), "");
    EXPECT_EQ(op->Status(), EOperationStatus::None);
    EXPECT_TRUE(events->all.empty());
}

TEST_F(PatchOperationTest, StartEntersInitialisationInsideTheCall) {
    auto op = Make();
    op->Start();
    EXPECT_EQ(op->Machine().CurrentNode(), "FsmInitializePackage");
    // The next lines index the first two events, so a shorter list has to stop the test here. More
    // than two is allowed, as only the beginning is checked.
    ASSERT_GE(events->all.size(), 2u);
    EXPECT_EQ(events->all[0], (Seen{"state", "初始化", "init"}));
    EXPECT_EQ(events->all[1], (Seen{"step", "Initialize", "2_0"}));
}

TEST_F(PatchOperationTest, UserEventsMoveTheMachineAtOnce) {
    // `current` and `entered` differ only where a node passes on to another inside its own entry.
    struct Case {
        const char* name;
        void (*send)();
        const char* current;  // right after the send returns
        const char* entered;  // the node the event changed to
    };
    const Case cases[] = {
        {"retry initialisation", &UserEventDefine::UserTryInitialize::SendEventMessage, "FsmInitializePackage",
         "FsmInitializePackage"},
        {"confirm download", &UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage, "FsmDownloadPackageFiles",
         "FsmDownloadPackageFiles"},
        // The version node passes on to the manifest update inside its entry.
        {"retry version", &UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage, "FsmUpdatePackageManifest",
         "FsmUpdatePackageVersion"},
        {"retry manifest", &UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage, "FsmUpdatePackageManifest",
         "FsmUpdatePackageManifest"},
        {"retry download", &UserEventDefine::UserTryDownloadWebFiles::SendEventMessage, "FsmCreatePackageDownloader",
         "FsmCreatePackageDownloader"},
    };
    // Each event is sent straight after Start, with the machine still in the initialisation node.
    // The changes therefore do not depend on the node that would normally come before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto op = Make();
        op->Start();
        c.send();
        EXPECT_EQ(op->Machine().CurrentNode(), c.current);
        // The std::string makes this a comparison of texts, not of pointers. For "retry version"
        // the machine stands at FsmUpdatePackageManifest, and FsmUpdatePackageVersion must be its
        // previous node.
        if (std::string(c.current) != c.entered) {
            EXPECT_EQ(op->Machine().PreviousNode(), c.entered);
        }
        // Moving between nodes leaves the operation's status as it was.
        EXPECT_EQ(op->Status(), EOperationStatus::None);
        platform::services::Context::Restart({.routines = true});
    }
}

// A window button can send this event, but the operation does not react: the node stays and
// nothing is recorded.
TEST_F(PatchOperationTest, RemoteVersionRetryIsNotListenedTo) {
    auto op = Make();
    op->Start();
    events->Clear();
    UserEventDefine::UserTryGetRemoteVersion::SendEventMessage();
    EXPECT_EQ(op->Machine().CurrentNode(), "FsmInitializePackage");
    EXPECT_TRUE(events->all.empty());
}

TEST_F(PatchOperationTest, EventToTheCurrentNodeEntersItAgain) {
    auto op = Make();
    op->Start();
    UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage();
    // The first send has already moved the machine to the manifest node. After clearing, the one
    // state event left can only come from entering that same node again.
    events->Clear();
    UserEventDefine::UserTryUpdatePatchManifest::SendEventMessage();
    EXPECT_EQ(events->all, (std::vector<Seen>{{"state", "更新资源清单!", ""}}));
}

TEST_F(PatchOperationTest, ConfirmationWithoutDownloaderEntersAndWarns) {
    auto op = Make();
    op->Start();
    events->Clear();
    UserEventDefine::UserBeginDownloadWebFiles::SendEventMessage();
    EXPECT_EQ(op->Machine().CurrentNode(), "FsmDownloadPackageFiles");
    // The node still announces its step and its state before it finds that there is no downloader.
    // It then warns instead of writing the line that marks the start of a download.
    EXPECT_EQ(events->all,
              (std::vector<Seen>{{"step", "开始下载补丁文件！", "2_4"}, {"state", "开始下载补丁文件！", ""}}));
    EXPECT_TRUE(console.Contains("No downloader has been created yet: nothing to download"));
    EXPECT_FALSE(console.Contains("开始下载！！！"));
}

TEST_F(PatchOperationTest, VersionNodeTakesBootsVersionOnlyWhenNoneIsOnTheBlackboard) {
    // Boot holds a version in all the cases, so the first two show that a given version wins, even
    // an empty one, and not merely that Boot had nothing to offer.
    Boot::PackageVersion = "from-boot";
    struct Case {
        const char* name;
        std::optional<std::string> given, expected;
    };
    const Case cases[] = {
        {"given version kept", "1.0", "1.0"},
        {"empty version kept", "", ""},
        {"missing version from boot", std::nullopt, "from-boot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        console.Clear();
        auto op = Make(c.given);
        op->Start();
        UserEventDefine::UserTryUpdatePackageVersion::SendEventMessage();
        EXPECT_EQ(PatchBlackboard::Text(op->Machine(), "PackageVersion"), c.expected);
        // The line shows that the version node really was entered; otherwise a version that stayed
        // the same would prove nothing.
        EXPECT_TRUE(console.Contains("UpdatePackageVersion"));
        platform::services::Context::Restart({.routines = true});
    }
}

}  // namespace
