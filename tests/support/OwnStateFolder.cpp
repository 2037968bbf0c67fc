// Compiled into every test program: the marker of the last job that touched the cartridge, and the
// library's fingerprint cache, go to a folder of the program's own, never the user's, and no two test
// programs running at once share one.
#include "cart/LastJobMarker.h"
#include "support/TempDir.h"

#include <cstdlib>

namespace {

struct OwnStateFolder {
    OwnStateFolder() {
#ifdef _WIN32
        _putenv_s(LastJobMarker::kFolderVariable, folder.Path().string().c_str());
#else
        setenv(LastJobMarker::kFolderVariable, folder.Path().string().c_str(), 1);
        setenv("XDG_CACHE_HOME", (folder.Path() / "cache").string().c_str(), 1);
#endif
    }
    TempDir folder;
};

const OwnStateFolder ownStateFolder;

} // namespace
