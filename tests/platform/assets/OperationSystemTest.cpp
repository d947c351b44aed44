// Scheduling of program-defined operations and the manager's packages.
#include <thread>

#include "platform/engine/Routine.h"
#include "platform/engine/RoutineHost.h"
#include "platform/errors/Exceptions.h"
#include "tests/support/AssetsFixture.h"

namespace assetstest {
namespace {

// An operation that succeeds after a given number of updates and counts its hook calls. It records
// the frame number of each update, which lets the tests see in which pass it was served.
class CountingOperation final : public GameAsyncOperation {
public:
    explicit CountingOperation(int updatesToSucceed, std::chrono::milliseconds work = {})
        : _updatesToSucceed(updatesToSucceed), _work(work) {}
    int starts = 0, updates = 0, aborts = 0;
    std::vector<std::uint64_t> frames;

protected:
    void OnStart() override { ++starts; }
    void OnUpdate() override {
        ++updates;
        frames.push_back(Player::FrameCount());
        // Sleeping uses up real time inside the update, so that one operation can exceed the
        // manager's time slice.
        if (_work.count()) std::this_thread::sleep_for(_work);
        // Setting a final status is what ends the operation; the manager then stops updating it.
        if (updates >= _updatesToSucceed) SetStatus(EOperationStatus::Succeeded);
    }
    void OnAbort() override { ++aborts; }

private:
    int _updatesToSucceed;
    std::chrono::milliseconds _work;
};

using OperationSystemTest = AssetsTest;

// The start hook runs inside StartOperation, while the first update waits for the next frame.
TEST_F(OperationSystemTest, StartRunsTheStartHookAtOnceAndUpdatesOncePerPassUntilTheStatusEndsIt) {
    auto operation = std::make_shared<CountingOperation>(3);
    int completed = 0;
    operation->AddCompleted([&](AsyncOperationBase& done) {
        ++completed;
        EXPECT_EQ(done.Status(), EOperationStatus::Succeeded);
    });
    AssetManager::StartOperation(operation);
    EXPECT_EQ(operation->Status(), EOperationStatus::Processing);
    EXPECT_EQ(operation->starts, 1);
    EXPECT_EQ(operation->updates, 0);

    // Runs more frames than the operation needs: with three updates to succeed, frames 4 to 6 must
    // bring neither a fourth update nor a second completion call.
    for (int i = 0; i < 6; ++i) Player::RunFrame();
    EXPECT_EQ(operation->updates, 3);
    EXPECT_EQ((std::vector<std::uint64_t>{1, 2, 3}), operation->frames);
    EXPECT_EQ(completed, 1);

    // Added after the end: runs at once, inside the call.
    bool atOnce = false;
    operation->AddCompleted([&](AsyncOperationBase&) { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

TEST_F(OperationSystemTest, OperationsWhoseTurnComesAfterTheSliceWaitForTheNextPass) {
    // A slice of 5 ms against 8 ms of work per update: a single update already overruns the slice,
    // so the pass ends after it. The sleep takes at least its given time, so the outcome does not
    // depend on how fast the machine is.
    AssetManager::SetOperationSystemMaxTimeSlice(5);
    std::vector<std::shared_ptr<CountingOperation>> operations;
    for (int i = 0; i < 3; ++i) {
        // A hundred updates are far more than six frames can give, so no operation finishes and
        // changes the turns.
        operations.push_back(std::make_shared<CountingOperation>(100, std::chrono::milliseconds(8)));
        AssetManager::StartOperation(operations.back());
    }
    for (int i = 0; i < 6; ++i) Player::RunFrame();
    // Each pass spends its slice on one operation; the others get the following passes, in turn.
    for (auto& operation : operations) {
        // Six passes shared by three operations make two updates each. The strictly rising frame
        // numbers also rule out two updates of one operation in the same pass.
        EXPECT_EQ(operation->updates, 2);
        for (std::size_t k = 1; k < operation->frames.size(); ++k)
            EXPECT_GT(operation->frames[k], operation->frames[k - 1]);
    }
    // Turns go round in start order: the first operation gets frames 1 and 4, the second 2 and 5,
    // which leaves 3 and 6 for the third.
    EXPECT_EQ((std::vector<std::uint64_t>{1, 4}), operations[0]->frames);
    EXPECT_EQ((std::vector<std::uint64_t>{2, 5}), operations[1]->frames);
}

// Holds the flag that the coroutine sets once the awaited operation is over. Wait is a member
// coroutine and reaches the flag through this, so the Waiter must outlive the routine; the
// operation is taken by value and kept alive by the coroutine itself.
struct Waiter {
    bool resumed = false;
    platform::engine::Routine Wait(std::shared_ptr<AsyncOperationBase> operation) {
        co_await operation;
        resumed = true;
    }
};

TEST_F(OperationSystemTest, RoutinesWaitForAnOperationAndDestroyAbortsTheRunningOnes) {
    // Routines need their own service, which this test starts in addition to what the fixture
    // provides.
    platform::services::Context::Start({.routines = true});
    auto quick = std::make_shared<CountingOperation>(1);
    auto endless = std::make_shared<CountingOperation>(1000);
    Waiter waiter;
    AssetManager::StartOperation(quick);
    AssetManager::StartOperation(endless);
    platform::engine::RoutineHost::Start(waiter.Wait(quick));
    int endlessCompleted = 0;
    endless->AddCompleted([&](AsyncOperationBase&) { ++endlessCompleted; });
    for (int i = 0; i < 3; ++i) Player::RunFrame();
    EXPECT_TRUE(waiter.resumed);

    // Destroy aborts only what is still running: the finished operation gets no abort hook. The
    // aborted one ends as Failed, but its completion callback is not called, so code waiting on
    // that callback hears nothing.
    AssetManager::Destroy();
    EXPECT_EQ(endless->aborts, 1);
    EXPECT_EQ(quick->aborts, 0);
    EXPECT_EQ(endless->Status(), EOperationStatus::Failed);
    EXPECT_EQ(endlessCompleted, 0);
    // The test still holds the operation, yet a manager initialised again does not take it up: its
    // update count stays where it was.
    int updates = endless->updates;
    AssetManager::Initialize();
    Player::RunFrame();
    EXPECT_EQ(endless->updates, updates);
}

TEST_F(OperationSystemTest, PackagesByNameAndTheDefaultPackage) {
    // TryGetPackage reports an unknown name as null, GetPackage by throwing. Creating a package
    // does not make it the default; that takes SetDefaultPackage.
    EXPECT_EQ(AssetManager::TryGetPackage("DefaultPackage"), nullptr);
    EXPECT_THROW(AssetManager::GetPackage("DefaultPackage"), platform::InvalidOperationException);
    EXPECT_THROW(AssetManager::GetDefaultPackage(), platform::InvalidOperationException);
    auto package = AssetManager::CreatePackage("DefaultPackage");
    EXPECT_EQ(package->PackageName(), "DefaultPackage");
    EXPECT_EQ(package->InitializeStatus(), EOperationStatus::None);
    EXPECT_THROW(AssetManager::CreatePackage("DefaultPackage"), platform::InvalidOperationException);
    EXPECT_EQ(AssetManager::GetPackage("DefaultPackage"), package);
    // Package names are compared with case.
    EXPECT_EQ(AssetManager::TryGetPackage("defaultpackage"), nullptr);
    AssetManager::SetDefaultPackage(package);
    EXPECT_EQ(AssetManager::GetDefaultPackage(), package);

    // The restart makes the manager forget its packages and the default one, even though this test
    // still holds a pointer to the package.
    platform::services::Context::Restart({.assets = true});
    EXPECT_EQ(AssetManager::TryGetPackage("DefaultPackage"), nullptr);
    EXPECT_THROW(AssetManager::GetDefaultPackage(), platform::InvalidOperationException);
}

}  // namespace
}  // namespace assetstest
