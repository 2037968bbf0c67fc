/*
 * Forks child processes and ends them with SIGKILL, which they cannot catch, so tests can see what
 * an abrupt end leaves behind. One function kills a real program after a delay and collects its
 * output through a file; the other kills a child known to have sent part of a frame. Both reap the
 * child before they return.
 */
#include "support/KilledProgram.h"

#include "support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

KilledRun RunAndKill(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingDirectory, std::chrono::microseconds delay) {
    const std::string outPath = workingDirectory + "/killed-program.out";
    // Emptied here: a kill before the child has opened it must not leave an earlier run's output.
    WriteFile(outPath, std::string_view());
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        const int input = open("/dev/null", O_RDONLY);
        // Opened before the chdir, so a relative workingDirectory still leads to the file emptied
        // above. A relative program path, in contrast, is resolved after the chdir.
        const int output = open(outPath.c_str(), O_WRONLY | O_TRUNC);
        const int errors = open("/dev/null", O_WRONLY);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        if (chdir(workingDirectory.c_str()) != 0)
            _exit(127);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails; _exit keeps the child from running the test program's own
        // exit handlers.
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    KilledRun run;
    int status = 0;
    // With WNOHANG, 0 means the child is still running. If it has already ended, this call reaps
    // it and fills status, so it must not be waited for again.
    run.killed = waitpid(child, &status, WNOHANG) == 0;
    if (run.killed) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        // A program ended by a signal of its own has no exit code and gives -1.
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::vector<std::uint8_t> out = ReadFileBytes(outPath);
    run.out.assign(out.begin(), out.end());
    return run;
}

void KillHalfwayThroughAFrame(const std::string& device) {
    int sent[2];
    if (pipe(sent) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        close(sent[0]);
        const int port = open(device.c_str(), O_RDWR | O_NOCTTY);
        // Lead, write, sector 0x0105, device code 3, then the first part of the sector's bytes.
        std::vector<unsigned char> half{0x01, 0x00, 0x01, 0x05, 0x03};
        // 131 bytes are the five header bytes and 126 of the sector's 256.
        half.resize(131, 0x5A);
        if (port < 0 || write(port, half.data(), half.size()) != ssize_t(half.size()))
            _exit(1);
        // Sent only after the device took the whole half, so the parent cannot kill too early.
        const char done = 1;
        [[maybe_unused]] const ssize_t ignored = write(sent[1], &done, 1);
        for (;;)
            pause(); // the rest of the frame never comes
    }
    // With the parent's copy closed, a child that exits early ends the pipe: the read below gives
    // 0 at once instead of the poll waiting out its 10 seconds.
    close(sent[1]);
    pollfd ready{sent[0], POLLIN, 0};
    char done = 0;
    const bool halfSent = poll(&ready, 1, 10000) == 1 && read(sent[0], &done, 1) == 1;
    close(sent[0]);
    // Comes before the failure check, so no paused child is left holding the device when this
    // throws.
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!halfSent)
        throw std::runtime_error("the killed program could not send half a frame to " + device);
}
