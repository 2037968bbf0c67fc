#pragma once
#include "cart/JobOutcome.h"

/// Exit statuses shared by tessaland-cli and the window's command-line mode.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoCartridge = 3;

/// The exit status a download or verify ends the program with: 3 says nothing was sent; a cartridge
/// lost after frames went out may hold anything, so that is a failure.
int ExitStatusFor(JobOutcome outcome, bool frameSent);
