#include "cart/DownloadJob.h"

#include "cart/CartridgeJobState.h"
#include "cart/CartridgeLink.h"
#include "cart/JobOptionsSource.h"
#include "cart/JobTexts.h"
#include "cart/RecordWriteBack.h"
#include "cart/RomPageView.h"
#include "cart/VerifyJob.h"
#include "catalogue/SchemeCatalogue.h"
#include "platform/BinaryFile.h"
#include "platform/LeadingNumber.h"
#include "platform/RegularFile.h"
#include "ports/MessageBoxes.h"
#include "ports/ProgressSink.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

using namespace CartridgeFrames;
using namespace JobTexts;

namespace {

std::string Downloading(long bytes) {
    return WithNumber("Downloading: %ld Bytes Sent.", bytes);
}

} // namespace

DownloadJob::DownloadJob(CartridgeJobContext context, RecordWriteBack& writeBack, VerifyJob& verify)
    : m_context(std::move(context)), m_writeBack(writeBack), m_verify(verify),
      m_record(m_context.startDirectory, m_context.messages) {}

JobOutcome DownloadJob::DownloadButtonClicked() {
    CartridgeJobState& state = m_context.state;
    if (state.JobFileChooserOpen)
        return JobOutcome::Ignored;
    if (m_writeBack.DatabaseWritable() && WriteBackFits())
        m_writeBack.WriteInfoToDatabase();
    JobOutcome outcome;
    int runs = 0;
    do {
        state.RetryRequested = false;
        outcome = RunDownload();
        ++runs;
    } while (state.RetryRequested && runs < m_context.options.RetryCount() + 1);
    return outcome;
}

bool DownloadJob::WriteBackFits() {
    // No path yet: the record is the one identified last, as the job's chooser has not run.
    const std::string path = m_context.page.TakeValues().romPath;
    return path.empty() || (CanOpenForReading(path) && FileSizeOf(path) > 0);
}

std::string DownloadJob::SentNote(std::size_t sent, std::size_t sectors) {
    if (sent >= sectors)
        return {};
    return "Sent " + std::to_string(sent) + " of " + std::to_string(sectors) +
           " sectors; the others were already on the cartridge.";
}

void DownloadJob::ShowRunning(bool running) {
    m_context.state.DownloadRunning = running;
    m_context.page.SetDownloadButtonText(std::string(running ? kAbortButton : kDownloadButton));
}

JobOutcome DownloadJob::ResetButtons(JobOutcome outcome) {
    ShowRunning(false);
    m_context.page.EnableVerifyButton(true);
    return outcome;
}

void DownloadJob::ShowText(const std::string& text) {
    m_context.progress.SetText(text);
    m_context.progress.Repaint();
}

bool DownloadJob::ImageFits(const RomPageValues& values, std::uint8_t deviceCode) {
    const std::int64_t size = LeadingNumber(values.sizeText);
    if (size > std::int64_t(kMaxImageSize)) {
        m_context.messages.Show({std::string(kErrorCaption), std::string(kImageTooLarge)});
        return false;
    }
    if (size > std::int64_t(kMaxImageWithoutScheme) && deviceCode == 0) {
        m_context.messages.Show(
            {std::string(kErrorCaption), "Please choose a valid bankswitching scheme before downloading."});
        return false;
    }
    return true;
}

std::size_t DownloadJob::ReadImage(const std::string& path) {
    // Zeros beyond the image: a last part of fewer than 256 bytes goes out padded with them, and
    // the verify compares against the same padding.
    std::vector<std::uint8_t>& image = m_context.state.ImageBuffer;
    std::ranges::fill(image, std::uint8_t(0));
    return ReadFileInto(path, std::span(image).first(CartridgeJobState::kImageBufferSize));
}

bool DownloadJob::AbortBeforeFrame() {
    // An abort asked for while the last frame was under way (the button, the window closing, a
    // signal) stops the job before the next frame leaves.
    m_context.PumpBetweenSectors();
    return m_context.state.AbortRequested;
}

DownloadJob::SendOutcome DownloadJob::SendSectors(const ImageLayout& layout, std::size_t size, bool skipKnown,
                                                  SerialPort& port) {
    CartridgeJobState& state = m_context.state;
    ProgressSink& progress = m_context.progress;
    KnownSectors& known = m_record.Known();
    bool transmissionError = false;
    for (std::size_t i = 0; i < layout.Count(); ++i) {
        const std::size_t s = layout.SectorAt(i);
        const bool own = i < layout.OwnSectors();
        if (own) {
            const std::size_t offset = s * kSectorSize;
            progress.SetPosition(std::int32_t(offset + kSectorSize - 1));
            progress.SetText(Downloading(long(std::min(offset + kSectorSize, size))));
            progress.RepaintNow();
        } else if (transmissionError) {
            break; // the copies of an image the cartridge did not take whole are not sent
        }
        if (AbortBeforeFrame())
            return SendOutcome::Aborted;
        if (transmissionError)
            continue;

        const Sector data = layout.DataAt(i);
        const auto last = state.LastImageBuffer.begin() + std::ptrdiff_t(s * kSectorSize);
        // Sector 0 is always sent: the cartridge takes the device code from the first frame of a job.
        // Only a sector the cartridge is known to hold may be skipped.
        if (m_context.options.IncrementalDownload() && skipKnown && s != 0 && known.IsKnown(s) &&
            std::ranges::equal(data, std::span(last, kSectorSize)))
            continue;
        state.FrameSent = true;
        ++m_sectorsSent;
        const SectorAnswer answer =
            m_protocol.SendSector(std::uint16_t(s), data, port, [this] { return !AbortBeforeFrame(); });
        if (answer.received)
            std::ranges::copy(data, last);
        else
            std::fill_n(last, kSectorSize, std::uint8_t(0));
        const bool taken = answer.received && answer.byte != kWriteRejected;
        // An answer that may have been meant for another frame vouches for nothing.
        known.Mark(s, taken && answer.certain);
        transmissionError = !taken || answer.earlierRefused;
        if (state.AbortRequested)
            return SendOutcome::Aborted;
    }
    // The last frames' answers, when one of them came late: a refusal among them is this job's.
    if (m_protocol.Settle(port))
        transmissionError = true;
    return transmissionError ? SendOutcome::TransmissionError : SendOutcome::Sent;
}

JobOutcome DownloadJob::AbortEnding(SerialPort& port) {
    ShowRunning(false);
    m_context.progress.SetText("Download Aborted.");
    m_context.progress.SetPosition(0);
    m_context.progress.Repaint();
    m_context.page.EnableVerifyButton(true);
    m_context.ClosePort(port);
    m_record.Save(m_context.state.LastImageBuffer);
    return JobOutcome::Aborted;
}

JobOutcome DownloadJob::RunDownload() {
    CartridgeJobState& state = m_context.state;
    RomPageView& page = m_context.page;
    ProgressSink& progress = m_context.progress;
    if (state.JobFileChooserOpen)
        return JobOutcome::Ignored;

    page.EnableVerifyButton(false);
    if (state.DownloadRunning) {
        // An abort request for the job running further down the call stack; it ends after its sector.
        page.EnableVerifyButton(true);
        ShowRunning(false);
        state.AbortRequested = true;
        return JobOutcome::AbortRequested;
    }
    ShowRunning(true);
    state.AbortRequested = false;

    if (!m_context.ConnectCartridge())
        return ResetButtons(JobOutcome::NoCartridge);
    RomPageValues values = page.TakeValues();
    if (!m_context.ChooseFileIfNone(values))
        return ResetButtons(JobOutcome::NoFileChosen);
    // The scheme is the chosen file's: a file picked in the job's own chooser selects its own.
    m_protocol = CartridgeProtocol(); // a fresh port starts in step
    m_protocol.SetDeviceCode(SchemeCatalogue::DeviceCodeFor(page.SelectedScheme()));
    if (!m_context.RomFileOpens(values.romPath))
        return ResetButtons(JobOutcome::FileNotFound);
    if (!ImageFits(values, m_protocol.DeviceCode()))
        return ResetButtons(JobOutcome::Refused);

    const std::size_t size = ReadImage(values.romPath);
    if (size > kMaxImageSize) {
        // The file grew since it was identified: the cartridge has no room for the rest.
        m_context.messages.Show({std::string(kErrorCaption), std::string(kImageTooLarge)});
        return ResetButtons(JobOutcome::Refused);
    }
    if (size == 0) {
        // "Download complete. 0 Bytes sent." would promise a game that is not there.
        m_context.messages.Show({std::string(kErrorCaption), std::string(kEmptyRomFile)});
        return ResetButtons(JobOutcome::Refused);
    }
    state.LastDownloadedPath = values.romPath;
    progress.SetRange(0, std::int32_t(size));
    m_record.Load(state.LastImageBuffer);
    const ImageLayout layout(state.ImageBuffer, size, m_protocol.DeviceCode());
    // Before the first frame: a death from here on must leave no sector this job may touch known.
    const CartridgeRecord::Sending sending =
        m_record.ForgetBeforeSending(layout.Sectors(), state.LastImageBuffer);
    if (sending == CartridgeRecord::Sending::Nothing)
        return ResetButtons(JobOutcome::Refused);
    const bool skipKnown = sending == CartridgeRecord::Sending::SkipKnown;
    progress.SetPosition(0);
    progress.Repaint();
    progress.SetText(Downloading(0));
    SerialPort port = m_context.OpenCartridgePort();

    m_sectorsSent = 0;
    const SendOutcome sent = SendSectors(layout, size, skipKnown, port);
    if (sent == SendOutcome::Aborted)
        return AbortEnding(port);
    m_context.ClosePort(port);
    m_record.Save(state.LastImageBuffer);
    const JobOutcome outcome =
        sent == SendOutcome::TransmissionError ? JobOutcome::TransmissionError : JobOutcome::Completed;
    const std::string finalText = outcome == JobOutcome::TransmissionError
                                      ? std::string(kDownloadFailed)
                                      : WithNumber("Download complete. %ld Bytes sent.", long(size));
    progress.SetTextWithNote(finalText, outcome == JobOutcome::Completed
                                            ? SentNote(m_sectorsSent, layout.Count())
                                            : std::string());
    progress.Repaint();

    if (!m_context.options.AutoVerify())
        return ResetButtons(outcome);
    page.EnableVerifyButton(true);
    ShowRunning(false);
    const JobOutcome verified = m_verify.RunVerify();
    // A verify that found the cartridge right does not make a failed download a good one: the
    // download's text is the last word then.
    if (outcome == JobOutcome::TransmissionError && verified == JobOutcome::Completed) {
        ShowText(std::string(kDownloadFailed));
        return ResetButtons(outcome);
    }
    return ResetButtons(verified);
}
