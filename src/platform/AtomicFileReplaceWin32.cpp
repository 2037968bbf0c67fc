#include "platform/AtomicFileReplace.h"

#include <fstream>
#include <windows.h>

std::string LinkTarget(const std::string& path) {
    return path;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string& cause) {
    const std::string temporary = path + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(content.data(), std::streamsize(content.size()));
        out.close();
        if (!out) {
            DeleteFileA(temporary.c_str());
            cause = "cannot write " + temporary;
            return false;
        }
    }
    if (MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    cause = "cannot replace the file";
    return false;
}
