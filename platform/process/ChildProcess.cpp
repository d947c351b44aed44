/*
 * Starts a program with fork and exec and reports a failed start to the caller as an exception.
 * The child sends its errno through a close-on-exec status pipe, so the constructor returns only
 * once exec has worked or the error is known. After that the object owns our pipe ends and the
 * exit code, which is fetched once and then remembered. Run builds on this with one poll loop that
 * feeds the input and gathers both outputs.
 */
#include "platform/process/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

extern char** environ;

namespace platform::process {
namespace {

void Close(int& fd) {
    if (fd >= 0) ::close(fd);
    // The -1 makes a second Close harmless; the old number may by then belong to another open
    // file.
    fd = -1;
}

// Closes whatever ends it still holds, also when a later step of the constructor throws.
struct Pipe {
    int read = -1, write = -1;
    ~Pipe() {
        Close(read);
        Close(write);
    }
};

void Open(Pipe& pipe) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("cannot make a pipe: ") + std::strerror(errno));
    pipe.read = fds[0];
    pipe.write = fds[1];
}

std::vector<std::string> Environment(const ChildOptions& options) {
    std::vector<std::string> entries;
    for (char** e = environ; *e != nullptr; ++e) {
        std::string_view entry(*e);
        bool replaced = false;
        // The '=' must follow the key directly: the key HOME replaces "HOME=/a" but leaves
        // "HOMEPAGE=x" alone.
        for (const auto& [key, value] : options.environment)
            replaced = replaced || (entry.size() > key.size() && entry.starts_with(key) && entry[key.size()] == '=');
        if (!replaced) entries.emplace_back(entry);
    }
    for (const auto& [key, value] : options.environment) entries.push_back(key + "=" + value);
    return entries;
}

// The pointers lead into `texts`, which must outlive them unchanged; execve needs the null at the
// end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (auto& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// An exit with 3 gives 3; an end by SIGKILL (9) gives 128 + 9 = 137.
int CodeOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 127;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command, const ChildOptions& options) {
    if (command.empty()) throw std::runtime_error("no command");
    // Everything the child needs is made before fork: after it only async-signal-safe calls run.
    std::vector<std::string> args = command;
    std::vector<std::string> env = Environment(options);
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    const std::string folder = options.workingDirectory.string();
    const bool search = options.searchPath && command[0].find('/') == std::string::npos;
    std::string path;
    if (search) {
        // The PATH searched is the child's own, so one set in the options counts here.
        for (const auto& entry : env)
            if (entry.starts_with("PATH=")) path = entry.substr(5);
        if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    }
    std::vector<std::string> candidates;
    if (search) {
        // An empty entry means the current folder: "/a::/b" and the command x give /a/x, ./x and
        // /b/x. The `<=` keeps the empty entry after a trailing colon.
        for (std::size_t start = 0; start <= path.size();) {
            std::size_t colon = path.find(':', start);
            if (colon == std::string::npos) colon = path.size();
            const std::string dir = path.substr(start, colon - start);
            candidates.push_back((dir.empty() ? std::string(".") : dir) + "/" + command[0]);
            start = colon + 1;
        }
    } else {
        candidates.push_back(command[0]);
    }

    Pipe in, out, err, status;
    if (options.input == Stream::Pipe) Open(in);
    if (options.output == Stream::Pipe) Open(out);
    if (options.error == Stream::Pipe) Open(err);
    // The status pipe closes on exec, or carries the errno of what failed.
    Open(status);
    int null = -1;
    if (options.input == Stream::Null || options.output == Stream::Null || options.error == Stream::Null) {
        // Opened for reading and writing because one descriptor serves input and outputs alike.
        null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null < 0) throw std::runtime_error(std::string("cannot open /dev/null: ") + std::strerror(errno));
    }
    // An inherited stream gives -1, which makes the child skip dup2 and keep the stream as it is.
    auto source = [&](Stream stream, int pipeEnd) {
        return stream == Stream::Pipe ? pipeEnd : stream == Stream::Null ? null : -1;
    };
    const int childIn = source(options.input, in.read), childOut = source(options.output, out.write),
              childErr = source(options.error, err.write);

    _pid = ::fork();
    if (_pid < 0) {
        const int error = errno;
        Close(null);
        throw std::runtime_error(std::string("cannot fork: ") + std::strerror(error));
    }
    if (_pid == 0) {
        // Our signal dispositions are not the child's: an ignored SIGPIPE would stay ignored.
        ::signal(SIGPIPE, SIG_DFL);
        // The copies dup2 makes do not close on exec, unlike the descriptors they come from. The
        // folder is entered before exec, so a relative program path is resolved from there.
        bool ok = (childIn < 0 || ::dup2(childIn, STDIN_FILENO) >= 0) &&
                  (childOut < 0 || ::dup2(childOut, STDOUT_FILENO) >= 0) &&
                  (childErr < 0 || ::dup2(childErr, STDERR_FILENO) >= 0) &&
                  (folder.empty() || ::chdir(folder.c_str()) == 0);
        int error = errno;
        if (ok) {
            // ENOENT stands unless a candidate gives a better reason: if the first fails with
            // EACCES and the second with ENOENT, EACCES is reported.
            error = ENOENT;
            for (auto& candidate : candidates) {
                ::execve(candidate.c_str(), argv.data(), envp.data());
                // As execvp: another folder of PATH may still hold a program that runs.
                if (errno == EACCES)
                    error = EACCES;
                else if (errno != ENOENT && errno != ENOTDIR) {
                    error = errno;
                    break;
                }
            }
        }
        [[maybe_unused]] auto ignored = ::write(status.write, &error, sizeof error);
        ::_exit(127);
    }
    Close(null);
    // Must come before the read: while our own write end is open, a successful exec would not show
    // as end of file and the read would wait forever.
    Close(status.write);
    int error = 0;
    ssize_t got;
    do {
        got = ::read(status.read, &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    // A full int means that the start failed; end of file (0) means that exec closed the pipe.
    if (got == static_cast<ssize_t>(sizeof error)) {
        // Reaps the child here, as no destructor runs for an object whose constructor throws.
        Wait();
        throw CannotStart("cannot start " + command[0] + ": " + std::strerror(error));
    }
    // The members were -1, so the swap leaves -1 in the pipes and their destructors close only the
    // child's ends. With those closed here, our reads can see end of file.
    std::swap(_input, in.write);
    std::swap(_output, out.read);
    std::swap(_error, err.read);
    if (options.nonBlocking)
        for (int fd : {_input, _output, _error})
            if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// The pipes are closed before the wait, so that a child reading its input sees the end and one
// writing to a full pipe is not stuck. The wait itself has no time limit.
ChildProcess::~ChildProcess() {
    CloseInput();
    CloseOutput();
    CloseError();
    Wait();
}

void ChildProcess::CloseInput() { Close(_input); }
void ChildProcess::CloseOutput() { Close(_output); }
void ChildProcess::CloseError() { Close(_error); }

void ChildProcess::Kill(int signal) {
    // Once the child is reaped its number may belong to another process, and kill with -1 would
    // signal every process it may reach.
    if (_pid > 0 && _code < 0) ::kill(_pid, signal);
}

int ChildProcess::Wait() {
    // A second waitpid would find no child, so the first result is given again.
    if (_pid <= 0 || _code >= 0) return _code < 0 ? 127 : _code;
    int status = 0;
    pid_t done;
    do {
        done = ::waitpid(_pid, &status, 0);
    } while (done < 0 && errno == EINTR);
    _code = done < 0 ? 127 : CodeOf(status);
    return _code;
}

bool ChildProcess::TryWait(int& code) {
    if (_pid <= 0 || _code >= 0) {
        code = _code < 0 ? 127 : _code;
        return true;
    }
    int status = 0;
    const pid_t done = ::waitpid(_pid, &status, WNOHANG);
    // Zero means still running; `code` is left untouched.
    if (done == 0) return false;
    _code = done < 0 ? 127 : CodeOf(status);
    code = _code;
    return true;
}

RunResult Run(const std::vector<std::string>& command, const ChildOptions& options, const std::string& input) {
    RunResult result;
    ChildOptions piped = options;
    // Run needs all three pipes, so the caller's stream choices are overridden.
    piped.input = piped.output = piped.error = Stream::Pipe;
    // With blocking ends, a large write could wait for a child that is itself waiting for us to
    // empty its output.
    piped.nonBlocking = true;
    std::optional<ChildProcess> child;
    try {
        child.emplace(command, piped);
    } catch (const CannotStart& e) {
        result.exitCode = 127;
        result.err = e.what();
        return result;
    }
    // A child that ends before it reads all of its input must not end us.
    if (!input.empty())
        std::signal(SIGPIPE, SIG_IGN);
    else
        child->CloseInput();
    std::size_t written = 0;
    char buffer[65536];
    for (;;) {
        pollfd fds[3];
        int n = 0;
        for (int fd : {child->Output(), child->Error()})
            if (fd >= 0) fds[n++] = {fd, POLLIN, 0};
        if (child->Input() >= 0) fds[n++] = {child->Input(), POLLOUT, 0};
        // Both outputs have ended and the input is closed. The child may still be running; Wait
        // below covers that.
        if (n == 0) break;
        if (::poll(fds, static_cast<nfds_t>(n), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < n; ++i) {
            // A hang-up or error also sets revents; the read or write that follows tells which it
            // was.
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == child->Input()) {
                const ssize_t w = ::write(fds[i].fd, input.data() + written, input.size() - written);
                if (w > 0) written += static_cast<std::size_t>(w);
                // Of 100000 bytes a write may take 65536, leaving 34464 for later rounds. Closing
                // after the last byte gives the child its end of input; a child that stopped
                // reading shows as EPIPE and closes it too.
                if ((w < 0 && errno != EAGAIN && errno != EINTR) || written >= input.size()) child->CloseInput();
                continue;
            }
            const bool isOut = fds[i].fd == child->Output();
            const ssize_t r = ::read(fds[i].fd, buffer, sizeof buffer);
            if (r > 0)
                (isOut ? result.out : result.err).append(buffer, static_cast<std::size_t>(r));
            else if (r == 0 || (errno != EINTR && errno != EAGAIN))
                isOut ? child->CloseOutput() : child->CloseError();
        }
    }
    result.exitCode = child->Wait();
    return result;
}

}  // namespace platform::process
