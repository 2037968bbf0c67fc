#pragma once
#include "cart/KnownSectors.h"
#include "cart/LastImageFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class MessageBoxPort;

/// What the cartridge holds as far as the jobs know: LastImage.bin and its record of known sectors,
/// read at the start of a job and written in an order that leaves them true if the process dies at
/// any moment. Whatever cannot be written is reported, so the user knows what the next incremental
/// download will send.
class CartridgeRecord {
public:
    CartridgeRecord(const std::string& startDirectory, MessageBoxPort& messages);

    /// Reads LastImage.bin into lastImage and the record with it; without the whole file no sector
    /// is known.
    void Load(std::span<std::uint8_t> lastImage);
    KnownSectors& Known() { return m_known; }

    /// Before the first frame: the record with every sector the job may send marked unknown. False,
    /// after a warning, when it cannot be written; the job then skips nothing.
    bool ForgetBeforeSending(const std::vector<std::size_t>& sectors, std::span<const std::uint8_t> lastImage);
    /// After the job: LastImage.bin, then the record; a warning when either cannot be written.
    void Save(std::span<const std::uint8_t> lastImage);

private:
    void Warn(const char* fileName, const std::string& cause, const char* consequence);

    LastImageFile m_lastImage;
    KnownSectors m_known;
    MessageBoxPort& m_messages;
    std::string m_folder;
    bool m_warned = false; ///< one warning a job: the second would say the same
};
