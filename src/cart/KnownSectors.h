#pragma once
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

/// Which sectors the cartridge is known to hold as LastImage.bin says: LastImage.known beside it,
/// one bit per sector, tied to the content of the LastImage.bin it was written with and to the job
/// that wrote it. A sector is known only when the cartridge took it or a verify read it back equal;
/// a missing, damaged or foreign record (a LastImage.bin without one or changed since, or a record
/// of a job after which another folder's job touched the cartridge) makes every sector unknown.
class KnownSectors {
public:
    static constexpr std::size_t kSectors = 2048;
    static constexpr const char* kFileName = "LastImage.known";

    explicit KnownSectors(const std::string& startDirectory);

    const std::string& Path() const { return m_path; }
    bool IsKnown(std::size_t sector) const { return sector < kSectors && m_known.test(sector); }
    /// Sectors beyond the cartridge are ignored.
    void Mark(std::size_t sector, bool known);
    void ForgetAll() { m_known.reset(); }

    /// Reads the record for this content of LastImage.bin (its first 524288 bytes) and the job that
    /// last touched the cartridge; every sector is unknown when the record is missing or damaged, or
    /// was written with other content or by another job.
    void ReadFor(std::span<const std::uint8_t> lastImage, const std::string& jobId);
    /// Replaces the record (a new file, then a rename), tied to lastImage and the job; throws FileError
    /// when that fails.
    void WriteFor(std::span<const std::uint8_t> lastImage, const std::string& jobId) const;
    /// For a record that could not be replaced: removes it, or else empties it in place, so that it
    /// vouches for nothing.
    void Withdraw() const;

private:
    std::string m_path;
    std::bitset<kSectors> m_known;
};
