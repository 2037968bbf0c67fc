#pragma once
#include "cart/CartridgeJobContext.h"
#include "cart/CartridgeProtocol.h"
#include "cart/CartridgeRecord.h"
#include "cart/JobOutcome.h"
#include "cart/RomPageView.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class RecordWriteBack;
class VerifyJob;

/// Sends the ROM chosen on the ROM page to the cartridge, sector by sector; the Download button drives it.
class DownloadJob {
public:
    /// The cartridge's flash: the largest image a download sends.
    static constexpr std::size_t kMaxImageSize = 524288;
    /// Images up to this size go with any scheme, device code 0 included.
    static constexpr std::size_t kMaxImageWithoutScheme = 4096;
    static constexpr std::size_t kMirroredImageSize = 2048;
    static constexpr int kMirrorFirstSector = 8;
    static constexpr int kTopBankFirstSector = 2040;

    DownloadJob(CartridgeJobContext context, RecordWriteBack& writeBack, VerifyJob& verify);

    /// The Download button (and menu 139, the quick picks, Auto download, the open-file message):
    /// the write-back, then the download, run again while the verify asks for it, up to RetryCount
    /// more times. Returns the last run's outcome.
    JobOutcome DownloadButtonClicked();
    /// One download (and the verify after it when Auto verify is on: its outcome is then the result);
    /// while the Download button reads "Abort." it asks the running one to end.
    JobOutcome RunDownload();

private:
    enum class SendOutcome { Sent, TransmissionError, Aborted };

    /// The buttons back to Download and Verify; passes the outcome on.
    JobOutcome ResetButtons(JobOutcome outcome);
    bool ImageFits(const RomPageValues& values, std::uint8_t deviceCode);
    std::size_t ReadImage(const std::string& path);
    std::vector<std::size_t> SectorsToSend(std::size_t size) const;
    bool AbortBeforeFrame();
    SendOutcome SendSectors(std::size_t size, bool skipKnown, SerialPort& port);
    bool SendCopy(std::uint16_t sector, CartridgeFrames::Sector data, SerialPort& port);
    bool SendMirror(std::size_t size, SerialPort& port);
    bool SendTopBank(std::size_t size, SerialPort& port);
    JobOutcome AbortEnding(SerialPort& port);
    void ShowText(const std::string& text);

    CartridgeJobContext m_context;
    RecordWriteBack& m_writeBack;
    VerifyJob& m_verify;
    CartridgeRecord m_record;
    bool m_copyMissed = false; ///< a copy (8-15, 2040-2047) the cartridge refused or did not answer
    CartridgeProtocol m_protocol;
};
