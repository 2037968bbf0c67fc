/*
 * Runs a program as a child process and collects its standard output and error through two pipes,
 * then its exit status. The pipes are read to their end before the child is waited for. The line
 * helpers split such output for tests.
 */
#include "support/RunProgram.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Serves both pipes from one loop, because reading one to its end first could leave the child
// blocked on the other once that is full.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open = 2;
    while (open > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // POLLHUP counts as well: a closed pipe may report only that, and the read must still
            // happen to see its end.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, std::size_t(count));
            } else if (count == 0 || errno != EINTR) {
                // poll skips negative descriptors, so the finished pipe drops out while the other
                // goes on.
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory) {
    int outPipe[2], errPipe[2];
    // Close-on-exec: only the program's standard output and error (the dup2 copies) may hold the
    // pipes, or a process it leaves running (a daemon) would keep the reading below from ending.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");

    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        close(outPipe[0]);
        close(errPipe[0]);
        // An empty workingDirectory keeps the caller's own.
        if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // execv does not search PATH, and a relative program path is resolved against the
        // directory just entered.
        execv(program.c_str(), argv.data());
        // A failed chdir or execv shows up to the caller only as exit status 127.
        _exit(127);
    }

    // While the parent held these write ends, the reads would never see the end of the output.
    close(outPipe[1]);
    close(errPipe[1]);
    ProgramResult result;
    // Must come before waitpid: a child with more output than a pipe holds would block on writing,
    // and the wait would not end.
    ReadBoth(outPipe[0], errPipe[0], result.out, result.err);
    close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code and gives -1.
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    // A final line end adds no empty line, but blank lines in between are kept: "a\n\nb\n" gives
    // "a", "" and "b".
    for (std::string line; std::getline(stream, line);) {
        if (line.ends_with('\r')) // a Windows program's line end
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// When the text ends in a blank line, that blank line is the result: "a\n\n" gives an empty
// string.
std::string LastLine(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    return lines.empty() ? std::string() : lines.back();
}
