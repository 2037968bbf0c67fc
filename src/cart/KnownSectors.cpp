/*
 * Keeps one bit per sector in memory and saves the bits as a fixed-size record. WriteFor stores
 * them behind a tag, the job's id and a digest of the image; ReadFor takes them back only when all
 * three match. Mark changes memory alone, so a change outlives the object only once WriteFor has
 * run.
 */
#include "cart/KnownSectors.h"

#include "cart/LastImageFile.h"
#include "cart/LastJobMarker.h"
#include "platform/AtomicFileReplace.h"
#include "platform/BinaryFile.h"
#include "platform/FileError.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

namespace {

// The tag, the id of the job that wrote the record, the digest of its LastImage.bin, one bit a sector.
constexpr std::string_view kTag = "TLKNOWN2";
constexpr std::size_t kIdSize = LastJobMarker::kIdLength;
constexpr std::size_t kDigestSize = 8;
constexpr std::size_t kIdAt = kTag.size();
constexpr std::size_t kDigestAt = kIdAt + kIdSize;
constexpr std::size_t kBitsAt = kDigestAt + kDigestSize;
// 8 + 32 + 8 + 2048 / 8 = 304 bytes, with the bits starting at offset 48.
constexpr std::size_t kRecordSize = kBitsAt + KnownSectors::kSectors / 8;

// FNV-1a over LastImage.bin: ties the record to the file it describes, so that a LastImage.bin
// written by anyone else (or half-replaced) is trusted for nothing.
std::array<std::uint8_t, kDigestSize> DigestOf(std::span<const std::uint8_t> lastImage) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // Bytes past kSize don't count, so a larger buffer gives the same digest as its first 524288
    // bytes.
    for (const std::uint8_t byte : lastImage.first(std::min(lastImage.size(), LastImageFile::kSize)))
        hash = (hash ^ byte) * 0x100000001b3ULL;
    std::array<std::uint8_t, kDigestSize> digest{};
    // Low byte first, whatever the machine's byte order.
    for (std::size_t i = 0; i < kDigestSize; ++i)
        digest[i] = std::uint8_t(hash >> (8 * i));
    return digest;
}

} // namespace

KnownSectors::KnownSectors(const std::string& startDirectory)
    : m_path((std::filesystem::path(startDirectory) / kFileName).string()) {}

void KnownSectors::Mark(std::size_t sector, bool known) {
    if (sector < kSectors)
        m_known.set(sector, known);
}

void KnownSectors::ReadFor(std::span<const std::uint8_t> lastImage, const std::string& jobId) {
    // Cleared first, so that each early return below leaves every sector unknown.
    m_known.reset();
    // The spare byte lets an overlong file show itself: it reads as more than kRecordSize and is
    // refused.
    std::array<std::uint8_t, kRecordSize + 1> record{};
    if (jobId.size() != kIdSize || ReadFileInto(m_path, record) != kRecordSize)
        return;
    const auto digest = DigestOf(lastImage);
    if (!std::equal(kTag.begin(), kTag.end(), record.begin()) ||
        !std::equal(jobId.begin(), jobId.end(), record.begin() + kIdAt) ||
        !std::equal(digest.begin(), digest.end(), record.begin() + kDigestAt))
        return;
    // Sector 10, for example, is bit 2 of the byte at 48 + 1.
    for (std::size_t s = 0; s < kSectors; ++s)
        m_known.set(s, (record[kBitsAt + s / 8] >> (s % 8)) & 1);
}

void KnownSectors::WriteFor(std::span<const std::uint8_t> lastImage, const std::string& jobId) const {
    std::vector<std::uint8_t> record(kRecordSize);
    std::ranges::copy(kTag, record.begin());
    std::copy_n(jobId.begin(), std::min(jobId.size(), kIdSize), record.begin() + kIdAt);
    std::ranges::copy(DigestOf(lastImage), record.begin() + kDigestAt);
    for (std::size_t s = 0; s < kSectors; ++s)
        if (m_known.test(s))
            record[kBitsAt + s / 8] |= std::uint8_t(1 << (s % 8));
    if (std::string cause; !ReplaceFileAtomically(m_path, record, cause))
        throw FileError(m_path, cause);
}

void KnownSectors::Withdraw() const {
    WithdrawFile(m_path);
}
