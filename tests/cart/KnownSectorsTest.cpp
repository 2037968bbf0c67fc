// What LastImage.bin and its record of known sectors claim, checked against the simulated
// cartridge's flash after every job of a chain: a sector the record calls known must hold exactly
// what LastImage.bin says.
#include "cart/KnownSectors.h"
#include "cart/LastJobMarker.h"
#include "support/JobRig.h"
#include "support/LastImageRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <numeric>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Each test builds a JobRig, runs downloads and verifies against its simulated cartridge, and
// compares the final text, the list of sectors written and the messages shown with fixed
// expectations. LastImage.bin, LastImage.known and the flash carry over from one job to the next
// within a rig, so the order of jobs in a test is part of what it checks. A record may claim too
// little without failing ExpectRecordTrue, which is why the tests also check which sectors went or
// how many. The later tests add a second working folder, or make a file impossible to write, to
// see when a record stops counting.
constexpr std::size_t kFlashSize = 524288;

enum class Job { Download, Incremental, Verify };

// One job of a chain. The sectors in mustSend are looked up in what this step wrote; further
// sectors may go too without failing.
struct Step {
    Job job;
    std::vector<std::uint8_t> image;
    int scheme = 0;
    std::string finalText;
    std::vector<int> mustSend{}; ///< sectors this step must send (among others)
};

// A chain run on one rig. The cartridge strings are handed to the rig once, so a fault such as
// "--reject-at", "3" is still there for the second step.
struct Case {
    const char* name;
    std::vector<std::string> cartridge;
    bool prefilled; ///< the flash starts with a pattern, neither erased nor zero
    std::vector<Step> steps;
};

// Both ends are included: Range(8, 15) gives the eight sectors 8 to 15. Needs last >= first - 1,
// since a smaller value would turn negative and become a huge size.
std::vector<int> Range(int first, int last) {
    std::vector<int> sectors(std::size_t(last - first + 1));
    std::iota(sectors.begin(), sectors.end(), first);
    return sectors;
}

// Works on its own copy of the image. The sector must lie wholly inside it: sector 16 covers bytes
// 4096 to 4351, so an image of 4096 bytes would be too short.
std::vector<std::uint8_t> WithZeroSector(std::vector<std::uint8_t> image, std::size_t sector) {
    std::fill_n(image.begin() + std::ptrdiff_t(sector * 256), 256, std::uint8_t(0));
    return image;
}

// Takes the size of the image, not the bytes that really went: an incremental job that sends one
// sector still reports the full size.
std::string Complete(std::size_t size) {
    return "Download complete. " + std::to_string(size) + " Bytes sent.";
}

// A verify reads whole sectors, so the size is rounded up to a multiple of 256: 300 would give 555
// / 256 = 2 sectors, 512 bytes. The sizes used here are multiples already and stay as they are.
std::string VerifyOk(std::size_t size) {
    return std::to_string((size + 255) / 256 * 256) + " Bytes read. Verify OK.";
}

// Checks the rig's own folder and passes on the number of sectors its record calls known, for
// tests that expect an exact count.
std::size_t ExpectRecordTrue(const JobRig& rig) {
    return ExpectRecordTrue(rig.startDirectory.Path().string(), rig.cart);
}

TEST(KnownSectors, AChainOfJobsNeverLeavesARecordThatClaimsWhatTheCartridgeDoesNotHold) {
    // At 256 bytes a sector, 4 KiB fills sectors 0 to 15, 2 KiB fills 0 to 7 with its copy in 8 to
    // 15, and 8 KiB fills 0 to 31.
    const auto game4k = PatternImage(4096, 3);
    const auto game2k = PatternImage(2048, 90);
    const auto multicart = PatternImage(524288, 5);
    const auto game3f = PatternImage(8192, 41);
    // Sector 16 is the first one past a 4 KiB game. After such a game on a prefilled flash it
    // still holds the old pattern, so leaving out the zeros would leave wrong bytes on the
    // cartridge.
    const auto withZeros = WithZeroSector(PatternImage(8192, 17), 16);
    const auto zeroFive = WithZeroSector(PatternImage(4096, 29), 5);
    const int mc = 1;           // "4K Multicart   (8K-512K)"
    const int tigervision = 12; // "3F (Tigervision)   (8K-512K)", device code 6: the top bank too
    // Each mustSend names sectors that an earlier step overwrote, never reached or failed to get
    // accepted. The 3F game also changes the top 2 KiB, from byte 522240 = 2040 * 256, hence 2040
    // to 2047 in the multicart case. In the last case, if the late answer to 27 were taken for
    // 28's, the answers would shift by one and the refusal of 29 could be missed, leaving 29
    // recorded as known. The fault cases abort in both steps because the fault stays.
    const Case cases[] = {
        {"4 KiB, 2 KiB, then the 4 KiB game incrementally: the 2 KiB copy in 8-15 is resent",
         {},
         false,
         {{Job::Download, game4k, 0, Complete(4096)},
          {Job::Download, game2k, 0, Complete(2048)},
          {Job::Incremental, game4k, 0, Complete(4096), Range(8, 15)},
          {Job::Verify, game4k, 0, VerifyOk(4096)}}},
        {"512 KiB multicart, 8 KiB 3F, then the multicart incrementally: the top bank is resent",
         {},
         false,
         {{Job::Download, multicart, mc, Complete(524288)},
          {Job::Download, game3f, tigervision, Complete(8192)},
          {Job::Incremental, multicart, mc, Complete(524288), Range(2040, 2047)},
          {Job::Verify, multicart, mc, VerifyOk(524288)}}},
        {"a first job without LastImage.bin, then an all-zero sector over an older game",
         {},
         true,
         {{Job::Incremental, game4k, 0, Complete(4096)},
          {Job::Incremental, withZeros, 2, Complete(8192), {16}},
          {Job::Verify, withZeros, 2, VerifyOk(8192)}}},
        {"0x7C at sector 3, then incrementally",
         {"--reject-at", "3"},
         true,
         {{Job::Download, game4k, 0, "Download aborted. Transmission Error."},
          {Job::Incremental, game4k, 0, "Download aborted. Transmission Error.", {3}}}},
        {"0x7C to a sector of the 2 KiB copy: no \"Download complete.\", and it goes again",
         {"--reject-at", "9"},
         true,
         {{Job::Download, game2k, 0, "Download aborted. Transmission Error."},
          {Job::Incremental, game2k, 0, "Download aborted. Transmission Error.", {9}}}},
        {"an unanswered all-zero sector, then incrementally",
         {"--silent-at", "5"},
         true,
         {{Job::Download, zeroFive, 0, "Download aborted. Transmission Error."},
          {Job::Incremental, zeroFive, 0, "Download aborted. Transmission Error.", {5}}}},
        {"a late answer to sector 27 is not taken for the answers to 28 and 29",
         {"--late-once", "27=1000", "--reject-at", "29"},
         true,
         {{Job::Download, game3f, 2, "Download aborted. Transmission Error."},
          {Job::Incremental, game3f, 2, "Download aborted. Transmission Error.", {29}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each case, so no record or flash content leaks from one chain into the
        // next. The prefilled pattern makes a sector that was claimed but never written show up as
        // a mismatch.
        JobRig rig(c.cartridge, c.prefilled ? PatternImage(kFlashSize, 200) : std::vector<std::uint8_t>{});
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            // The file name changes with each step even when the image returns: game4k is rom0.bin
            // first and rom2.bin later, so a skipped sector cannot be owed to an equal name.
            rig.ChooseRom("rom" + std::to_string(i) + ".bin", step.image);
            rig.page.scheme = step.scheme;
            // Set on every step, because the rig keeps its options and a full download after an
            // incremental one would otherwise stay incremental.
            rig.options.incremental = step.job == Job::Incremental;
            // WrittenSectors grows over the whole life of the rig. The count taken before the job
            // marks where this step's frames begin.
            const std::size_t framesBefore = rig.cart.WrittenSectors().size();
            if (step.job == Job::Verify)
                rig.verify.RunVerify();
            else
                rig.download.DownloadButtonClicked();
            EXPECT_EQ(rig.progress.Text(), step.finalText);
            const auto written = rig.cart.WrittenSectors();
            // Both iterators come from the one local copy, so they belong to the same vector.
            const std::vector<int> sent(written.begin() + std::ptrdiff_t(framesBefore), written.end());
            for (const int sector : step.mustSend)
                EXPECT_NE(std::ranges::find(sent, sector), sent.end()) << "sector " << sector << " not sent";
            // Runs after aborted jobs as well, when part of the image has gone and the record is
            // most likely to claim too much. The count is not compared here, as it differs from
            // step to step.
            ExpectRecordTrue(rig);
        }
    }
}

// A verify can fill the record without a download before it, since matching sectors are proof of
// what the cartridge holds.
TEST(KnownSectors, AVerifyMarksWhatItReadAndAnUnchangedImageThenGoesAsSectorZeroOnly) {
    const auto image = PatternImage(8192, 12);
    // The cartridge already holds the image, but nothing here knows it.
    std::vector<std::uint8_t> flash = PatternImage(kFlashSize, 200);
    // Replaces the first 8192 bytes; the rest of the flash keeps its pattern, so a claim beyond
    // the image would be caught.
    std::ranges::copy(image, flash.begin());
    JobRig rig({}, flash);
    rig.ChooseRom("game.bin", image);
    rig.verify.RunVerify();
    EXPECT_EQ(rig.progress.Text(), VerifyOk(8192));
    // 8192 / 256 = 32, the sectors of the image and none beyond them.
    EXPECT_EQ(ExpectRecordTrue(rig), 32u);

    rig.options.incremental = true;
    rig.page.scheme = 2;
    rig.download.DownloadButtonClicked();
    // The list covers the rig's whole life, so this also shows that the verify wrote nothing.
    // Sectors 1 to 31 are known and unchanged and are skipped; sector 0 goes even though it is
    // known.
    EXPECT_EQ(rig.cart.WrittenSectors(), (std::vector<int>{0}));
    EXPECT_EQ(rig.progress.Text(), Complete(8192));
}

// A 4 KiB game downloaded, its 16 sectors recorded.
void DownloadAGame(JobRig& rig) {
    rig.ChooseRom("game.bin", PatternImage(4096));
    rig.download.DownloadButtonClicked();
    // ASSERT needs a function that returns void. A failure leaves this helper, not the test that
    // called it.
    ASSERT_EQ(ExpectRecordTrue(rig), 16u);
}

TEST(KnownSectors, ARecordThatCannotBeWrittenIsReportedAndEverySectorIsSent) {
    JobRig rig;
    DownloadAGame(rig);

    // Where the record goes stands a folder with a file in it: it cannot be written, and the old
    // record, which vouches for the sectors about to change, must not survive.
    const auto block = [&](const char* name) {
        // The file has to go first, as a folder cannot be created under a name that a file holds.
        std::filesystem::remove(rig.startDirectory.File(name));
        std::filesystem::create_directory(rig.startDirectory.File(name));
        // An empty folder could simply be removed by the job; the file inside makes a plain remove
        // fail.
        WriteFile(rig.startDirectory.File(name) + "/in the way", std::string_view("x"));
    };
    block("LastImage.known");
    rig.options.incremental = true;
    rig.download.DownloadButtonClicked();
    // 16 from the first download and 16 now. Had the old record still counted, the unchanged game
    // would have added sector 0 alone, giving 17.
    EXPECT_EQ(rig.cart.WrittenSectors().size(), 32u);
    EXPECT_EQ(rig.progress.Text(), Complete(4096));
    // ASSERT, because the next lines index the first message and must not run on an empty list.
    ASSERT_EQ(rig.messages.Shown().size(), 1u);
    EXPECT_EQ(rig.messages.Shown()[0].caption, "Warning");
    // rfind with position 0 can match at the very start only, so this is a prefix test. The
    // system's reason after the colon is left open.
    EXPECT_EQ(rig.messages.Shown()[0].text.rfind(
                  "LastImage.known cannot be written in " + rig.startDirectory.Path().string() + ": ", 0),
              0u);
    EXPECT_NE(rig.messages.Shown()[0].text.find("Every sector is sent."), std::string::npos);
    EXPECT_EQ(ExpectRecordTrue(rig), 0u);

    // LastImage.bin that cannot be replaced: said so, and the next incremental download sends all.
    std::filesystem::remove_all(rig.startDirectory.File("LastImage.known"));
    block("LastImage.bin");
    rig.download.DownloadButtonClicked();
    ASSERT_EQ(rig.messages.Shown().size(), 2u);
    EXPECT_EQ(rig.messages.Shown()[1].text.rfind("LastImage.bin cannot be written in ", 0), 0u);
    EXPECT_NE(rig.messages.Shown()[1].text.find("The next incremental download sends every sector."),
              std::string::npos);
    ExpectRecordTrue(rig);
    // With the folder gone there is no LastImage.bin at all, so the incremental download has
    // nothing to compare with and sends everything again.
    std::filesystem::remove_all(rig.startDirectory.File("LastImage.bin"));
    rig.download.DownloadButtonClicked();
    EXPECT_EQ(rig.cart.WrittenSectors().size(), 64u);
    // Still the two earlier messages: the last download had nothing to report.
    EXPECT_EQ(rig.messages.Shown().size(), 2u);
}

// The one cartridge is written from two working folders (the window's and the CLI's, or two run
// folders), each with its own LastImage.bin and record: a job in one folder must leave no record in
// the other that vouches for what it changed.
TEST(KnownSectors, AJobRunInAnotherFolderLeavesNoRecordThatVouchesForWhatItChanged) {
    enum Folder { A, B };
    struct FolderStep {
        Folder folder;
        Job job;
        std::vector<std::uint8_t> image;
        std::string finalText;
        std::size_t frames;              ///< write frames the step sends
        std::string abortWhenShown = {}; ///< the Abort button is clicked when the strip shows this
    };
    struct FolderCase {
        const char* name;
        std::vector<FolderStep> steps;
    };
    // 32 sectors against 16. After B writes the small image, sectors 16 to 31 still hold the big
    // one, yet A must send 32 and not 16: its record is dropped as a whole, not sector by sector.
    const auto big = PatternImage(8192, 3);
    const auto other = PatternImage(4096, 77);
    // The frames tell whether a record was trusted: 1 means sector 0 alone, 32 or 16 the full
    // image. In the aborted case the strip shows 1792 bytes, seven sectors, when six frames have
    // been counted, and those six are enough to void A's record.
    const FolderCase cases[] = {
        {"a download in B between a verified download in A and an incremental one there",
         {{A, Job::Download, big, Complete(8192), 32},
          {A, Job::Verify, big, VerifyOk(8192), 0},
          {B, Job::Download, other, Complete(4096), 16},
          {A, Job::Incremental, big, Complete(8192), 32},
          {A, Job::Verify, big, VerifyOk(8192), 0}}},
        {"a download in B aborted part way",
         {{A, Job::Download, big, Complete(8192), 32},
          {B, Job::Download, other, "Download Aborted.", 6, "Downloading: 1792 Bytes Sent."},
          {A, Job::Incremental, big, Complete(8192), 32},
          {A, Job::Verify, big, VerifyOk(8192), 0}}},
        {"a verify in B: B's record now speaks for the cartridge, A's for nothing",
         {{A, Job::Download, big, Complete(8192), 32},
          {B, Job::Verify, big, VerifyOk(8192), 0},
          {B, Job::Incremental, big, Complete(8192), 1},
          {A, Job::Incremental, big, Complete(8192), 32}}},
        {"jobs in one folder keep trusting its record after the other folder's job",
         {{A, Job::Download, big, Complete(8192), 32},
          {B, Job::Download, other, Complete(4096), 16},
          {B, Job::Incremental, other, Complete(4096), 1},
          {B, Job::Verify, other, VerifyOk(4096), 0}}},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.name);
        JobRig rig({}, PatternImage(kFlashSize, 200));
        // Declared before the two jobs that work in it, so it is destroyed after them.
        TempDir otherFolder;
        VerifyJob verifyInB(rig.ContextIn(otherFolder.Path().string()));
        DownloadJob downloadInB(rig.ContextIn(otherFolder.Path().string()), rig.writeBack, verifyInB);
        const std::string folders[] = {rig.startDirectory.Path().string(), otherFolder.Path().string()};
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const FolderStep& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i + 1));
            rig.ChooseRom("rom" + std::to_string(i) + ".bin", step.image);
            // The 8 KiB image uses scheme 2 and the 4 KiB one scheme 0, chosen afresh for each
            // step because both folders share the page.
            rig.page.scheme = step.image.size() > 4096 ? 2 : 0;
            rig.options.incremental = step.job == Job::Incremental;
            // Must be set up before the job starts, since the click below returns when the job is
            // over. Calling RunDownload on the job that is already running acts as the abort, so
            // it has to be the same object as the one started.
            if (!step.abortWhenShown.empty())
                rig.AtPump(rig.WhenShown(step.abortWhenShown), [&] {
                    (step.folder == A ? rig.download : downloadInB).RunDownload(); // the Abort button
                });
            const std::size_t framesBefore = rig.cart.WrittenSectors().size();
            if (step.job == Job::Verify)
                (step.folder == A ? rig.verify : verifyInB).RunVerify();
            else
                (step.folder == A ? rig.download : downloadInB).DownloadButtonClicked();
            EXPECT_EQ(rig.progress.Text(), step.finalText);
            EXPECT_EQ(rig.cart.WrittenSectors().size() - framesBefore, step.frames);
            // Both folders are checked after every step, not just the one that worked: the idle
            // folder's record is the one that goes stale.
            for (const std::string& folder : folders)
                ExpectRecordTrue(folder, rig.cart);
        }
        EXPECT_TRUE(rig.messages.Shown().empty());
    }
}

// Here the old marker is gone and cannot be written anew. As it names no job any more, no record
// can pass for current, so the download may go on with every sector.
TEST(KnownSectors, AMarkerThatCannotBeReplacedIsReportedAndEverySectorIsSent) {
    JobRig rig;
    DownloadAGame(rig);

    // Where the marker goes stands a folder with a file in it: the old marker, which names the job
    // whose record vouches for the sectors about to change, must not survive.
    const LastJobMarker marker;
    // Built from the marker's own folder, so the obstacle stands where the jobs write.
    const std::string inTheWay = (std::filesystem::path(marker.Folder()) / "LastJob.id").string();
    std::filesystem::remove(inTheWay);
    std::filesystem::create_directory(inTheWay);
    WriteFile(inTheWay + "/in the way", std::string_view("x"));
    rig.options.incremental = true;
    EXPECT_EQ(rig.download.DownloadButtonClicked(), JobOutcome::Completed);
    // 16 + 16: incremental was asked for, but nothing counts as known.
    EXPECT_EQ(rig.cart.WrittenSectors().size(), 32u);
    EXPECT_EQ(rig.progress.Text(), Complete(4096));
    ASSERT_EQ(rig.messages.Shown().size(), 1u);
    EXPECT_EQ(rig.messages.Shown()[0].caption, "Warning");
    EXPECT_EQ(
        rig.messages.Shown()[0].text.rfind("LastJob.id cannot be written in " + marker.Folder() + ": ", 0),
        0u);
    EXPECT_NE(rig.messages.Shown()[0].text.find("Every sector is sent."), std::string::npos);
    // A folder in the marker's place reads as no job, not as an error.
    EXPECT_EQ(marker.Read(), "");
    EXPECT_EQ(ExpectRecordTrue(rig), 0u);

    // Once it can be written again, the record is rebuilt from what the cartridge takes.
    std::filesystem::remove_all(inTheWay);
    rig.download.DownloadButtonClicked();
    // 32 + 16: the marker works again, but no record survived, so this run is still a full one.
    // The next can rely on it and adds one.
    EXPECT_EQ(rig.cart.WrittenSectors().size(), 48u);
    EXPECT_EQ(ExpectRecordTrue(rig), 16u);
    rig.download.DownloadButtonClicked();
    EXPECT_EQ(rig.cart.WrittenSectors().size(), 49u); // sector 0 only
    EXPECT_EQ(rig.messages.Shown().size(), 1u);
}

// Makes a file impossible to change, remove or replace, even for root, while it lives.
class ImmutableFile {
public:
    // Reading rights are enough to change the flags, and the descriptor is kept because an
    // immutable file could not be opened for writing later.
    explicit ImmutableFile(const std::string& path) : m_fd(open(path.c_str(), O_RDONLY)) {
        int flags = 0;
        // Reads the flags, adds the one bit and writes them back, stopping at the first failure. A
        // missing file, a file system without such flags or a user without the privilege leaves
        // m_immutable false.
        m_immutable = m_fd >= 0 && ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= FS_IMMUTABLE_FL, ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0);
    }
    // Clears the bit if this object set it; otherwise the file would outlive the test and block
    // its folder from being deleted. The flags are read again so the others stay as they are.
    ~ImmutableFile() {
        int flags = 0;
        if (m_immutable && ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            close(m_fd);
    }
    // A copy would close the same descriptor twice.
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;
    bool Immutable() const { return m_immutable; }

private:
    int m_fd;
    bool m_immutable = false;
};

// Unlike a marker that is gone, this one stays readable and keeps naming the first folder's job,
// so sending every sector would not help.
TEST(KnownSectors, AMarkerThatCannotBeChangedAtAllStopsTheDownloadBeforeAnyFrame) {
    JobRig rig;
    DownloadAGame(rig);
    TempDir otherFolder;
    const LastJobMarker marker;
    // The download above has already created the file, which must exist to be opened. Declared
    // after the rig, so the flag is cleared before the rig is destroyed.
    const ImmutableFile stuck((std::filesystem::path(marker.Folder()) / LastJobMarker::kFileName).string());
    if (!stuck.Immutable())
        GTEST_SKIP() << "this file system or user cannot make a file immutable";

    // The marker still names the job whose record vouches for these 16 sectors; any frame sent from
    // another folder would make that record lie.
    VerifyJob verifyInB(rig.ContextIn(otherFolder.Path().string()));
    DownloadJob downloadInB(rig.ContextIn(otherFolder.Path().string()), rig.writeBack, verifyInB);
    rig.ChooseRom("other.bin", PatternImage(4096, 50));
    EXPECT_EQ(downloadInB.DownloadButtonClicked(), JobOutcome::Refused);
    // The 16 frames of the first game and none from the second folder.
    EXPECT_EQ(rig.cart.WrittenSectors().size(), 16u);
    ASSERT_EQ(rig.messages.Shown().size(), 1u);
    EXPECT_EQ(rig.messages.Shown()[0].caption, "Error.");
    EXPECT_EQ(
        rig.messages.Shown()[0].text.rfind("LastJob.id cannot be written in " + marker.Folder() + ": ", 0),
        0u);
    EXPECT_NE(rig.messages.Shown()[0].text.find("Nothing is sent"), std::string::npos);
    EXPECT_EQ(rig.page.downloadText, "Download.");
    // Nothing was sent, so the first folder's record still holds for all its sectors.
    EXPECT_EQ(ExpectRecordTrue(rig), 16u);
}

} // namespace
