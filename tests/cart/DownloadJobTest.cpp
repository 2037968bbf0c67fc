// The download job against a simulated cartridge on a real pseudo-terminal, checked through the
// cartridge's frame log and flash, LastImage.bin and what the fakes of the window recorded.
#include "cart/KnownSectors.h"
#include "cart/LastJobMarker.h"
#include "support/JobRig.h"
#include "support/LastImageRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

namespace {

// A whole LastImage.bin is as large as the simulated flash: 2048 sectors of 256 bytes, numbered 0
// to 2047.
constexpr std::size_t kLastImageSize = 524288;

// Both ends are included: Range(0, 15) gives 16 sectors and Range(0, 0) gives one. A last more
// than one below first would wrap in the cast and ask for a huge vector.
std::vector<int> Range(int first, int last) {
    std::vector<int> sectors(std::size_t(last - first + 1));
    std::iota(sectors.begin(), sectors.end(), first);
    return sectors;
}

// Keeps order and duplicates, because a resent sector appears in the frame log once for each
// sending: Join(Range(0, 2), {2, 3}) gives 0, 1, 2, 2, 3.
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> FlashSector(const JobRig& rig, std::size_t s) {
    return SectorOf(rig.cart.Flash(), s);
}

// A verify reads the cartridge back, so a count of zero shows that no verify got as far as the
// cartridge.
std::size_t ReadsOf(const SimulatedCartridge& cart) {
    const auto frames = cart.Frames();
    return std::size_t(std::ranges::count(frames, std::string("read"), &LoggedFrame::operation));
}

// A job turns the download button into an abort button and disables verify while it runs. Both
// must be back however the job ended, so the tests of failures, aborts and refusals call this too.
void ExpectButtonsReset(const JobRig& rig) {
    EXPECT_EQ(rig.page.downloadText, "Download.");
    EXPECT_TRUE(rig.page.verifyEnabled);
}

// 8192 bytes make 32 sectors of 256 bytes. The image goes out without auto verify and with no
// LastImage.bin beforehand, so whatever the record holds afterwards comes from this job.
TEST(DownloadJob, SendsEverySectorWithTheSchemesDeviceCodeAndRecordsWhatWasSent) {
    JobRig rig;
    const auto image = PatternImage(8192);
    const std::string path = rig.ChooseRom("game.bin", image);
    rig.page.scheme = 2;

    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);

    EXPECT_EQ(rig.writeBack.writes, 1);
    // Compares the whole sequence of write frames, so a sector sent twice, left out or sent out of
    // order fails here.
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 31));
    for (const LoggedFrame& frame : rig.cart.Frames())
        if (frame.operation == "write") {
            EXPECT_EQ(frame.deviceCode, 1); // position 2, F8
        }
    const auto flash = rig.cart.Flash();
    ASSERT_EQ(flash.size(), 524288u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
    const auto lastImage = rig.LastImage();
    ASSERT_EQ(lastImage.size(), kLastImageSize);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), lastImage.begin()));
    // There was no earlier LastImage.bin to keep bytes from, so everything past the image is zero.
    EXPECT_TRUE(std::all_of(lastImage.begin() + 8192, lastImage.end(), [](auto b) { return b == 0; }));
    // A finished job must not leave a ".new" file beside LastImage.bin.
    EXPECT_FALSE(std::filesystem::exists(rig.LastImagePath() + ".new"));

    // The bar counts bytes, not sectors.
    EXPECT_EQ(rig.progress.rangeHigh, 8192);
    ASSERT_GE(rig.progress.texts.size(), 2u);
    EXPECT_EQ(rig.progress.texts[rig.progress.texts.size() - 2], "Downloading: 8192 Bytes Sent.");
    EXPECT_EQ(rig.progress.Text(), "Download complete. 8192 Bytes sent.");
    // One immediate repaint for each sector: 8192 / 256 = 32.
    EXPECT_EQ(rig.progress.immediateRepaints, 32);
    ASSERT_GE(rig.page.calls.size(), 2u);
    // Verify is disabled before the button becomes Abort, so the order of these two calls matters
    // as well as their presence.
    EXPECT_EQ(rig.page.calls.front(), "disable verify");
    EXPECT_EQ(rig.page.calls[1], "download text Abort.");
    ExpectButtonsReset(rig);
    EXPECT_EQ(rig.state.LastDownloadedPath, path);
    EXPECT_TRUE(rig.PortIsFree());
    EXPECT_EQ(ReadsOf(rig.cart), 0u);
}

// Sector 0 goes out even when the record vouches for it, while sectors 1 to 15 are skipped. The
// first job is incremental too, but has no record to rely on and sends all 16.
TEST(DownloadJob, ASecondIncrementalDownloadSendsOnlySectorZero) {
    JobRig rig;
    rig.ChooseRom("game.bin", PatternImage(4096));
    rig.options.incremental = true;
    rig.download.DownloadButtonClicked();
    ASSERT_EQ(rig.cart.WrittenSectors(), Range(0, 15));

    ASSERT_EQ(rig.progress.Text(), "Download complete. 4096 Bytes sent.");
    EXPECT_EQ(rig.progress.note, ""); // every sector went

    rig.download.DownloadButtonClicked();
    // The frame log runs on across jobs of one rig, so the expected list repeats the first job's
    // sectors before the single one of the second.
    EXPECT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 15), {0}));
    // The text gives the size of the image, although only 256 of its 4096 bytes went over the line
    // this time; the note carries the real number of sectors.
    EXPECT_EQ(rig.progress.Text(), "Download complete. 4096 Bytes sent.");
    EXPECT_EQ(rig.progress.note, "Sent 1 of 16 sectors; the others were already on the cartridge.");
}

// The cartridge answers the first sending of sector 5 late, so the job sends it again, and refuses
// sector 6. The late answer must never pass for sector 6's: the job fails, and neither sector is
// vouched for, so the next incremental download sends both again. Timing decides which byte comes
// when, so it runs several times, at full speed and at the line's pace.
TEST(DownloadJob, ALateAnswerIsNeverTakenForTheNextSectorsAnswer) {
    const auto image = PatternImage(4096);
    for (const bool paced : {false, true}) {
        for (int run = 0; run < 5; ++run) {
            SCOPED_TRACE(std::string(paced ? "paced" : "full speed") + ", run " + std::to_string(run));
            std::vector<std::string> faults{"--late-once", "5=500", "--reject-at", "6"};
            if (paced)
                faults.push_back("--pace");
            // A fresh rig for each run gives an empty frame log, no earlier record and a late
            // answer that has not yet been used up.
            JobRig rig(faults);
            rig.ChooseRom("game.bin", image);
            rig.options.incremental = true;
            EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::TransmissionError);
            EXPECT_EQ(rig.progress.Text(), "Download aborted. Transmission Error.");
            // Sector 5 appears twice because silence leads to a resend; sector 6 appears once
            // because a refusal ends the job at once.
            EXPECT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 5), {5, 6}));
            const auto known = KnownSectorsIn(rig.startDirectory.Path().string());
            // Sector 5 is missing although its resend was answered, since that answer cannot be
            // told from the late first one. Sectors 0 to 4 were answered before the trouble began
            // and stay known.
            EXPECT_EQ(known, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
            ExpectRecordTrue(rig.startDirectory.Path().string(), rig.cart);

            // The same rig runs again with the record of the failed job. Sectors 1 to 4 are
            // skipped, 0 goes as in every incremental download, 5 goes once because its late
            // answer happens only once, and 6 is refused again.
            EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::TransmissionError);
            EXPECT_EQ(rig.cart.WrittenSectors(), Join(Join(Range(0, 5), {5, 6}), {0, 5, 6}));
        }
    }
}

// The job may complete on a doubtful answer, but the record must then leave the sector out, so
// that a later incremental download sends it again.
TEST(DownloadJob, AnAnswerThatMayBelongToAnotherFrameVouchesForNothing) {
    // Answered later than the line's settling wait: the first answer is taken for the resend's.
    JobRig rig({"--late-once", "2=700"});
    const auto image = PatternImage(2048);
    rig.ChooseRom("game.bin", image);
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);
    EXPECT_EQ(rig.progress.Text(), "Download complete. 2048 Bytes sent.");
    // Sector 3 may have left while the second answer was still coming; from 4 on the line was quiet.
    const auto known = KnownSectorsIn(rig.startDirectory.Path().string());
    // Sector 2 was sent twice and its answers cannot be matched to the sendings. Sector 3 is not
    // checked either way, because timing decides it.
    EXPECT_EQ(std::ranges::count(known, 2u), 0);
    // The image fills only sectors 0 to 7; 9 and 15 belong to its mirror copy, which the record
    // vouches for in the same way.
    for (std::size_t s : {0u, 1u, 4u, 9u, 15u})
        EXPECT_EQ(std::ranges::count(known, s), 1) << s;
    ExpectRecordTrue(rig.startDirectory.Path().string(), rig.cart);
}

// If the job compared the image with the buffer alone, the zero sectors would look as if they were
// already on the cartridge and be skipped. Without a record that vouches for them, all 16 must go,
// whatever state LastImage.bin is in.
TEST(DownloadJob, IncrementalTrustsNoLastImageWithoutItsRecord) {
    // An image whose sectors 1 to 15 hold zeros, like the zero-filled buffer at start-up.
    std::vector<std::uint8_t> image(4096);
    image[0] = 0x4C;
    image[3000] = 0x60; // sector 11
    struct Case {
        const char* name;
        std::size_t lastImageSize; ///< 0: no file
        std::vector<int> sent;
    };
    for (const Case& c :
         {Case{"no LastImage.bin", 0, Range(0, 15)}, Case{"a short LastImage.bin", 100000, Range(0, 15)},
          Case{"a whole LastImage.bin, as the Windows system leaves it", kLastImageSize, Range(0, 15)}}) {
        SCOPED_TRACE(c.name);
        JobRig rig;
        // Size 0 leaves the file absent; writing it would create an empty file, which is a
        // different case.
        if (c.lastImageSize != 0)
            WriteFile(rig.LastImagePath(), std::vector<std::uint8_t>(c.lastImageSize));
        rig.ChooseRom("zeros.bin", image);
        rig.options.incremental = true;
        rig.download.DownloadButtonClicked();
        EXPECT_EQ(rig.cart.WrittenSectors(), c.sent);
        EXPECT_EQ(rig.progress.Text(), "Download complete. 4096 Bytes sent.");
        // Whether the file was missing, short or whole before, the job leaves one of full size.
        EXPECT_EQ(rig.LastImage().size(), kLastImageSize);
    }
}

// The image fills sectors 0 to 7 and is mirrored into 8 to 15. Positions 12 and 13 send it once
// more to sectors 2040 to 2047, the last 2048 bytes of the flash, since 2040 * 256 = 522240 =
// 524288 - 2048.
TEST(DownloadJob, ATwoKilobyteImageIsMirroredAndGoesToTheTopBankForItsSchemes) {
    struct Case {
        int position;
        std::vector<int> written;
    };
    for (const Case& c : {Case{0, Range(0, 15)}, Case{12, Join(Range(0, 15), Range(2040, 2047))},
                          Case{13, Join(Range(0, 15), Range(2040, 2047))}}) {
        SCOPED_TRACE(c.position);
        JobRig rig;
        // The 0xAA filling makes bytes the job did not touch recognisable in LastImage.bin
        // afterwards.
        const std::vector<std::uint8_t> before(kLastImageSize, 0xAA);
        WriteFile(rig.LastImagePath(), before);
        const auto image = PatternImage(2048);
        rig.ChooseRom("small.bin", image);
        rig.page.scheme = c.position;
        rig.download.DownloadButtonClicked();

        EXPECT_EQ(rig.cart.WrittenSectors(), c.written);
        const auto flash = rig.cart.Flash();
        ASSERT_EQ(flash.size(), 524288u);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin() + 2048));
        if (c.position != 0) {
            EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.end() - 2048));
        }
        // The copies are recorded too, as the cartridge took them.
        const auto lastImage = rig.LastImage();
        ASSERT_EQ(lastImage.size(), 524288u);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), lastImage.begin()));
        EXPECT_TRUE(std::equal(image.begin(), image.end(), lastImage.begin() + 2048));
        // Marks where the untouched part of the record ends: at the start of the top bank when the
        // scheme has a copy there, otherwise at the end of the file.
        const auto top = c.position != 0 ? lastImage.end() - 2048 : lastImage.end();
        EXPECT_TRUE(std::equal(lastImage.begin() + 4096, top, before.begin() + 4096));
        if (c.position != 0) {
            EXPECT_TRUE(std::equal(image.begin(), image.end(), top));
        }
        ASSERT_GE(rig.progress.texts.size(), 2u);
        // Progress counts the image once. The copies are left out, although 4096 bytes go over the
        // line for position 0 and 6144 for the other two.
        EXPECT_EQ(rig.progress.texts[rig.progress.texts.size() - 2], "Downloading: 2048 Bytes Sent.");
        EXPECT_EQ(rig.progress.Text(), "Download complete. 2048 Bytes sent.");
    }
}

// A copy is a sector like any other: resent when silent, and a refusal or silence ends the job.
TEST(DownloadJob, ACopyTheCartridgeDoesNotTakeFailsTheDownload) {
    struct Case {
        const char* name;
        std::vector<std::string> fault;
        int position;
        std::vector<int> written;
    };
    // Each fault hits a copy, not the image itself. Sector 11 is the mirror of sector 3, and 2040
    // and 2041 lie in the top bank. A refusal shows the sector once, silence shows it five times,
    // and nothing follows either.
    const Case cases[] = {
        {"a refused mirror sector", {"--reject-at", "11"}, 0, Range(0, 11)},
        {"a silent top bank sector",
         {"--silent-at", "2041"},
         12,
         Join(Range(0, 15), {2040, 2041, 2041, 2041, 2041, 2041})},
        {"a refused top bank sector of 3E", {"--reject-at", "2040"}, 13, Join(Range(0, 15), {2040})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig(c.fault);
        rig.ChooseRom("small.bin", PatternImage(2048));
        rig.page.scheme = c.position;
        EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::TransmissionError);
        EXPECT_EQ(rig.cart.WrittenSectors(), c.written);
        EXPECT_EQ(rig.progress.Text(), "Download aborted. Transmission Error.");
        ExpectRecordTrue(rig.startDirectory.Path().string(), rig.cart);
    }
}

// The cartridge already holds the image everywhere, so the verify finds it right; the download was
// refused all the same and stays a failure.
TEST(DownloadJob, AFailedDownloadStaysFailedWhateverItsVerifyFinds) {
    const auto image = PatternImage(2048);
    // The image and its mirror are already in place, so sector 11 reads back correctly even though
    // the cartridge never answers a write to it.
    std::vector<std::uint8_t> flash(kLastImageSize, 0xFF);
    std::copy(image.begin(), image.end(), flash.begin());
    std::copy(image.begin(), image.end(), flash.begin() + 2048);
    JobRig rig({"--silent-at", "11"}, flash);
    rig.ChooseRom("small.bin", image);
    rig.options.autoVerify = true;
    rig.options.retryCount = 2;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::TransmissionError);
    // No retry: the verify found nothing wrong.
    EXPECT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 10), std::vector<int>(5, 11)));
    // The verify covers the mirror as well: 4096 bytes in 16 reads, twice the size of the file.
    EXPECT_EQ(ReadsOf(rig.cart), 16u);
    ASSERT_GE(rig.progress.texts.size(), 2u);
    EXPECT_EQ(rig.progress.texts[rig.progress.texts.size() - 2], "4096 Bytes read. Verify OK.");
    // The failure text comes back after the verify's good result, so the user is not left with
    // "Verify OK." after a failed download.
    EXPECT_EQ(rig.progress.Text(), "Download aborted. Transmission Error.");
    ExpectButtonsReset(rig);
}

// The first job sends 24 sectors: 8 of the image, 8 of its mirror and 8 in the top bank. Changing
// one byte of the image must then reach all three places, and nothing else but sector 0.
TEST(DownloadJob, AnIncrementalDownloadSkipsTheCopiesTheCartridgeHolds) {
    JobRig rig;
    const auto image = PatternImage(2048);
    rig.ChooseRom("small.bin", image);
    rig.page.scheme = 12;
    rig.options.incremental = true;
    rig.download.DownloadButtonClicked();
    ASSERT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 15), Range(2040, 2047)));
    auto changed = image;
    changed[2047] ^= 0xFF; // sector 7, its mirror 15 and the top bank's last sector
    rig.ChooseRom("small.bin", changed);
    rig.download.DownloadButtonClicked();
    EXPECT_EQ(rig.cart.WrittenSectors(), Join(Join(Range(0, 15), Range(2040, 2047)), {0, 7, 15, 2047}));
    EXPECT_EQ(rig.progress.note, "Sent 4 of 24 sectors; the others were already on the cartridge.");
}

// 2100 = 8 * 256 + 52, so sector 8 holds only 52 bytes of the image. The larger ROM sent first
// leaves other bytes behind them in the buffer, which would go out if the rest of the sector were
// not cleared.
TEST(DownloadJob, APartialLastSectorIsSentPaddedWithZerosAndVerifiesAgainstThem) {
    JobRig rig;
    rig.ChooseRom("big.bin", PatternImage(4096, 9)); // leaves its bytes in the image buffer
    rig.download.DownloadButtonClicked();
    const auto image = PatternImage(2100, 77);
    rig.ChooseRom("odd.bin", image);
    rig.options.autoVerify = true;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);

    EXPECT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 15), Range(0, 8)));
    EXPECT_EQ(FlashSector(rig, 8), SectorOf(image, 8)); // 52 bytes, then zeros
    EXPECT_EQ(SectorOf(rig.LastImage(), 8), SectorOf(image, 8));
    // Sector 9 lies past the shorter image, so the record still holds what the first download put
    // there.
    EXPECT_EQ(SectorOf(rig.LastImage(), 9), SectorOf(PatternImage(4096, 9), 9)); // beyond: unchanged
    EXPECT_NE(std::ranges::find(rig.progress.texts, "Download complete. 2100 Bytes sent."),
              rig.progress.texts.end());
    EXPECT_NE(std::ranges::find(rig.progress.texts, "Downloading: 2100 Bytes Sent."),
              rig.progress.texts.end());
    // The verify reads whole sectors, so it reports 9 * 256 = 2304 bytes where the download texts
    // give the file's 2100.
    EXPECT_EQ(rig.progress.Text(), "2304 Bytes read. Verify OK.");
}

// 1000 bytes take four sectors at the start of the flash, the last one partly filled. In the top
// bank the image is moved up to end with the flash, and the 2048 - 1000 = 1048 bytes before it are
// zeros.
TEST(DownloadJob, AnImageShorterThanTheTopBankEndsWhereTheBankEnds) {
    JobRig rig;
    const auto image = PatternImage(1000);
    rig.ChooseRom("tiny.bin", image);
    rig.page.scheme = 12;
    rig.download.DownloadButtonClicked();

    EXPECT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 3), Range(2040, 2047)));
    const auto flash = rig.cart.Flash();
    ASSERT_EQ(flash.size(), 524288u);
    EXPECT_TRUE(std::all_of(flash.end() - 2048, flash.end() - 1000, [](auto b) { return b == 0; }));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.end() - 1000));
    EXPECT_EQ(rig.progress.Text(), "Download complete. 1000 Bytes sent.");
}

// The cartridge would answer only a sixth sending, and the job gives up after five. Later sectors
// are not tried.
TEST(DownloadJob, ACartridgeThatNeverAnswersGetsSectorZeroFiveTimesAndNothingMore) {
    JobRig rig({"--answer-on-sending", "6"});
    WriteFile(rig.LastImagePath(), std::vector<std::uint8_t>(kLastImageSize, 0x55));
    rig.ChooseRom("game.bin", PatternImage(4096));
    rig.page.scheme = 2;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::TransmissionError);

    EXPECT_EQ(rig.cart.WrittenSectors(), (std::vector<int>{0, 0, 0, 0, 0}));
    // The bar and the count run to the end of the image even though only sector 0 was sent; the
    // final text is what tells of the failure.
    EXPECT_EQ(rig.progress.position, 4095);
    ASSERT_GE(rig.progress.texts.size(), 2u);
    EXPECT_EQ(rig.progress.texts[rig.progress.texts.size() - 2], "Downloading: 4096 Bytes Sent.");
    EXPECT_EQ(rig.progress.Text(), "Download aborted. Transmission Error.");
    const auto lastImage = rig.LastImage();
    ASSERT_EQ(lastImage.size(), 524288u);
    // A sector sent without an answer is recorded as zeros, neither as the image's bytes nor as
    // the old ones. Sector 1 was never sent and keeps its 0x55.
    EXPECT_EQ(SectorOf(lastImage, 0), std::vector<std::uint8_t>(256));
    EXPECT_EQ(SectorOf(lastImage, 1), std::vector<std::uint8_t>(256, 0x55));
    ExpectButtonsReset(rig);
    EXPECT_TRUE(rig.PortIsFree());
}

// Unlike a silent sector, a refused one is recorded with the bytes that were sent.
TEST(DownloadJob, ARejectedSectorStopsTheSendingButIsRecorded) {
    JobRig rig({"--reject-at", "3"});
    WriteFile(rig.LastImagePath(), std::vector<std::uint8_t>(kLastImageSize, 0x55));
    const auto image = PatternImage(4096);
    rig.ChooseRom("game.bin", image);
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::TransmissionError);

    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 3));
    const auto lastImage = rig.LastImage();
    ASSERT_EQ(lastImage.size(), 524288u);
    // The first 1024 bytes are sectors 0 to 3, so this includes the refused sector 3. Sector 4
    // never went out and keeps the old filling.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1024, lastImage.begin()));
    EXPECT_EQ(SectorOf(lastImage, 4), std::vector<std::uint8_t>(256, 0x55));
    EXPECT_EQ(rig.progress.Text(), "Download aborted. Transmission Error.");
    ExpectButtonsReset(rig);
}

// The count of sendings starts again with each sector. If it ran on across the job, the limit of
// five would be reached in the second sector.
TEST(DownloadJob, ACartridgeThatAnswersOnlyTheThirdSendingGetsEverything) {
    JobRig rig({"--answer-on-sending", "3"});
    const auto image = PatternImage(1024);
    rig.ChooseRom("game.bin", image);
    rig.download.DownloadButtonClicked();

    EXPECT_EQ(rig.cart.WrittenSectors(), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
    const auto flash = rig.cart.Flash();
    ASSERT_EQ(flash.size(), 524288u);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()));
    EXPECT_EQ(rig.progress.Text(), "Download complete. 1024 Bytes sent.");
}

TEST(DownloadJob, ACartridgeThatVanishesMidDownloadEndsInATransmissionError) {
    JobRig rig;
    const auto image = PatternImage(4096);
    rig.ChooseRom("game.bin", image);
    // The text for a sector appears before its frame leaves: 1536 bytes is the count up to and
    // including sector 5, so the cartridge vanishes with sectors 0 to 4 in its log.
    rig.AtPump(rig.WhenShown("Downloading: 1536 Bytes Sent."), [&] { rig.cart.Kill(); });
    rig.download.DownloadButtonClicked();

    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 4));
    EXPECT_EQ(rig.progress.Text(), "Download aborted. Transmission Error.");
    const auto lastImage = rig.LastImage();
    ASSERT_EQ(lastImage.size(), 524288u);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 1280, lastImage.begin()));
    // Sector 5 got no answer and there was no earlier LastImage.bin, so the record holds zeros for
    // it.
    EXPECT_EQ(SectorOf(lastImage, 5), std::vector<std::uint8_t>(256));
    ExpectButtonsReset(rig);
}

// The click comes from inside the message pump of the running job. The inner call only asks for
// the abort and returns; the outer call then ends the sending and reports Aborted.
TEST(DownloadJob, AClickOnAbortEndsTheJobAfterItsSector) {
    JobRig rig;
    const auto image = PatternImage(4096);
    rig.ChooseRom("game.bin", image);
    rig.options.autoVerify = true;
    rig.AtPump(rig.WhenShown("Downloading: 1024 Bytes Sent."), [&] {
        EXPECT_EQ(rig.page.downloadText, "Abort.");
        EXPECT_FALSE(rig.page.verifyEnabled);
        // Drops the calls made when the job started, so the comparison below sees only those of
        // the inner click.
        rig.page.calls.clear();
        EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::AbortRequested);
        EXPECT_EQ(rig.page.calls,
                  (std::vector<std::string>{"disable verify", "enable verify", "download text Download."}));
    });
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Aborted);

    EXPECT_EQ(rig.writeBack.writes, 2);                // the click goes through the whole handler
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 2)); // the click came before sector 3's frame
    EXPECT_EQ(rig.progress.Text(), "Download Aborted.");
    EXPECT_EQ(rig.progress.position, 0);
    EXPECT_EQ(ReadsOf(rig.cart), 0u); // no verify after an abort
    const auto lastImage = rig.LastImage();
    ASSERT_EQ(lastImage.size(), 524288u);
    // Three sectors went out, 3 * 256 = 768 bytes, and an aborted job still records them.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 768, lastImage.begin()));
    EXPECT_EQ(SectorOf(lastImage, 3), std::vector<std::uint8_t>(256));
    ExpectButtonsReset(rig);
    EXPECT_TRUE(rig.PortIsFree());
}

TEST(DownloadJob, ClosingTheWindowEndsTheJobAsAnAbort) {
    JobRig rig;
    rig.ChooseRom("game.bin", PatternImage(4096));
    // At this text sector 1 is about to go, so only sector 0 reaches the cartridge.
    rig.AtPump(rig.WhenShown("Downloading: 512 Bytes Sent."), [&] { rig.quitRequested = true; });
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Aborted);

    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 0));
    EXPECT_EQ(rig.progress.Text(), "Download Aborted.");
    // The record is written even while the window is closing.
    EXPECT_EQ(rig.LastImage().size(), kLastImageSize);
    EXPECT_TRUE(rig.PortIsFree());
}

TEST(DownloadJob, ImagesThatCannotGoAreRefusedBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        std::size_t size;
        int position;
        bool removeFile;
        std::string statusText; ///< empty: a message box instead
        std::string message;
        JobOutcome outcome;
        int writeBacks; ///< the record is not stored for a file the job cannot take
        bool folder = false;
    };
    // Two sizes sit just past a limit: 524289 is one byte more than the flash holds, and 4097 is
    // one byte too many for position 0, which takes up to 4096.
    const Case cases[] = {
        {"a folder", 0, 2, false, "File Not Found.", "", JobOutcome::FileNotFound, 0, true},
        {"a vanished file", 4096, 2, true, "File Not Found.", "", JobOutcome::FileNotFound, 0},
        {"an empty file", 0, 2, false, "",
         "The ROM file is empty: there is nothing on it to send or compare.", JobOutcome::Refused, 0},
        {"too large", 524289, 2, false, "", "ROM Image too large.", JobOutcome::Refused, 1},
        {"no scheme for 4097 bytes", 4097, 0, false, "",
         "Please choose a valid bankswitching scheme before downloading.", JobOutcome::Refused, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig;
        if (c.folder) {
            // Puts the folder's path straight into the page, because ChooseRom would create a
            // file.
            rig.page.values = {rig.startDirectory.Path().string(), "0 Bytes."};
        } else {
            // The file is written and chosen first and deleted afterwards, so the page still names
            // a path that no longer exists.
            const std::string path = rig.ChooseRom("game.bin", std::vector<std::uint8_t>(c.size, 1));
            if (c.removeFile)
                std::filesystem::remove(path);
        }
        rig.page.scheme = c.position;
        EXPECT_EQ(rig.download.DownloadButtonClicked(), c.outcome);

        EXPECT_EQ(rig.writeBack.writes, c.writeBacks);
        EXPECT_TRUE(rig.cart.WrittenSectors().empty());
        // A refused job must create neither the record nor LastImage.bin; otherwise a later
        // incremental download would start from files that no sending stands behind.
        EXPECT_FALSE(std::filesystem::exists(rig.startDirectory.File("LastImage.known")));
        EXPECT_FALSE(std::filesystem::exists(rig.LastImagePath()));
        EXPECT_EQ(rig.state.LastDownloadedPath, "");
        ExpectButtonsReset(rig);
        if (c.message.empty()) {
            EXPECT_TRUE(rig.messages.Shown().empty());
            EXPECT_EQ(rig.progress.Text(), c.statusText);
            EXPECT_EQ(rig.progress.position, 0);
        } else {
            ASSERT_EQ(rig.messages.Shown().size(), 1u);
            EXPECT_EQ(rig.messages.Shown()[0].caption, "Error.");
            EXPECT_EQ(rig.messages.Shown()[0].text, c.message);
            EXPECT_EQ(rig.messages.Shown()[0].icon, MessageIcon::None);
        }
    }
}

// 524288 bytes is the largest image accepted, one byte below the refused size. It fills all 2048
// sectors, so flash and record can be compared with it whole, without padding.
TEST(DownloadJob, AnImageOfExactlyTheCartridgesSizeIsSentWholeAndVerified) {
    JobRig rig;
    const auto image = PatternImage(kLastImageSize);
    rig.ChooseRom("full.bin", image);
    rig.page.scheme = 1; // "4K Multicart   (8K-512K)"
    rig.options.autoVerify = true;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);

    EXPECT_TRUE(rig.messages.Shown().empty());
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 2047));
    EXPECT_EQ(rig.cart.Flash(), image);
    EXPECT_EQ(rig.LastImage(), image);
    EXPECT_NE(std::ranges::find(rig.progress.texts, "Download complete. 524288 Bytes sent."),
              rig.progress.texts.end());
    EXPECT_EQ(rig.progress.Text(), "524288 Bytes read. Verify OK.");
}

// The position in the list is not the device code: position 1 carries 12 and position 2 carries 1.
// The table is written out here, not taken from the catalogue, so a moved entry or a changed code
// fails the test.
TEST(DownloadJob, EachSchemeTheUserPicksReachesTheCartridgeAsItsDeviceCode) {
    // The scheme list as the user reads it, and the byte every frame must carry for each entry.
    const std::vector<std::pair<std::string, int>> schemes = {
        {"4K (None)   (2K/4K)", 0},
        {"4K Multicart   (8K-512K)", 12},
        {"F8   (8K)", 1},
        {"F8 Superchip   (8K)", 8},
        {"F8 Multicart   (16K-512K)", 7},
        {"F6   (16K)", 2},
        {"F6 Superchip   (16K)", 9},
        {"F6 Multicart   (32K-512K)", 4},
        {"F4   (32K)", 3},
        {"F4 Superchip   (32K)", 10},
        {"F4 Multicart   (64K-512K)", 11},
        {"EF   (64K)", 13},
        {"3F (Tigervision)   (8K-512K)", 6},
        {"3E (3F with 32K RAM)   (8K-512K)", 15},
        {"FA (CBS)   (12K)", 5},
        {"CV (Commavid)   (2K)", 14},
        {"UA Limited   (8K)", 16},
        {"F0 (Megaboy)", 17},
        {"E0 (Parker Brothers)", 18},
        {"E7 (M-Network)", 19},
        {"FE (Robot Tank & Decathlon)", 20},
        {"AR (Arcadia Supercharger)", 21},
    };
    const std::vector<std::string> labels = SchemeCatalogue::Labels();
    // Must stop the test on a mismatch, because the loop indexes the labels by the positions of
    // this table.
    ASSERT_EQ(labels.size(), schemes.size());
    JobRig rig;
    rig.ChooseRom("one-sector.bin", PatternImage(256));
    for (std::size_t position = 0; position < schemes.size(); ++position) {
        const auto& [label, deviceCode] = schemes[position];
        SCOPED_TRACE(label);
        EXPECT_EQ(labels[position], label);
        rig.page.scheme = int(position);
        // The log keeps the frames of earlier schemes, so only those added after this point belong
        // to the current one.
        const std::size_t before = rig.cart.Frames().size();
        EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);
        const std::vector<LoggedFrame> frames = rig.cart.Frames();
        std::vector<int> codes;
        for (std::size_t i = before; i < frames.size(); ++i)
            if (frames[i].operation == "write")
                codes.push_back(frames[i].deviceCode);
        ASSERT_FALSE(codes.empty());
        // A scheme with a top bank copy sends more than one frame even for this one-sector image,
        // and each of them must carry the code.
        EXPECT_EQ(codes, std::vector<int>(codes.size(), deviceCode));
    }
}

TEST(DownloadJob, AnImageOfUpToFourKilobytesGoesWithDeviceCodeZero) {
    JobRig rig;
    rig.ChooseRom("game.bin", PatternImage(4096));
    rig.page.scheme = 0;
    rig.download.DownloadButtonClicked();
    const std::vector<LoggedFrame> frames = rig.cart.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().deviceCode, 0);
    EXPECT_EQ(rig.progress.Text(), "Download complete. 4096 Bytes sent.");
}

// The search for the cartridge fails before anything is sent, so LastImage.bin is not created and
// the buttons return to their normal state.
TEST(DownloadJob, WithoutACartridgeNothingIsOpenedOrWritten) {
    JobRig rig({"--silent"});
    rig.ChooseRom("game.bin", PatternImage(4096));
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::NoCartridge);

    EXPECT_EQ(rig.display.statusText, "Morravine Cartridge Not Found.");
    EXPECT_TRUE(rig.cart.WrittenSectors().empty());
    EXPECT_FALSE(std::filesystem::exists(rig.LastImagePath()));
    ExpectButtonsReset(rig);
}

TEST(DownloadJob, TheChooserOfAJobDownloadsItsChoiceEvenWithAutoDownload) {
    JobRig rig;
    const auto image = PatternImage(4096);
    // Runs while the outer job waits for its chooser. The download that auto download would start,
    // and a verify, must both be ignored there, or the file would be sent twice or the port used
    // by two jobs.
    rig.page.fileChooser = [&] {
        rig.ChooseRom("chosen.bin", image);
        EXPECT_EQ(rig.download.DownloadButtonClicked(),
                  JobOutcome::Ignored); // Auto download after file select
        EXPECT_EQ(rig.verify.RunVerify(), JobOutcome::Ignored);
    };
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);

    EXPECT_EQ(rig.page.chooserRuns, 1);
    // One write shows that the ignored inner click did not store the settings.
    EXPECT_EQ(rig.writeBack.writes, 1);
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 15));
    EXPECT_EQ(rig.progress.Text(), "Download complete. 4096 Bytes sent.");
    EXPECT_FALSE(rig.state.JobFileChooserOpen);

    // Cancelled: nothing more happens.
    rig.page.values = {};
    // With no file on the page and no chooser action, the chooser returns without a choice, as if
    // cancelled.
    rig.page.fileChooser = nullptr;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::NoFileChosen);
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 15));
    ExpectButtonsReset(rig);
}

// The job has to read the scheme after the chooser closes. Reading it at the click would miss the
// selection made for the new file.
TEST(DownloadJob, AFileChosenInTheJobsChooserGoesWithTheSchemeItsIdentificationSelected) {
    // Nothing selected when Download is clicked; choosing an 8 KiB ROM selects F8 (position 2).
    JobRig rig;
    const auto image = PatternImage(8192);
    rig.page.fileChooser = [&] {
        rig.ChooseRom("chosen.bin", image);
        rig.page.scheme = 2;
    };
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);

    EXPECT_TRUE(rig.messages.Shown().empty());
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 31));
    for (const LoggedFrame& frame : rig.cart.Frames())
        if (frame.operation == "write")
            EXPECT_EQ(frame.deviceCode, SchemeCatalogue::DeviceCodeFor(2));
}

// The first download leaves a record that vouches for sector 3, since the cartridge answered it as
// taken. The incremental download therefore skips it, and only the verify can bring the fault to
// light.
TEST(DownloadJob, AVerifyErrorRunsTheDownloadAgainUpToTheRetryCount) {
    // Sector 3 answers every write as taken but never takes its data: only a read-back shows it.
    JobRig rig({"--unprogrammable", "3"});
    const auto image = PatternImage(4096);
    rig.ChooseRom("game.bin", image);
    rig.download.DownloadButtonClicked();
    ASSERT_EQ(rig.cart.WrittenSectors(), Range(0, 15));
    rig.options.incremental = true;
    rig.options.autoVerify = true;
    rig.options.retryCount = 2;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::VerifyMismatch);

    // The first verify fails at sector 3 and switches incremental off; then every sector goes out.
    EXPECT_EQ(rig.cart.WrittenSectors(), Join(Range(0, 15), Join({0}, Join(Range(0, 15), Range(0, 15)))));
    EXPECT_EQ(rig.progress.Text(), "Verify Error at sector 3.");
    // Three errors for a retry count of 2: the first attempt and two repeats, each with its own
    // verify.
    EXPECT_EQ(std::ranges::count(rig.progress.texts, "Verify Error at sector 3."), 3);
    EXPECT_FALSE(rig.options.incremental);
    EXPECT_FALSE(rig.page.incrementalCheck);
    // One write for each click; the retries do not store the settings again.
    EXPECT_EQ(rig.writeBack.writes, 2);
    ExpectButtonsReset(rig);
    EXPECT_EQ(rig.page.verifyText, "Verify.");
}

TEST(DownloadJob, RetriesStopOnceTheVerifyMatches) {
    JobRig rig;
    const auto image = PatternImage(4096);
    std::vector<std::uint8_t> lastImage(kLastImageSize);
    std::copy(image.begin(), image.end(), lastImage.begin());
    // A record that vouches for the image, but the cartridge was erased since (another computer).
    WriteFile(rig.LastImagePath(), lastImage);
    KnownSectors known(rig.startDirectory.Path().string());
    for (std::size_t s = 0; s < KnownSectors::kSectors; ++s)
        known.Mark(s, true);
    // Without this record the first attempt would send all 16 sectors and match at once, and no
    // retry would be tested.
    ASSERT_NO_THROW(known.WriteFor(lastImage, LastJobMarker().Claim()));
    rig.ChooseRom("game.bin", image);
    rig.options.incremental = true;
    rig.options.autoVerify = true;
    rig.options.retryCount = 3;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);

    // The incremental attempt sends only sector 0 to the erased cartridge, the verify fails, and
    // the full download that follows matches. The two remaining retries are not used.
    EXPECT_EQ(rig.cart.WrittenSectors(), Join({0}, Range(0, 15)));
    EXPECT_EQ(rig.progress.Text(), "4096 Bytes read. Verify OK.");
    EXPECT_FALSE(rig.state.RetryRequested);
}

// The download holds the port, so the verify started from its message pump finds no cartridge. It
// must give up without disturbing the page or the sending.
TEST(DownloadJob, AVerifyStartedDuringADownloadFindsThePortBusyAndTheDownloadGoesOn) {
    JobRig rig;
    rig.ChooseRom("game.bin", PatternImage(4096));
    rig.AtPump(rig.WhenShown("Downloading: 1024 Bytes Sent."), [&] {
        rig.verify.RunVerify(); // menu command 140
        EXPECT_EQ(rig.page.verifyText, "Verify.");
        // The button has to stay enabled, because during the download it is the way to abort.
        EXPECT_TRUE(rig.page.downloadEnabled);
    });
    rig.download.DownloadButtonClicked();

    // Searches all recorded calls, because the display may have been updated again after the
    // verify gave up.
    EXPECT_NE(std::ranges::find(rig.display.calls, "status Morravine Cartridge Not Found."),
              rig.display.calls.end());
    EXPECT_EQ(ReadsOf(rig.cart), 0u);
    EXPECT_EQ(rig.cart.WrittenSectors(), Range(0, 15));
    EXPECT_EQ(rig.progress.Text(), "Download complete. 4096 Bytes sent.");
}

} // namespace
