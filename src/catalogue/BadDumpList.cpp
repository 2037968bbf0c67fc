/*
 * Searches the list linearly for a whole-string match; a prefix fails.
 */
#include "catalogue/BadDumpList.h"

#include <algorithm>

namespace BadDumpList {

bool Contains(std::string_view fingerprint) {
    return std::ranges::find(kFingerprints, fingerprint) != kFingerprints.end();
}

} // namespace BadDumpList
