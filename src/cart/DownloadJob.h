#pragma once
#include "cart/CartridgeJobContext.h"
#include "cart/CartridgeProtocol.h"
#include "cart/CartridgeRecord.h"
#include "cart/ImageLayout.h"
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

    DownloadJob(CartridgeJobContext context, RecordWriteBack& writeBack, VerifyJob& verify);

    /// The Download button (and menu 139, the quick picks, Auto download, the open-file message):
    /// the write-back, then the download, run again while the verify asks for it, up to RetryCount
    /// more times. Returns the last run's outcome.
    JobOutcome DownloadButtonClicked();
    /// One download (and the verify after it when Auto verify is on: a failed verify is then the
    /// result, a good one does not undo a failed download); while a download runs (its button reads "Abort.")
    /// it asks the running one to end.
    JobOutcome RunDownload();

    /// After an incremental download that skipped sectors: how many went over the line ("Sent 2 of
    /// 2048 sectors; the others were already on the cartridge."); empty otherwise.
    static std::string SentNote(std::size_t sent, std::size_t sectors);

private:
    enum class SendOutcome { Sent, TransmissionError, Aborted };

    /// The buttons back to Download and Verify; passes the outcome on.
    /// The Download button's caption ("Abort." while running) and the running flag, set together.
    void ShowRunning(bool running);
    JobOutcome ResetButtons(JobOutcome outcome);
    bool ImageFits(const RomPageValues& values, std::uint8_t deviceCode);
    std::size_t ReadImage(const std::string& path);
    /// Whether the Download button's write-back may store the current record: not for a ROM file the
    /// job cannot read or has nothing in, which the job refuses.
    bool WriteBackFits();
    bool AbortBeforeFrame();
    SendOutcome SendSectors(const ImageLayout& layout, std::size_t size, bool skipKnown, SerialPort& port);
    JobOutcome AbortEnding(SerialPort& port);
    void ShowText(const std::string& text);

    CartridgeJobContext m_context;
    RecordWriteBack& m_writeBack;
    VerifyJob& m_verify;
    CartridgeRecord m_record;
    CartridgeProtocol m_protocol;
    std::size_t m_sectorsSent = 0; ///< sectors of this job that went over the line
};
