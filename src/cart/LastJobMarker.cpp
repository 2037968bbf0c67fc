/*
 * Keeps the id of the last job in one small file. Claim makes a random id, puts it in place of the
 * old one and returns it; Read gives back the stored id, or an empty string for anything that
 * isn't a well-formed id. Both work on the path fixed in the constructor, which stays empty when
 * no folder is known.
 */
#include "cart/LastJobMarker.h"

#include "platform/AtomicFileReplace.h"
#include "platform/BinaryFile.h"
#include "platform/FileError.h"
#include "platform/ProcessPaths.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <span>
#include <string_view>
#include <utility>

namespace {

bool IsId(std::string_view text) {
    return text.size() == LastJobMarker::kIdLength &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// An id no earlier job had: random, with the clock mixed in where the random device is weak.
std::string NewId() {
    std::random_device random;
    std::uint64_t halves[2] = {(std::uint64_t(random()) << 32) ^ random(),
                               (std::uint64_t(random()) << 32) ^ random()};
    halves[1] ^= std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    std::string id;
    for (const std::uint64_t half : halves)
        for (int shift = 60; shift >= 0; shift -= 4)
            id += "0123456789abcdef"[(half >> shift) & 0xF];
    return id;
}

} // namespace

std::string LastJobMarker::DefaultFolder() {
    // A variable set to nothing counts as unset.
    if (const char* folder = std::getenv(kFolderVariable); folder && folder[0] != '\0')
        return folder;
    const std::string state = ProcessPaths::UserStateFolder();
    return state.empty() ? std::string() : (std::filesystem::path(state) / "tessaland").string();
}

LastJobMarker::LastJobMarker(std::string folder)
    : m_folder(std::move(folder)),
      m_path(m_folder.empty() ? std::string() : (std::filesystem::path(m_folder) / kFileName).string()) {}

std::string LastJobMarker::Read() const {
    // One byte more than an id, so that a longer file fails the length test in IsId instead of
    // passing as its first 32 characters.
    std::array<std::uint8_t, kIdLength + 1> bytes{};
    const std::size_t length = m_path.empty() ? 0 : ReadFileInto(m_path, bytes);
    const std::string text(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
    return IsId(text) ? text : std::string();
}

std::string LastJobMarker::Claim() const {
    if (m_folder.empty())
        throw FileError(kFileName, std::string("no folder for it is known (set ") + kFolderVariable + ")");
    std::error_code failure;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(m_folder, failure);
    const std::string id = NewId();
    std::string cause;
    if (!failure && ReplaceFileAtomically(m_path, id, cause))
        return id;
    if (failure)
        cause = failure.message();
    // An old id left in place would still match the record that carries it, so it has to go before
    // the failure is reported.
    WithdrawFile(m_path);
    throw FileError(m_path, cause);
}
