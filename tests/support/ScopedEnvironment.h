#pragma once
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scoped_environment {
// Windows has no setenv: an empty value given to _putenv_s removes the variable there.
#ifdef _WIN32
inline void Put(const std::string& name, const std::string& value) {
    _putenv_s(name.c_str(), value.c_str());
}
inline void Remove(const std::string& name) {
    _putenv_s(name.c_str(), "");
}
#else
inline void Put(const std::string& name, const std::string& value) {
    setenv(name.c_str(), value.c_str(), 1);
}
inline void Remove(const std::string& name) {
    unsetenv(name.c_str());
}
#endif
} // namespace scoped_environment

/// Sets environment variables for one test and gives every one back its earlier value (or its
/// absence) at the end, so that no later test runs in what this one left.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                scoped_environment::Put(it->first, *it->second);
            else
                scoped_environment::Remove(it->first);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& name, const std::string& value) {
        Save(name);
        scoped_environment::Put(name, value);
    }
    void Unset(const std::string& name) {
        Save(name);
        scoped_environment::Remove(name);
    }

private:
    void Save(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

/// Changes the working directory for one test and goes back at the end.
class ScopedWorkingDirectory {
public:
    explicit ScopedWorkingDirectory(const std::filesystem::path& folder)
        : m_previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedWorkingDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(m_previous, ignored);
    }
    ScopedWorkingDirectory(const ScopedWorkingDirectory&) = delete;
    ScopedWorkingDirectory& operator=(const ScopedWorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous;
};
