#pragma once
#include "cart/KnownSectors.h"
#include "cart/LastImageFile.h"
#include "cart/LastJobMarker.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class MessageBoxes;

/// What the cartridge holds as far as the jobs know: LastImage.bin and its record of known sectors,
/// read at the start of a job and written in an order that leaves them true if the process dies at
/// any moment. The record is trusted only while the marker names the job that wrote it, so a job run
/// from another folder since makes it vouch for nothing. Whatever cannot be written is reported, so
/// the user knows what the next incremental download will send.
class CartridgeRecord {
public:
    /// What a download may do once the record is ready for it.
    enum class Sending {
        SkipKnown,   ///< skip the known sectors that hold what the image does
        EverySector, ///< the record cannot vouch for anything this time
        Nothing,     ///< the marker names an earlier job and cannot be changed: its record would lie
    };

    CartridgeRecord(const std::string& startDirectory, MessageBoxes& messages,
                    LastJobMarker marker = LastJobMarker());

    /// Reads LastImage.bin into lastImage and the record with it; without the whole file, or when
    /// another job touched the cartridge since the record was written, no sector is known.
    void Load(std::span<std::uint8_t> lastImage);
    KnownSectors& Known() { return m_known; }

    /// Before the first frame: the marker names this job, and the record has every sector the job
    /// may send marked unknown. A warning when either cannot be written (the job then skips
    /// nothing); an error when the marker cannot be changed at all.
    Sending ForgetBeforeSending(const std::vector<std::size_t>& sectors,
                                std::span<const std::uint8_t> lastImage);
    /// After the job (a verify's: the marker names it first): LastImage.bin, then the record; a
    /// warning when either cannot be written.
    void Save(std::span<const std::uint8_t> lastImage);

private:
    void Warn(const char* fileName, const std::string& folder, const std::string& cause,
              const char* consequence, bool error = false);

    LastImageFile m_lastImage;
    KnownSectors m_known;
    LastJobMarker m_marker;
    MessageBoxes& m_messages;
    std::string m_folder;
    std::string m_jobId;   ///< this job's, once the marker names it
    bool m_warned = false; ///< one warning a job: the second would say the same
};
