/*
 * Makes a quick pick's caption from its path; a shorter name stays whole.
 */
#include "shell/QuickPicks.h"

#include "platform/PathParts.h"

namespace QuickPicks {

std::string Caption(std::string_view path) {
    return BaseNameOfPath(path).substr(0, kCaptionLength);
}

} // namespace QuickPicks
