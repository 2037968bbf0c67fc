#include "support/KilledProgram.h"

#include "support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
        _exit(127);
    }
    std::this_thread::sleep_for(delay);
    KilledRun run;
    int status = 0;
    run.killed = waitpid(child, &status, WNOHANG) == 0;
    if (run.killed) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    } else {
        run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::vector<std::uint8_t> out = ReadFileBytes(outPath);
    run.out.assign(out.begin(), out.end());
    return run;
}
