/*
 * Maps a job's outcome to the process's exit status; an outcome without its own case counts as a
 * failure.
 */
#include "shell/ExitStatus.h"

int ExitStatusFor(JobOutcome outcome, bool frameSent) {
    switch (outcome) {
    case JobOutcome::Completed:
        return kExitSuccess;
    case JobOutcome::NoCartridge:
        return frameSent ? kExitFailure : kExitNoCartridge;
    default:
        return kExitFailure;
    }
}
