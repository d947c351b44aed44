/*
 * Runs real /bin/sh children to check ChildProcess and the Run helper built for collecting output.
 * ChildProcess starts a program or throws CannotStart, and its end is learned through Wait or
 * TryWait. Run feeds input, gathers both outputs and reports a failed start in its result instead
 * of throwing. Exit codes follow the shell convention throughout: the program's own code, or 128
 * plus the signal number if a signal ended it.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "platform/process/ChildProcess.h"
#include "tests/support/TempDir.h"

using platform::process::CannotStart;
using platform::process::ChildOptions;
using platform::process::ChildProcess;
using platform::process::Stream;

namespace {

std::vector<std::string> Shell(const std::string& script) { return {"/bin/sh", "-c", script}; }

TEST(ChildProcess, RunCollectsBothOutputsAndTheExitCodeWhileFeedingInput) {
    // More than a pipe holds in each direction: reading and writing must go together.
    const std::string input(1 << 20, 'x');
    auto run = platform::process::Run(Shell("cat; echo done >&2; exit 3"), {}, input);
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_EQ(run.out, input);
    EXPECT_EQ(run.err, "done\n");

    // $$ is the shell's own process id, so the shell ends by the signal and not by an exit call.
    auto signalled = platform::process::Run(Shell("kill -TERM $$"));
    EXPECT_EQ(signalled.exitCode, 128 + SIGTERM);
}

TEST(ChildProcess, AProgramThatCannotRunIsCannotStart) {
    EXPECT_THROW(ChildProcess({"/nonexistent/program"}), CannotStart);
    // A folder exists but cannot be executed.
    EXPECT_THROW(ChildProcess({"/"}), CannotStart);
    // Along PATH only when asked.
    EXPECT_THROW(ChildProcess({"sh", "-c", "exit 0"}), CannotStart);
    ChildOptions search;
    search.searchPath = true;
    EXPECT_EQ(ChildProcess({"sh", "-c", "exit 4"}, search).Wait(), 4);
    // The PATH given to the child decides the search, so sh is no longer found although our own
    // PATH is unchanged.
    search.environment = {{"PATH", "/nonexistent"}};
    EXPECT_THROW(ChildProcess({"sh", "-c", "exit 0"}, search), CannotStart);

    auto run = platform::process::Run({"/nonexistent/program"});
    // 127 is what a shell returns for a command it cannot find.
    EXPECT_EQ(run.exitCode, 127);
    EXPECT_NE(run.err.find("cannot start /nonexistent/program"), std::string::npos) << run.err;
}

TEST(ChildProcess, EnvironmentFolderAndStreamsAreTheChildsOwn) {
    testsupport::TempDir dir;
    ChildOptions options;
    options.environment = {{"HOME", "/elsewhere"}, {"AOT_CHILD_ONLY", "1"}};
    options.workingDirectory = dir.Path();
    auto run = platform::process::Run(Shell("echo \"$HOME $AOT_CHILD_ONLY\"; pwd -P"), options);
    // pwd -P prints the path with links resolved, so the expected folder is made canonical too; a
    // temporary folder may lie behind a link.
    EXPECT_EQ(run.out, "/elsewhere 1\n" + std::filesystem::canonical(dir.Path()).string() + "\n");

    options.workingDirectory = dir.Path() / "missing";
    EXPECT_THROW(ChildProcess(Shell("exit 0"), options), CannotStart);

    ChildOptions quiet;
    quiet.output = quiet.error = Stream::Null;
    quiet.input = Stream::Null;
    // read meets the end of the null input at once and does not wait, so the script gets to its
    // exit.
    ChildProcess child(Shell("echo lost; read line; exit 5"), quiet);
    EXPECT_EQ(child.Input(), -1);
    EXPECT_EQ(child.Output(), -1);
    EXPECT_EQ(child.Wait(), 5);
    EXPECT_EQ(child.Wait(), 5);  // once ended, it stays ended
}

TEST(ChildProcess, TheChildGetsTheDefaultSigpipeEvenWhenWeIgnoreIt) {
    // An ignored signal stays ignored across exec. If the child inherited that, its kill would
    // have no effect and it would exit with 0.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    auto run = platform::process::Run(Shell("kill -PIPE $$; exit 0"));
    std::signal(SIGPIPE, previous);
    EXPECT_EQ(run.exitCode, 128 + SIGPIPE);
}

TEST(ChildProcess, KillAndTryWaitEndALongRunningChild) {
    // exec puts sleep in the place of the shell, so the kill hits sleep itself and leaves no
    // orphan behind.
    ChildProcess child(Shell("exec sleep 30"));
    int code = -1;
    EXPECT_FALSE(child.TryWait(code));
    child.Kill(SIGKILL);
    EXPECT_EQ(child.Wait(), 128 + SIGKILL);
    EXPECT_TRUE(child.TryWait(code));
    EXPECT_EQ(code, 128 + SIGKILL);
}

}  // namespace
