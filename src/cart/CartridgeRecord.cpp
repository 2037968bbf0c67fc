#include "cart/CartridgeRecord.h"

#include "ports/MessageBoxPort.h"

CartridgeRecord::CartridgeRecord(const std::string& startDirectory, MessageBoxPort& messages)
    : m_lastImage(startDirectory), m_known(startDirectory), m_messages(messages), m_folder(startDirectory) {}

void CartridgeRecord::Load(std::span<std::uint8_t> lastImage) {
    m_warned = false;
    if (m_lastImage.ReadInto(lastImage))
        m_known.ReadFor(lastImage);
    else
        m_known.ForgetAll();
}

bool CartridgeRecord::ForgetBeforeSending(const std::vector<std::size_t>& sectors,
                                          std::span<const std::uint8_t> lastImage) {
    KnownSectors before = m_known;
    for (const std::size_t s : sectors)
        before.Mark(s, false);
    std::string cause;
    if (before.WriteFor(lastImage, cause))
        return true;
    // The old record would vouch for sectors this job is about to change.
    m_known.Withdraw();
    m_known.ForgetAll();
    Warn(KnownSectors::kFileName, cause, "Every sector is sent.");
    return false;
}

void CartridgeRecord::Save(std::span<const std::uint8_t> lastImage) {
    std::string cause;
    // LastImage.bin first: the record written before the job, tied to the old file, then no longer
    // fits it, so a death between the two leaves nothing trusted that is not true.
    if (!m_lastImage.WriteFrom(lastImage, &cause))
        return Warn(LastImageFile::kFileName, cause, "The next incremental download sends every sector.");
    if (!m_known.WriteFor(lastImage, cause)) {
        m_known.Withdraw();
        Warn(KnownSectors::kFileName, cause, "The next incremental download sends every sector.");
    }
}

void CartridgeRecord::Warn(const char* fileName, const std::string& cause, const char* consequence) {
    if (m_warned)
        return;
    m_warned = true;
    m_messages.Show({"Warning",
                     std::string(fileName) + " cannot be written in " + m_folder + ": " + cause + ". " + consequence,
                     MessageIcon::Warning});
}
