// The verify job against a simulated cartridge on a real pseudo-terminal, checked through the
// reads in the cartridge's frame log and what the fakes of the window recorded.
#include "support/JobRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// How often each sector was read.
std::map<int, int> ReadsPerSector(const SimulatedCartridge& cart) {
    // Only sectors that were read get a key, so size() counts distinct sectors however often each
    // was repeated, and a missing key means the sector was not read.
    std::map<int, int> reads;
    for (const LoggedFrame& frame : cart.Frames())
        if (frame.operation == "read")
            ++reads[frame.sector];
    return reads;
}

// Builds the full 512 KiB flash, 2048 sectors of 256 bytes, with the image at offset 0 and 0xFF,
// the erased state, after it. The image must not be larger than the flash, as the copy has no
// bounds check.
std::vector<std::uint8_t> Flash(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint8_t> flash(524288, 0xFF);
    std::copy(image.begin(), image.end(), flash.begin());
    return flash;
}

// What the page must look like after a run, whether it succeeded, failed or was refused: the
// button offers Verify again and downloading is possible.
void ExpectButtonsReset(const JobRig& rig) {
    EXPECT_EQ(rig.page.verifyText, "Verify.");
    EXPECT_TRUE(rig.page.downloadEnabled);
}

TEST(VerifyJob, AMatchingImageIsReadOnceSectorBySector) {
    const auto image = PatternImage(4096);
    JobRig rig({}, Flash(image));
    rig.ChooseRom("game.bin", image);
    EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::Completed);

    const auto reads = ReadsPerSector(rig.cart);
    EXPECT_EQ(reads.size(), 16u);
    EXPECT_TRUE(std::ranges::all_of(reads, [](const auto& entry) { return entry.second == 1; }));
    std::vector<std::string> expected{"0 Bytes Read ..."};
    // One text for each sector, with the running total: 256, 512 and so on up to 4096, which makes
    // 16 texts between the opening and closing ones.
    for (int bytes = 256; bytes <= 4096; bytes += 256)
        expected.push_back("Reading: " + std::to_string(bytes) + " Bytes.");
    expected.push_back("4096 Bytes read. Verify OK.");
    EXPECT_EQ(rig.progress.texts, expected);
    EXPECT_EQ(rig.progress.rangeHigh, 4096);
    // The size is asserted first because the next lines index the list. The button must turn into
    // Abort before the download button is disabled.
    ASSERT_GE(rig.page.calls.size(), 2u);
    EXPECT_EQ(rig.page.calls.front(), "verify text Abort.");
    EXPECT_EQ(rig.page.calls[1], "disable download");
    ExpectButtonsReset(rig);
    EXPECT_TRUE(rig.cart.WrittenSectors().empty());
    EXPECT_TRUE(rig.PortIsFree());
}

TEST(VerifyJob, ASectorThatDiffersOnceIsReadAgainAndCounted) {
    const auto image = PatternImage(4096);
    JobRig rig({"--misread-once", "2"}, Flash(image));
    rig.ChooseRom("game.bin", image);
    rig.verify.RunVerify();

    // The second read of sector 2 matches, so the run goes on to the last sector, 15, which needs
    // one read.
    EXPECT_EQ(ReadsPerSector(rig.cart)[2], 2);
    EXPECT_EQ(ReadsPerSector(rig.cart)[15], 1);
    // Repeated reads count towards the total: 16 sectors plus one repeat is 17 * 256 = 4352 bytes.
    EXPECT_EQ(rig.progress.Text(), "4352 Bytes read. Verify OK.");
    EXPECT_FALSE(rig.state.RetryRequested);
}

TEST(VerifyJob, ASectorThatDiffersInTenPassesIsAVerifyError) {
    const auto image = PatternImage(4096);
    auto flash = Flash(image);
    // Flips one bit in sector 5, at offset 1297. The fault is in the flash itself, so each repeat
    // differs in the same way.
    flash[5 * 256 + 17] ^= 0x01;
    JobRig rig({}, flash);
    rig.ChooseRom("game.bin", image);
    rig.options.incremental = true;
    EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::VerifyMismatch);

    const auto reads = ReadsPerSector(rig.cart);
    // The limit is ten reads of the same sector, and the run stops there: sector 6 is not touched.
    EXPECT_EQ(reads.at(5), 10);
    EXPECT_EQ(reads.count(6), 0u);
    EXPECT_EQ(rig.progress.Text(), "Verify Error at sector 5.");
    EXPECT_EQ(rig.progress.position, 0);
    // A mismatch asks for a retry and turns incremental off, both in the options and in the page's
    // check box. A transmission failure does neither.
    EXPECT_TRUE(rig.state.RetryRequested);
    EXPECT_FALSE(rig.options.incremental);
    EXPECT_FALSE(rig.page.incrementalCheck);
    ExpectButtonsReset(rig);
    EXPECT_TRUE(rig.PortIsFree());
}

// The verify reads what the download wrote: a 2 KiB image also at 8 to 15, a 3F or 3E image's last
// 2 KiB also as the top bank. A copy the cartridge does not hold is a verify error.
TEST(VerifyJob, TheCopiesTheSchemeNeedsAreReadToo) {
    // 2048 bytes fill 8 sectors. The flash below holds them three times: at sectors 0 to 7, 8 to
    // 15 and 2040 to 2047.
    const auto image = PatternImage(2048);
    std::vector<std::uint8_t> whole(524288, 0xFF);
    std::copy(image.begin(), image.end(), whole.begin());
    std::copy(image.begin(), image.end(), whole.begin() + 2048);
    std::copy(image.begin(), image.end(), whole.end() - 2048);
    auto withoutMirror = whole;
    // Sector 11 is the mirror of sector 3, so the original still matches and only the copy at 8 to
    // 15 is wrong.
    withoutMirror[11 * 256 + 5] ^= 0xFF;
    auto withoutTopBank = whole;
    // Sector 2041 is the second of the top bank, so one top bank sector matches before the
    // failure.
    withoutTopBank[2041 * 256] ^= 0xFF;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> flash;
        int position;
        std::string text;
        std::size_t sectorsRead;
    };
    // The last number counts distinct sectors, including the failing one. A failure at sector 11
    // gives 0 to 11, which is 12; one at 2041 gives the 16 low sectors plus 2040 and 2041, which
    // is 18. A full 3F run reads 16 + 8 = 24 sectors, or 6144 bytes.
    const Case cases[] = {
        {"4K, all there", whole, 0, "4096 Bytes read. Verify OK.", 16},
        {"3F, all there", whole, 12, "6144 Bytes read. Verify OK.", 24},
        {"a mirror sector differs", withoutMirror, 0, "Verify Error at sector 11.", 12},
        {"3E, a top bank sector differs", withoutTopBank, 13, "Verify Error at sector 2041.", 18},
        {"4K ignores the top bank", withoutTopBank, 0, "4096 Bytes read. Verify OK.", 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig({}, c.flash);
        rig.ChooseRom("small.bin", image);
        rig.page.scheme = c.position;
        rig.verify.RunVerify();
        EXPECT_EQ(rig.progress.Text(), c.text);
        EXPECT_EQ(ReadsPerSector(rig.cart).size(), c.sectorsRead);
    }
}

TEST(VerifyJob, EachTransmissionFailureHasItsText) {
    struct Case {
        std::vector<std::string> fault;
        std::string text;
    };
    // All faults hit sector 3, so the texts differ only by cause. The same option with answer 0x00
    // or 0x55 leads to two different messages.
    const Case cases[] = {
        {{"--bad-read-checksum", "3"}, "Transmission of sect. 3 has failed. Serial transmission is faulty."},
        {{"--answer-at", "3=0x00"}, "Transmission of sect. 3 has failed. The command was corrupted."},
        {{"--stall-read", "3"}, "Transmission of sect. 3 has failed. Received sector length was 0 Byte.."},
        {{"--answer-at", "3=0x55"},
         "Transmission of sect. 3 has failed. Cart and Computer can't communicate."},
    };
    const auto image = PatternImage(2048);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        JobRig rig(c.fault, Flash(image));
        rig.ChooseRom("game.bin", image);
        rig.options.incremental = true;
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::TransmissionError);

        const auto reads = ReadsPerSector(rig.cart);
        // A failed transmission is given up after four reads, not the ten allowed for differing
        // data, and sector 4 is not reached.
        EXPECT_EQ(reads.at(3), 4);
        EXPECT_EQ(reads.count(4), 0u);
        EXPECT_EQ(rig.progress.Text(), c.text);
        EXPECT_EQ(rig.progress.position, 0);
        EXPECT_FALSE(rig.state.RetryRequested);
        // The incremental choice survives, since a transmission failure does not show that the
        // flash content is wrong.
        EXPECT_TRUE(rig.options.incremental);
        ExpectButtonsReset(rig);
        EXPECT_TRUE(rig.PortIsFree());
    }
}

TEST(VerifyJob, ACartridgeThatStopsAnsweringEndsTheVerify) {
    const auto image = PatternImage(4096);
    JobRig rig({}, Flash(image));
    rig.ChooseRom("game.bin", image);
    // 1280 bytes are five sectors, 0 to 4, so the cartridge dies before sector 5 and the error
    // must name that one.
    rig.AtPump(rig.WhenShown("Reading: 1280 Bytes."), [&] { rig.cart.Kill(); });
    rig.verify.RunVerify();

    EXPECT_EQ(rig.progress.Text(), "Transmission of sect. 5 has failed. The command was corrupted.");
    ExpectButtonsReset(rig);
}

TEST(VerifyJob, AnAbortWaitsForAMatchingSector) {
    const auto image = PatternImage(4096);
    JobRig rig({}, Flash(image));
    rig.ChooseRom("game.bin", image);
    // Runs inside the outer RunVerify, while it pumps messages. The nested call only records the
    // request and returns at once, with the buttons already reset; the outer call ends the job
    // later.
    rig.AtPump(rig.WhenShown("Reading: 768 Bytes."), [&] {
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::AbortRequested); // the Verify button, reading "Abort."
        ExpectButtonsReset(rig);
    });
    EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::Aborted);

    // Three sectors (768 bytes) were done when the abort came. The sector after them is still read
    // and matched before the job stops, hence four.
    EXPECT_EQ(ReadsPerSector(rig.cart).size(), 4u);
    EXPECT_EQ(rig.progress.Text(), "Verify Aborted.");
    EXPECT_EQ(rig.progress.position, 0);
    ExpectButtonsReset(rig);
}

TEST(VerifyJob, RefusalsAndAnEmptyFile) {
    {
        SCOPED_TRACE("too large");
        JobRig rig;
        rig.ChooseRom("big.bin", std::vector<std::uint8_t>(16));
        // The file has only 16 bytes: the refusal comes from the size shown on the page, here
        // above the 524288 bytes of flash.
        rig.page.values.sizeText = "530001 Bytes.";
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::Refused);
        ASSERT_EQ(rig.messages.Shown().size(), 1u);
        EXPECT_EQ(rig.messages.Shown()[0].text, "ROM Image too large.");
        EXPECT_EQ(rig.messages.Shown()[0].caption, "Error.");
        EXPECT_TRUE(ReadsPerSector(rig.cart).empty());
        EXPECT_TRUE(rig.PortIsFree());
        ExpectButtonsReset(rig);
    }
    {
        SCOPED_TRACE("missing");
        JobRig rig;
        // The page values are set directly because the file must not exist; the stated size is
        // within the limit, so the run gets as far as opening the file.
        rig.page.values = {rig.startDirectory.File("gone.bin"), "4096 Bytes."};
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::FileNotFound);
        EXPECT_EQ(rig.progress.Text(), "File Not Found.");
        ExpectButtonsReset(rig);
    }
    {
        SCOPED_TRACE("no cartridge");
        JobRig rig({"--silent"});
        rig.ChooseRom("game.bin", PatternImage(4096));
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::NoCartridge);
        EXPECT_EQ(rig.display.statusText, "Morravine Cartridge Not Found.");
        EXPECT_TRUE(ReadsPerSector(rig.cart).empty());
        // The missing cartridge is reported in the status text alone; the progress display stays
        // untouched because no transfer began.
        EXPECT_TRUE(rig.progress.texts.empty());
        EXPECT_FALSE(rig.state.RetryRequested);
        EXPECT_TRUE(rig.PortIsFree());
        ExpectButtonsReset(rig);
    }
    {
        SCOPED_TRACE("empty: nothing to compare is no match");
        JobRig rig;
        rig.ChooseRom("empty.bin", {});
        // Without this refusal, zero sectors would all match and the run could end as a successful
        // verify.
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::Refused);
        EXPECT_TRUE(ReadsPerSector(rig.cart).empty());
        ASSERT_EQ(rig.messages.Shown().size(), 1u);
        EXPECT_EQ(rig.messages.Shown()[0].text,
                  "The ROM file is empty: there is nothing on it to send or compare.");
        EXPECT_EQ(rig.messages.Shown()[0].caption, "Error.");
        EXPECT_TRUE(rig.PortIsFree());
        ExpectButtonsReset(rig);
    }
}

} // namespace
