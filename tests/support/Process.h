#pragma once
// Runs a program with arguments (no shell in between), waits for it and collects what it
// wrote on standard output and standard error.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // the exit status; 128 + signal number when a signal ended it
    std::string out;
    std::string err;

    bool Succeeded() const { return exitCode == 0; }
    // Both streams, for failure messages.
    std::string Output() const { return out + err; }
};

struct ProcessOptions {
    std::filesystem::path workingDirectory;                    // empty: the current one
    std::vector<std::pair<std::string, std::string>> environment;  // set or replaced
    std::string input;                                         // written to standard input
};

// The program `name` as found along PATH (or `name` itself when it holds a slash and exists).
inline std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    auto executable = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec) && access(p.c_str(), X_OK) == 0;
    };
    if (name.find('/') != std::string_view::npos) {
        std::filesystem::path p(name);
        return executable(p) ? std::optional(p) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        if (!dir.empty()) {
            std::filesystem::path candidate = std::filesystem::path(dir) / name;
            if (executable(candidate))
                return candidate;
        }
        if (colon == std::string_view::npos)
            break;
        dirs.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

inline ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                                const ProcessOptions& options = {}) {
    // Everything the child needs is prepared before fork: after it only exec-safe calls run.
    std::vector<std::string> argvStore;
    argvStore.push_back(program.string());
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStore;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        bool replaced = false;
        for (const auto& [key, value] : options.environment)
            replaced = replaced || (entry.size() > key.size() && entry.substr(0, key.size()) == key &&
                                    entry[key.size()] == '=');
        if (!replaced)
            envStore.emplace_back(entry);
    }
    for (const auto& [key, value] : options.environment)
        envStore.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProcessResult result;
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe2(inPipe, O_CLOEXEC) != 0 || pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        result.err = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    std::string cwd = options.workingDirectory.string();
    pid_t pid = fork();
    if (pid < 0) {
        result.err = std::string("fork: ") + std::strerror(errno);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
            close(fd);
        return result;
    }
    if (pid == 0) {
        dup2(inPipe[0], STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        if (!cwd.empty() && chdir(cwd.c_str()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);

    // Feed the input and drain both outputs together, so that no pipe fills up and blocks.
    size_t written = 0;
    int inFd = inPipe[1];
    if (options.input.empty()) {
        close(inFd);
        inFd = -1;
    } else {
        // A child that exits before reading all of its input must not end the test program.
        std::signal(SIGPIPE, SIG_IGN);
        fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    struct Stream {
        int fd;
        std::string* sink;
    } streams[2] = {{outPipe[0], &result.out}, {errPipe[0], &result.err}};
    char buffer[65536];
    for (;;) {
        pollfd fds[3];
        int n = 0;
        for (auto& s : streams)
            if (s.fd >= 0)
                fds[n++] = {s.fd, POLLIN, 0};
        if (inFd >= 0)
            fds[n++] = {inFd, POLLOUT, 0};
        if (n == 0)
            break;
        if (poll(fds, n, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            if (fds[i].revents == 0)
                continue;
            if (fds[i].fd == inFd) {
                ssize_t w = write(inFd, options.input.data() + written, options.input.size() - written);
                if (w > 0)
                    written += static_cast<size_t>(w);
                if (w < 0 && errno != EAGAIN && errno != EINTR)
                    written = options.input.size();
                if (written >= options.input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            for (auto& s : streams) {
                if (s.fd != fds[i].fd)
                    continue;
                ssize_t r = read(s.fd, buffer, sizeof buffer);
                if (r > 0) {
                    s.sink->append(buffer, static_cast<size_t>(r));
                } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
                    close(s.fd);
                    s.fd = -1;
                }
            }
        }
    }
    if (inFd >= 0)
        close(inFd);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.exitCode = 128 + WTERMSIG(status);
    return result;
}

}  // namespace testsupport
