// Where the marker of the last job that touched the cartridge lives, and what it reads as.
#include "cart/LastJobMarker.h"
#include "platform/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets (or, with nullopt, removes) an environment variable for the scope, then restores it.
class ScopedVariable {
public:
    // Keeps the name as a pointer, so it must outlive the object. The old value is copied into a
    // string before Set, because setenv may invalidate what getenv returned.
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    // An m_old left empty means the variable did not exist, and Set then removes it instead of
    // leaving it blank.
    ~ScopedVariable() { Set(m_old); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void Set(const std::optional<std::string>& value) {
        // An empty string still sets the variable, to nothing; nullopt removes it. The cases below
        // need both.
        if (value)
            setenv(m_name, value->c_str(), 1);
        else
            unsetenv(m_name);
    }
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LastJobMarker, LivesInTheNamedFolderElseInTheUsersStateFolder) {
    struct Case {
        std::optional<std::string> named, xdgState, home;
        std::string folder;
    };
    // The named folder is used as it stands, with no subfolder added, and an empty one counts as
    // not set. A relative XDG_STATE_HOME is passed over in favour of HOME.
    for (const Case& c : {Case{"/srv/state", "/x/state", "/home/u", "/srv/state"},
                          Case{std::nullopt, "/x/state", "/home/u", "/x/state/tessaland"},
                          Case{"", "/x/state", "/home/u", "/x/state/tessaland"},
                          Case{std::nullopt, "relative/state", "/home/u", "/home/u/.local/state/tessaland"},
                          Case{std::nullopt, std::nullopt, "/home/u", "/home/u/.local/state/tessaland"}}) {
        SCOPED_TRACE(c.folder);
        // The three variables are restored at the end of each round, so no case sees the values of
        // the one before.
        const ScopedVariable named(LastJobMarker::kFolderVariable, c.named);
        const ScopedVariable xdg("XDG_STATE_HOME", c.xdgState);
        const ScopedVariable home("HOME", c.home);
        EXPECT_EQ(LastJobMarker::DefaultFolder(), c.folder);
    }
}

TEST(LastJobMarker, EachClaimNamesANewJobAndADamagedMarkerNamesNone) {
    TempDir state;
    // Three levels that do not exist: Read must give an empty id, and Claim must create them.
    const LastJobMarker marker((state.Path() / "not" / "yet" / "there").string());
    EXPECT_EQ(marker.Read(), "");
    const std::string first = marker.Claim();
    ASSERT_EQ(first.size(), LastJobMarker::kIdLength);
    EXPECT_EQ(marker.Read(), first);
    const std::string second = marker.Claim();
    EXPECT_NE(second, first);
    EXPECT_EQ(marker.Read(), second);

    const std::string path = (std::filesystem::path(marker.Folder()) / LastJobMarker::kFileName).string();
    // One character short, one too many, the right length with a character that is not accepted,
    // and an empty file.
    for (const std::string& damaged :
         {second.substr(1), second + "0", "G" + second.substr(1), std::string()}) {
        WriteFile(path, damaged);
        EXPECT_EQ(marker.Read(), "") << damaged;
    }
}

// Two downloads at once (two cartridges, one user) claim the one marker: each claim writes a
// temporary file of its own, so none fails or finds a marker the other half wrote.
TEST(LastJobMarker, TwoProgramsClaimingAtOnceNeverFailAndLeaveOneWholeMarker) {
    TempDir state;
    const LastJobMarker marker(state.Path().string());
    // Enough rounds for the two processes to overlap many times.
    constexpr int kClaims = 300;
    pid_t children[2];
    for (pid_t& child : children) {
        // Each child gets its own copy of the marker object, but both point at the same folder on
        // disk.
        child = fork();
        if (child == 0) {
            int failed = 0;
            for (int i = 0; i < kClaims; ++i) {
                try {
                    // An empty id counts as a failure just like an exception.
                    failed += marker.Claim().empty() ? 1 : 0;
                } catch (const FileError&) {
                    ++failed;
                }
            }
            // _exit skips destructors and the test runner; otherwise the child would delete the
            // shared folder and go on as a second test run. The count is cut to 0 or 1 because an
            // exit status keeps eight bits: 256 failures would read as 0.
            _exit(failed > 0 ? 1 : 0);
        }
    }
    // Both children must be done before the folder is looked at, or a temporary file still in use
    // would be counted.
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // WIFEXITED also catches a child that was killed by a signal.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a claim failed";
    }
    EXPECT_EQ(marker.Read().size(), LastJobMarker::kIdLength);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(state.Path()))
        names.push_back(entry.path().filename().string());
    // One name in the list means that 600 claims left no temporary file behind.
    EXPECT_EQ(names, std::vector<std::string>{std::string(LastJobMarker::kFileName)});
}

} // namespace
