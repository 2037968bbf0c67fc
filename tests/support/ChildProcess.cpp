/*
 * Forks a child that writes its report into a pipe, which the parent collects until the child
 * closes it or the time runs out. A child that hangs is killed, and either way it is waited for,
 * so no zombie stays.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<std::string> RunInChild(const std::function<void(std::FILE*)>& body, ChildOptions options) {
    int output[2];
    if (pipe(output) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(output[0]);
        std::FILE* stream = fdopen(output[1], "w");
        // The group goes first: once the user is no longer root, setgid would be refused.
        if (options.asNobody && (setgid(65534) != 0 || setuid(65534) != 0))
            std::fprintf(stream, "cannot drop rights\n");
        else
            body(stream);
        std::fclose(stream);
        // Skips the exit handlers and stdio buffers inherited from the parent.
        _exit(0);
    }
    // Otherwise the read below would never see the end.
    close(output[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    bool hung = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{output[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) {
            hung = true;
            break;
        }
        char buffer[256];
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        text.append(buffer, std::size_t(count));
    }
    close(output[0]);
    if (hung)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    if (hung)
        return std::nullopt;
    return text;
}
