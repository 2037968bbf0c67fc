#pragma once
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

/// How a test's child process runs.
struct ChildOptions {
    bool asNobody = false;                      ///< drop to the user and group "nobody" (needs root)
    std::chrono::milliseconds timeLimit{10000}; ///< killed after this long
};

/// Runs body in a child process and gives what it printed to its stream; nothing when the child
/// had to be killed at the time limit (it hung), "cannot drop rights" when asNobody failed.
std::optional<std::string> RunInChild(const std::function<void(std::FILE*)>& body, ChildOptions options = {});
