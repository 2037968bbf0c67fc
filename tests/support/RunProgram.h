#pragma once
#include <string>
#include <vector>

/// What a finished program printed and how it ended.
struct ProgramResult {
    int exitStatus = -1; ///< the exit code, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// Runs a program with arguments (no shell), feeding it no input, and waits for it to end.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& workingDirectory = {});

/// The lines of a program's output, without their line ends (\n or \r\n).
std::vector<std::string> SplitLines(const std::string& text);
/// The last of those lines; empty when there is none.
std::string LastLine(const std::string& text);
