#include "cart/KnownSectors.h"

#include "cart/LastImageFile.h"
#include "platform/BinaryFile.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kTag = "TLKNOWN1";
constexpr std::size_t kDigestSize = 8;
constexpr std::size_t kRecordSize = kTag.size() + kDigestSize + KnownSectors::kSectors / 8;

// FNV-1a over LastImage.bin: ties the record to the file it describes, so that a LastImage.bin
// written by anyone else (or half-replaced) is trusted for nothing.
std::array<std::uint8_t, kDigestSize> DigestOf(std::span<const std::uint8_t> lastImage) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const std::uint8_t byte : lastImage.first(std::min(lastImage.size(), LastImageFile::kSize)))
        hash = (hash ^ byte) * 0x100000001b3ULL;
    std::array<std::uint8_t, kDigestSize> digest{};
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

void KnownSectors::ReadFor(std::span<const std::uint8_t> lastImage) {
    m_known.reset();
    std::array<std::uint8_t, kRecordSize + 1> record{};
    if (ReadFileInto(m_path, record) != kRecordSize)
        return;
    const auto digest = DigestOf(lastImage);
    if (!std::equal(kTag.begin(), kTag.end(), record.begin()) ||
        !std::equal(digest.begin(), digest.end(), record.begin() + kTag.size()))
        return;
    const std::size_t bits = kTag.size() + kDigestSize;
    for (std::size_t s = 0; s < kSectors; ++s)
        m_known.set(s, (record[bits + s / 8] >> (s % 8)) & 1);
}

bool KnownSectors::WriteFor(std::span<const std::uint8_t> lastImage, std::string& cause) const {
    std::vector<std::uint8_t> record(kRecordSize);
    std::ranges::copy(kTag, record.begin());
    std::ranges::copy(DigestOf(lastImage), record.begin() + kTag.size());
    const std::size_t bits = kTag.size() + kDigestSize;
    for (std::size_t s = 0; s < kSectors; ++s)
        if (m_known.test(s))
            record[bits + s / 8] |= std::uint8_t(1 << (s % 8));
    return ReplaceFileContents(m_path, record, cause);
}

void KnownSectors::Withdraw() const {
    std::error_code ignored;
    if (std::filesystem::remove(m_path, ignored) || !std::filesystem::exists(m_path, ignored))
        return;
    // A folder that may not be changed can still hold a file that may: an empty record is no record.
    std::ofstream(m_path, std::ios::binary | std::ios::trunc);
}
