#pragma once
#include <chrono>
#include <string>
#include <vector>

/// How a program ended that was killed (SIGKILL) after a while, unless it ended before.
struct KilledRun {
    bool killed = false; ///< it was still running when the kill came
    int exitStatus = -1; ///< when it ended on its own
    std::string out;     ///< what it printed to standard output before it ended (a file, not a terminal)
};

/// Starts program with arguments in workingDirectory (no input), kills it with SIGKILL after delay
/// and waits for it.
KilledRun RunAndKill(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& workingDirectory, std::chrono::microseconds delay);

/// A program killed (SIGKILL) in the middle of sending a write frame to the cartridge on device: it
/// opens the device, sends the first half of the frame and is killed once that half is out. The
/// cartridge holds the half until the line has been quiet for its frame gap.
void KillHalfwayThroughAFrame(const std::string& device);
