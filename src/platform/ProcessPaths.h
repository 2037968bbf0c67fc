#pragma once
#include <string>

/// Where the running program, its user's configuration and its working directory are.
namespace ProcessPaths {

/// The full path of the executable file; empty when the system does not tell it.
std::string ExecutablePath();

/// The folder for per-user configuration: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
/// Empty when neither is known.
std::string UserConfigFolder();

/// The folder for per-user state that outlives a run: $XDG_STATE_HOME when it is an absolute path,
/// else ~/.local/state (%LOCALAPPDATA% on Windows). Empty when neither is known.
std::string UserStateFolder();

/// The folder for per-user data: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share
/// (Windows: %LOCALAPPDATA%). Empty when neither is known.
std::string UserDataFolder();

/// The folder for per-user files that may be thrown away and made again: $XDG_CACHE_HOME when it is
/// an absolute path, else ~/.cache (Windows: %LOCALAPPDATA%). Empty when neither is known.
std::string UserCacheFolder();
/// The folder of the executable file, ending with its separator; empty when the executable is unknown.
std::string ProgramDirectory();

/// The current working directory; empty when it cannot be obtained.
std::string CurrentDirectory();

/// The separator this platform joins paths with.
char PathSeparator();

/// Whether file names that differ only in letter case name different files on this platform.
bool LetterCaseCounts();

} // namespace ProcessPaths
