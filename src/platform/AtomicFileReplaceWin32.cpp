/*
 * Replaces a file by writing the content to a temporary neighbour, flushing it and moving it over
 * the path. Leftovers are cleared first, judged by the process id that TemporaryFileWriter reads
 * from their names. A failed write or move deletes the temporary and turns the system's error code
 * into text for the caller.
 */
#include "platform/AtomicFileReplace.h"

#include "platform/TemporaryFileName.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>
#include <windows.h>

namespace {

constexpr int kAttempts = 16;

std::uint32_t UniqueNumber() {
    static std::atomic<std::uint32_t> counter{std::random_device()()};
    // The step is odd, so the counter runs through all 32-bit values before one repeats.
    return counter.fetch_add(0x9E3779B9u);
}

bool ProcessHasEnded(std::uint64_t pid) {
    if (pid == 0 || pid > 0xFFFFFFFFu)
        return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, DWORD(pid));
    // A process that exists but may not be opened fails with another code and counts as running,
    // so its file stays.
    if (!process)
        return GetLastError() == ERROR_INVALID_PARAMETER; // no such process
    // An ended process can still be opened while someone holds a handle to it; the wait with no
    // timeout tells whether it has exited.
    const bool ended = WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    CloseHandle(process);
    return ended;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    const DWORD self = GetCurrentProcessId();
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        const std::optional<std::uint64_t> writer = TemporaryFileWriter(entry, name);
        // Files with this process's own id are skipped, as a replace may be under way in it.
        if (!writer || *writer == self || (*writer != 0 && !ProcessHasEnded(*writer)))
            continue;
        std::error_code ignored;
        if (it->is_regular_file(ignored) && !it->is_symlink(ignored))
            DeleteFileA(it->path().string().c_str());
    }
}

std::string SystemCause(DWORD code) {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                   sizeof text, nullptr);
    std::string cause(text);
    while (!cause.empty() && (cause.back() == '\n' || cause.back() == '\r' || cause.back() == '.'))
        cause.pop_back();
    // A code the system has no text for leaves the buffer empty, and the number is given instead.
    return cause.empty() ? "error " + std::to_string(code) : cause;
}

} // namespace

std::string LinkTarget(const std::string& path) {
    return path;
}

bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string& cause,
                           LinkAtPath links) {
    return ReplaceFileAtomically(
        path, std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()), cause, links);
}

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> content, std::string& cause,
                           LinkAtPath) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so a missing path would pass for a folder without
    // the first test.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        cause = "Is a directory";
        return false;
    }
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    const std::string name = target.filename().string();
    RemoveStaleTemporaries(folder, name);

    std::string temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kAttempts && file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = (folder / TemporaryFileName(name, GetCurrentProcessId(), UniqueNumber())).string();
        file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
        // Only a name already taken is worth another number; other errors would just repeat.
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        cause = SystemCause(GetLastError());
        return false;
    }
    bool written = true;
    for (std::span<const std::uint8_t> rest = content; written && !rest.empty();) {
        DWORD count = 0;
        // WriteFile takes a 32-bit count, so 2.5 GiB goes out as 1, 1 and 0.5 GiB. A short write
        // continues from count.
        const DWORD chunk = DWORD(std::min<std::size_t>(rest.size(), 1u << 30));
        written = WriteFile(file, rest.data(), chunk, &count, nullptr) && count > 0;
        rest = rest.subspan(count);
    }
    written = written && FlushFileBuffers(file);
    DWORD error = written ? 0 : GetLastError();
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    CloseHandle(file);
    if (written &&
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // Read before DeleteFileA can overwrite the move's error code.
    if (written)
        error = GetLastError();
    DeleteFileA(temporary.c_str());
    cause = SystemCause(error);
    return false;
}
