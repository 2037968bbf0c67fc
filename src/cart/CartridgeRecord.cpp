#include "cart/CartridgeRecord.h"

#include "cart/JobTexts.h"
#include "platform/FileError.h"
#include "ports/MessageBoxes.h"

#include <utility>

namespace {

constexpr const char* kSendsEverySector = "The next incremental download sends every sector.";

} // namespace

CartridgeRecord::CartridgeRecord(const std::string& startDirectory, MessageBoxes& messages,
                                 LastJobMarker marker)
    : m_lastImage(startDirectory), m_known(startDirectory), m_marker(std::move(marker)), m_messages(messages),
      m_folder(startDirectory) {}

void CartridgeRecord::Load(std::span<std::uint8_t> lastImage) {
    m_warned = false;
    m_jobId.clear();
    if (m_lastImage.ReadInto(lastImage))
        m_known.ReadFor(lastImage, m_marker.Read());
    else
        m_known.ForgetAll();
}

CartridgeRecord::Sending CartridgeRecord::ForgetBeforeSending(const std::vector<std::size_t>& sectors,
                                                              std::span<const std::uint8_t> lastImage) {
    // From here on the cartridge is this job's: every other folder's record stops vouching for it.
    try {
        m_jobId = m_marker.Claim();
    } catch (const FileError& error) {
        m_jobId.clear();
        m_known.ForgetAll();
        if (!m_marker.Read().empty()) {
            Warn(LastJobMarker::kFileName, m_marker.Folder(), error.Cause(),
                 "Nothing is sent: its job's record would vouch for sectors this download changes.", true);
            return Sending::Nothing;
        }
        Warn(LastJobMarker::kFileName, m_marker.Folder(), error.Cause(), "Every sector is sent.");
        return Sending::EverySector;
    }
    KnownSectors before = m_known;
    for (const std::size_t s : sectors)
        before.Mark(s, false);
    try {
        before.WriteFor(lastImage, m_jobId);
        return Sending::SkipKnown;
    } catch (const FileError& error) {
        // The old record would vouch for sectors this job is about to change.
        m_known.Withdraw();
        m_known.ForgetAll();
        Warn(KnownSectors::kFileName, m_folder, error.Cause(), "Every sector is sent.");
        return Sending::EverySector;
    }
}

void CartridgeRecord::Save(std::span<const std::uint8_t> lastImage) {
    std::string markerCause;
    // A verify claims the cartridge only now, and a download whose claim failed tries again. Either
    // record vouches only for what this job saw, or what it held while this folder's job was last.
    if (m_jobId.empty()) {
        try {
            m_jobId = m_marker.Claim();
        } catch (const FileError& error) {
            markerCause = error.Cause();
        }
    }
    // LastImage.bin first: the record written before the job, tied to the old file, then no longer
    // fits it, so a death between the two leaves nothing trusted that is not true.
    try {
        m_lastImage.WriteFrom(lastImage);
    } catch (const FileError& error) {
        return Warn(LastImageFile::kFileName, m_folder, error.Cause(), kSendsEverySector);
    }
    if (m_jobId.empty()) {
        m_known.Withdraw();
        return Warn(LastJobMarker::kFileName, m_marker.Folder(), markerCause, kSendsEverySector);
    }
    try {
        m_known.WriteFor(lastImage, m_jobId);
    } catch (const FileError& error) {
        m_known.Withdraw();
        Warn(KnownSectors::kFileName, m_folder, error.Cause(), kSendsEverySector);
    }
}

void CartridgeRecord::Warn(const char* fileName, const std::string& folder, const std::string& cause,
                           const char* consequence, bool error) {
    if (m_warned)
        return;
    m_warned = true;
    m_messages.Show(
        {error ? std::string(JobTexts::kErrorCaption) : "Warning",
         std::string(fileName) + " cannot be written in " + folder + ": " + cause + ". " + consequence,
         error ? MessageIcon::Error : MessageIcon::Warning});
}
