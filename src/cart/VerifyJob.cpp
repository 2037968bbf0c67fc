/*
 * Reads back from the cartridge every sector a download writes for the ROM file, compares each
 * with the image and keeps a saved record of which sectors are known to hold what. RunVerify leads
 * the way: it settles file and scheme, opens the port, loads image and record, then takes each
 * sector through ReadUntilIntact, the compare and Record. A failed, differing or aborted run
 * leaves the loop through EndWith. A second RunVerify call during a run only raises AbortRequested
 * in the shared job state, which the loop looks at once per sector.
 */
#include "cart/VerifyJob.h"

#include "cart/CartridgeJobState.h"
#include "cart/CartridgeLink.h"
#include "cart/ImageLayout.h"
#include "cart/JobOptionsSource.h"
#include "cart/JobTexts.h"
#include "cart/RomPageView.h"
#include "catalogue/SchemeCatalogue.h"
#include "platform/BinaryFile.h"
#include "platform/LeadingNumber.h"
#include "ports/MessageBoxes.h"
#include "ports/ProgressSink.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace CartridgeFrames;
using namespace JobTexts;

namespace {

// Meant for failed reads only: Intact has no case of its own and would fall into the default text.
std::string TransmissionFailure(ReadResult result, int sector) {
    switch (result) {
    case ReadResult::ChecksumWrong:
        return WithNumber("Transmission of sect. %ld has failed. Serial transmission is faulty.", sector);
    case ReadResult::CommandCorrupted:
        return WithNumber("Transmission of sect. %ld has failed. The command was corrupted.", sector);
    case ReadResult::BlockMissing:
        return WithNumber("Transmission of sect. %ld has failed. Received sector length was 0 Byte..",
                          sector);
    default:
        return WithNumber("Transmission of sect. %ld has failed. Cart and Computer can't communicate.",
                          sector);
    }
}

} // namespace

// The record is built from m_context, not from the parameter, which has been moved from by then.
// This relies on m_context being declared before m_record.
VerifyJob::VerifyJob(CartridgeJobContext context)
    : m_context(std::move(context)), m_record(m_context.startDirectory, m_context.messages) {}

// What was read back is what the cartridge holds: an equal sector becomes known with it, a differing
// one unknown.
void VerifyJob::Record(std::size_t sector, std::span<const std::uint8_t> block, bool equal) {
    // Sectors past the record's range are still compared by RunVerify, but nothing is remembered
    // of them.
    if (sector >= KnownSectors::kSectors)
        return;
    KnownSectors& known = m_record.Known();
    const auto last = std::span(m_context.state.LastImageBuffer).subspan(sector * kSectorSize, kSectorSize);
    // A sector already known with the same bytes is left alone, so verifying an unchanged
    // cartridge does not cause a save.
    if (equal && !(known.IsKnown(sector) && std::ranges::equal(block, last))) {
        std::ranges::copy(block, last.begin());
        known.Mark(sector, true);
        m_recordChanged = true;
    } else if (!equal && known.IsKnown(sector)) {
        // Only the mark goes; the old bytes stay in LastImageBuffer and count for nothing until
        // the sector is marked again.
        known.Mark(sector, false);
        m_recordChanged = true;
    }
}

void VerifyJob::ShowRunning(bool running) {
    m_context.state.VerifyRunning = running;
    m_context.page.SetVerifyButtonText(std::string(running ? kAbortButton : kVerifyButton));
}

JobOutcome VerifyJob::ResetButtons(JobOutcome outcome) {
    ShowRunning(false);
    m_context.page.EnableDownloadButton(true);
    return outcome;
}

ReadResult VerifyJob::ReadUntilIntact(std::uint16_t sector, std::span<std::uint8_t, kSectorSize> block,
                                      SerialPort& port) {
    // One read plus up to three repeats, kReadsPerPass in all. Only transmission failures are
    // repeated here; intact but differing data is the caller's matter. The result is that of the
    // last read, and block may be used only when it is Intact.
    ReadResult result = m_protocol.ReadSector(sector, block, port);
    for (int read = 1; read < kReadsPerPass && result != ReadResult::Intact; ++read)
        result = m_protocol.ReadSector(sector, block, port);
    return result;
}

// Saves what the sectors so far have shown before it ends the run, so a failure or abort late in
// the image does not lose the earlier results.
JobOutcome VerifyJob::EndWith(JobOutcome outcome, const std::string& text, SerialPort& port) {
    if (m_recordChanged)
        m_record.Save(m_context.state.LastImageBuffer);
    m_recordChanged = false;
    m_context.progress.SetPosition(0);
    m_context.progress.Repaint();
    m_context.progress.SetText(text);
    m_context.progress.Repaint();
    ResetButtons(outcome);
    m_context.ClosePort(port);
    return outcome;
}

JobOutcome VerifyJob::RunVerify() {
    CartridgeJobState& state = m_context.state;
    RomPageView& page = m_context.page;
    ProgressSink& progress = m_context.progress;
    // Checked before anything else, so a call made while a job waits for its file chooser changes
    // neither buttons nor flags.
    if (state.JobFileChooserOpen)
        return JobOutcome::Ignored;

    RomPageValues values = page.TakeValues();
    if (state.VerifyRunning) {
        // An abort request for the verify running further down the call stack.
        ResetButtons(JobOutcome::AbortRequested);
        state.AbortRequested = true;
        return JobOutcome::AbortRequested;
    }
    // From here on a further call counts as an abort request, not as a second start.
    ShowRunning(true);
    page.EnableDownloadButton(false);
    // Clears a request left from an earlier run, which would otherwise end this one after its
    // first sector.
    state.AbortRequested = false;

    if (!m_context.ConnectCartridge())
        return ResetButtons(JobOutcome::NoCartridge);
    if (!m_context.ChooseFileIfNone(values))
        return ResetButtons(JobOutcome::NoFileChosen);
    if (!m_context.RomFileOpens(values.romPath))
        return ResetButtons(JobOutcome::FileNotFound);

    // The scheme decides which copies the download wrote; a file picked in the chooser brings its own.
    const std::uint8_t deviceCode = SchemeCatalogue::DeviceCodeFor(page.SelectedScheme());
    // Each exit below this line has to close the port as well as reset the buttons; those above
    // only reset the buttons.
    SerialPort port = m_context.OpenCartridgePort();
    // Judged by the size shown on the page: "530000 Bytes." passes, "530001 Bytes." is refused.
    if (LeadingNumber(values.sizeText) > std::int64_t(kMaxImageSize)) {
        m_context.messages.Show({std::string(kErrorCaption), std::string(kImageTooLarge)});
        m_context.ClosePort(port);
        return ResetButtons(JobOutcome::Refused);
    }

    // Zeros beyond the image: a last sector that the image fills only in part is compared with the
    // zero padding the download wrote there.
    std::span<std::uint8_t> image(state.ImageBuffer);
    std::ranges::fill(image, std::uint8_t(0));
    const std::size_t size = ReadFileInto(values.romPath, image.first(kMaxImageSize));
    if (size == 0) {
        // "0 Bytes read. Verify OK." would vouch for a cartridge nothing was compared with.
        m_context.messages.Show({std::string(kErrorCaption), std::string(kEmptyRomFile)});
        m_context.ClosePort(port);
        return ResetButtons(JobOutcome::Refused);
    }
    const ImageLayout layout(image, size, deviceCode);

    // Every sector the download writes for this image is read, its copies too.
    progress.SetRange(0, std::int32_t(size + (layout.Count() - layout.OwnSectors()) * kSectorSize));
    progress.SetPosition(0);
    progress.Repaint();
    progress.SetText(WithNumber("%ld Bytes Read ...", 0));

    m_record.Load(state.LastImageBuffer);
    m_recordChanged = false;
    long bytesReceived = 0;
    std::array<std::uint8_t, kSectorSize> block{};
    for (std::size_t i = 0; i < layout.Count(); ++i) {
        const std::uint16_t sector = layout.SectorAt(i);
        const Sector expected = layout.DataAt(i);
        bool equal = false;
        // Another pass follows only when an intact read differs from the image. With 10 passes of
        // up to 4 reads, a sector is read 40 times at most.
        for (int pass = 0; pass < kPasses && !equal; ++pass) {
            const ReadResult result = ReadUntilIntact(sector, block, port);
            // The sector that failed is not recorded, since nothing was learned about it.
            if (result != ReadResult::Intact)
                return EndWith(JobOutcome::TransmissionError, TransmissionFailure(result, sector), port);
            bytesReceived += long(kSectorSize);
            equal = std::ranges::equal(block, expected);
        }
        // Comes before the mismatch exit, so that EndWith also saves the sector's change to
        // unknown.
        Record(sector, block, equal);
        if (!equal) {
            EndWith(JobOutcome::VerifyMismatch, WithNumber("Verify Error at sector %ld.", long(sector)),
                    port);
            state.RetryRequested = true;
            // Option and check box are switched off together so that the page shows what is in
            // force.
            m_context.options.SwitchIncrementalDownloadOff();
            page.SetIncrementalCheck(false);
            return JobOutcome::VerifyMismatch;
        }
        // Looked at after the compare, so a mismatch in the same sector wins over the abort.
        if (state.AbortRequested)
            return EndWith(JobOutcome::Aborted, "Verify Aborted.", port);
        progress.SetPosition(std::int32_t(bytesReceived));
        progress.Repaint();
        progress.SetText(WithNumber("Reading: %ld Bytes.", bytesReceived));
        // Gives a click on the abort button its chance to reach RunVerify while this loop is still
        // on the stack.
        m_context.PumpBetweenSectors();
    }

    // The good end does not go through EndWith, which would put the progress bar back to 0.
    m_context.ClosePort(port);
    if (m_recordChanged)
        m_record.Save(state.LastImageBuffer);
    progress.SetText(WithNumber("%ld Bytes read. Verify OK.", bytesReceived));
    progress.Repaint();
    return ResetButtons(JobOutcome::Completed);
}
