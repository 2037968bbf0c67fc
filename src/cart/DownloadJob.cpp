#include "cart/DownloadJob.h"

#include "cart/CartridgeJobState.h"
#include "cart/CartridgeLink.h"
#include "cart/JobOptionsSource.h"
#include "cart/JobTexts.h"
#include "cart/RomPageView.h"
#include "cart/VerifyJob.h"
#include "cart/RecordWriteBack.h"
#include "catalogue/SchemeCatalogue.h"
#include "platform/BinaryFile.h"
#include "platform/LeadingNumber.h"
#include "ports/MessageBoxes.h"
#include "ports/ProgressSink.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

using namespace CartridgeFrames;
using namespace JobTexts;

namespace {

// The schemes whose top 2 KiB bank must also hold the end of the image.
constexpr std::uint8_t kTopBankDeviceCodes[] = {6, 15};

bool TopBankScheme(std::uint8_t deviceCode) {
    return std::ranges::find(kTopBankDeviceCodes, deviceCode) != std::end(kTopBankDeviceCodes);
}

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
    if (m_writeBack.DatabaseWritable())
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

JobOutcome DownloadJob::ResetButtons(JobOutcome outcome) {
    m_context.page.SetDownloadButtonText(std::string(kDownloadButton));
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

std::vector<std::size_t> DownloadJob::SectorsToSend(std::size_t size) const {
    std::vector<std::size_t> sectors;
    for (std::size_t s = 0; s < (size + kSectorSize - 1) / kSectorSize; ++s)
        sectors.push_back(s);
    if (size == kMirroredImageSize)
        for (std::size_t i = 0; i < kMirroredImageSize / kSectorSize; ++i)
            sectors.push_back(kMirrorFirstSector + i);
    if (size != 0 && TopBankScheme(m_protocol.DeviceCode()))
        for (std::size_t i = 0; i < kMirroredImageSize / kSectorSize; ++i)
            sectors.push_back(kTopBankFirstSector + i);
    return sectors;
}

DownloadJob::SendOutcome DownloadJob::SendSectors(std::size_t size, bool skipKnown, SerialPort& port) {
    CartridgeJobState& state = m_context.state;
    ProgressSink& progress = m_context.progress;
    KnownSectors& known = m_record.Known();
    bool transmissionError = false;
    const std::size_t sectors = (size + kSectorSize - 1) / kSectorSize;
    for (std::size_t s = 0; s < sectors; ++s) {
        const std::size_t offset = s * kSectorSize;
        progress.SetPosition(std::int32_t(offset + kSectorSize - 1));
        progress.SetText(Downloading(long(std::min(offset + kSectorSize, size))));
        progress.RepaintNow();
        if (AbortBeforeFrame())
            return SendOutcome::Aborted;

        const Sector data(state.ImageBuffer.data() + offset, kSectorSize);
        const auto last = state.LastImageBuffer.begin() + std::ptrdiff_t(offset);
        // Sector 0 is always sent: the cartridge takes the device code from the first frame of a job.
        // Only a sector the cartridge is known to hold may be skipped.
        const bool skip = m_context.options.IncrementalDownload() && skipKnown && s != 0 && known.IsKnown(s) &&
                          std::ranges::equal(data, std::span(last, kSectorSize));
        if (!transmissionError && !skip) {
            state.FrameSent = true;
            const AnswerByte answer = m_protocol.SendSector(std::uint16_t(s), data, port,
                                                            [this] { return !AbortBeforeFrame(); });
            if (answer.received)
                std::ranges::copy(data, last);
            else
                std::fill_n(last, kSectorSize, std::uint8_t(0));
            const bool taken = answer.received && answer.byte != kWriteRejected;
            known.Mark(s, taken);
            transmissionError = !taken;
        }
        if (state.AbortRequested)
            return SendOutcome::Aborted;
    }
    return transmissionError ? SendOutcome::TransmissionError : SendOutcome::Sent;
}

// A copy goes once, unchecked by retries; the cartridge's answer still says whether it holds it.
bool DownloadJob::SendCopy(std::uint16_t sector, Sector data, SerialPort& port) {
    if (AbortBeforeFrame())
        return false;
    m_context.state.FrameSent = true;
    m_protocol.WriteSector(sector, data, port);
    const AnswerByte answer = m_protocol.ReadAnswerByte(port);
    const bool taken = answer.received && answer.byte != kWriteRejected;
    if (taken)
        std::ranges::copy(data, m_context.state.LastImageBuffer.begin() + std::ptrdiff_t(sector) * kSectorSize);
    m_record.Known().Mark(sector, taken);
    m_copyMissed = m_copyMissed || !taken;
    return true;
}

bool DownloadJob::SendMirror(std::size_t size, SerialPort& port) {
    if (size != kMirroredImageSize)
        return true;
    const std::size_t sectors = kMirroredImageSize / kSectorSize;
    for (std::size_t i = 0; i < sectors; ++i) {
        const Sector data(m_context.state.ImageBuffer.data() + i * kSectorSize, kSectorSize);
        if (!SendCopy(std::uint16_t(kMirrorFirstSector + i), data, port))
            return false;
    }
    return true;
}

bool DownloadJob::SendTopBank(std::size_t size, SerialPort& port) {
    if (size == 0 || !TopBankScheme(m_protocol.DeviceCode()))
        return true;
    // The last 2048 bytes of the image end where the top bank ends. An image shorter than that
    // keeps its end there too; the bytes that would come before the image are zeros.
    std::array<std::uint8_t, kMirroredImageSize> bank{};
    const std::size_t taken = std::min(size, kMirroredImageSize);
    std::copy_n(m_context.state.ImageBuffer.begin() + std::ptrdiff_t(size - taken), taken,
                bank.end() - std::ptrdiff_t(taken));
    for (std::size_t i = 0; i < bank.size() / kSectorSize; ++i) {
        const Sector data(bank.data() + i * kSectorSize, kSectorSize);
        if (!SendCopy(std::uint16_t(kTopBankFirstSector + i), data, port))
            return false;
    }
    return true;
}

JobOutcome DownloadJob::AbortEnding(SerialPort& port) {
    m_context.page.SetDownloadButtonText(std::string(kDownloadButton));
    m_context.progress.SetText("Download Aborted.");
    m_context.progress.SetPosition(0);
    m_context.progress.Repaint();
    m_context.page.EnableVerifyButton(true);
    port.Close();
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
    if (page.DownloadButtonText() == kAbortButton) {
        // An abort request for the job running further down the call stack; it ends after its sector.
        page.EnableVerifyButton(true);
        page.SetDownloadButtonText(std::string(kDownloadButton));
        state.AbortRequested = true;
        return JobOutcome::AbortRequested;
    }
    page.SetDownloadButtonText(std::string(kAbortButton));
    state.AbortRequested = false;

    if (!m_context.ConnectCartridge())
        return ResetButtons(JobOutcome::NoCartridge);
    RomPageValues values = page.TakeValues();
    if (!m_context.ChooseFileIfNone(values))
        return ResetButtons(JobOutcome::NoFileChosen);
    // The scheme is the chosen file's: a file picked in the job's own chooser selects its own.
    m_protocol.SetDeviceCode(SchemeCatalogue::DeviceCodeFor(page.SelectedScheme()));
    if (!m_context.RomFileOpens(values.romPath))
        return ResetButtons(JobOutcome::FileNotFound);
    if (!ImageFits(values, m_protocol.DeviceCode()))
        return ResetButtons(JobOutcome::Refused);
    state.LastDownloadedPath = values.romPath;

    const std::size_t size = ReadImage(values.romPath);
    if (size > kMaxImageSize) {
        // The file grew since it was identified: the cartridge has no room for the rest.
        m_context.messages.Show({std::string(kErrorCaption), std::string(kImageTooLarge)});
        return ResetButtons(JobOutcome::Refused);
    }
    progress.SetRange(0, std::int32_t(size == 0 ? 1 : size));
    m_record.Load(state.LastImageBuffer);
    // Before the first frame: a death from here on must leave no sector this job may touch known.
    const CartridgeRecord::Sending sending =
        m_record.ForgetBeforeSending(SectorsToSend(size), state.LastImageBuffer);
    if (sending == CartridgeRecord::Sending::Nothing)
        return ResetButtons(JobOutcome::Refused);
    const bool skipKnown = sending == CartridgeRecord::Sending::SkipKnown;
    progress.SetPosition(0);
    progress.Repaint();
    progress.SetText(Downloading(0));
    SerialPort port = m_context.link.OpenPort(m_context.link.CartridgePortName());

    m_copyMissed = false;
    SendOutcome sent = SendSectors(size, skipKnown, port);
    if (sent == SendOutcome::Aborted || !SendMirror(size, port) || !SendTopBank(size, port))
        return AbortEnding(port);
    // "Download complete." promises the copies too.
    if (m_copyMissed)
        sent = SendOutcome::TransmissionError;
    port.Close();
    m_record.Save(state.LastImageBuffer);
    JobOutcome outcome =
        sent == SendOutcome::TransmissionError ? JobOutcome::TransmissionError : JobOutcome::Completed;
    ShowText(outcome == JobOutcome::TransmissionError
                 ? "Download aborted. Transmission Error."
                 : WithNumber("Download complete. %ld Bytes sent.", long(size)));

    // The verify's finding is the last word: it compares what the cartridge holds now.
    if (m_context.options.AutoVerify()) {
        page.EnableVerifyButton(true);
        page.SetDownloadButtonText(std::string(kDownloadButton));
        outcome = m_verify.RunVerify();
    }
    return ResetButtons(outcome);
}
