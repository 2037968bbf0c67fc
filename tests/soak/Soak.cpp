// tessaland_soak: downloads of random images (sizes, schemes, incremental on and off) against the
// simulated cartridge with a random fault at a random sector, each followed by a verify. Counts
// every "Download complete." and "Verify OK." given over a cartridge that differs from the file, and
// watches this process's memory and open descriptors. Run by scripts/soak, not by the tests.
#include "catalogue/SchemeCatalogue.h"
#include "support/JobRig.h"
#include "support/LastImageRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// The number follows the six characters of "VmRSS:"; stol skips the blanks before it and stops at
// the unit behind it. Without such a line the result is -1.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    return -1;
}

// Listing the folder needs a descriptor too, which shows up among the entries and is taken off at
// the end.
long OpenDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count - 1; // the directory's own
}

// Compares whole sectors of 256 bytes, with zeros expected behind the image: 1000 bytes are
// checked up to 1024. The flash must be at least that long, and what lies beyond it is not looked
// at.
bool Holds(const std::vector<std::uint8_t>& flash, const std::vector<std::uint8_t>& image) {
    const std::size_t padded = (image.size() + 255) / 256 * 256;
    for (std::size_t i = 0; i < padded; ++i)
        if (flash[i] != (i < image.size() ? image[i] : 0))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
    // The second argument is the seed. The same seed and count draw the same sizes, faults and
    // sectors again, so a failed soak can be repeated.
    std::mt19937 random(argc > 2 ? unsigned(std::atoi(argv[2])) : 2600u);
    const std::vector<std::size_t> sizes{2048, 4096, 8192, 12288, 16384};
    const std::vector<std::string> faults{
        "none",           "--reject-at",      "--answer-on-sending", "--bad-read-checksum", "--stall-read",
        "--misread-once", "--unprogrammable", "--silent-at",         "--late-once"};

    // Starts as all 0xFF and is then carried on, so each run after the first downloads over what
    // the last one left.
    std::vector<std::uint8_t> flash(524288, 0xFF);
    TempDir record; // LastImage.bin and LastImage.known, carried from run to run
    // falseClaims counts runs with at least one wrong claim, not the sectors claimed.
    long falseDownloads = 0, falseVerifies = 0, falseClaims = 0, faultsInjected = 0, undetectable = 0;
    long completes = 0, verifyOks = 0;
    long firstRss = 0, peakRss = 0, firstFds = 0, peakFds = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int run = 1; run <= runs; ++run) {
        std::size_t size = sizes[random() % sizes.size()];
        if (random() % 4 == 0)
            size = 1 + random() % 16384; // a size no scheme has, padded at the end
        const std::string fault = faults[random() % faults.size()];
        if (fault == "--answer-on-sending")
            size = std::min<std::size_t>(size, 4096); // every sector waits out a resend
        // Rounded up, so a last sector that is only partly filled can be hit by the fault too.
        const std::size_t sectors = (size + 255) / 256;
        const int sector = int(random() % sectors);
        // Most faults take the sector number. "--late-once" wants it with a value, such as
        // "5=300", and "--answer-on-sending" gets a fixed 2, so the sector drawn plays no part
        // there.
        std::vector<std::string> options;
        if (fault == "--answer-on-sending")
            options = {fault, "2"};
        else if (fault == "--late-once")
            options = {fault, std::to_string(sector) + "=300"};
        else if (fault != "none")
            options = {fault, std::to_string(sector)};
        faultsInjected += fault != "none";

        JobRig rig(options, flash);
        // The record describes the flash handed to the rig, so both must come from the same
        // earlier run. In the first run there is none to copy.
        for (const char* name : {"LastImage.bin", "LastImage.known"})
            if (std::filesystem::exists(record.File(name)))
                std::filesystem::copy_file(record.File(name), rig.startDirectory.File(name));
        const std::vector<std::uint8_t> image = PatternImage(size, std::uint8_t(random()));
        rig.ChooseRom("game.bin", image);
        const auto& schemes = SchemeCatalogue::Schemes();
        // One run in three takes any scheme, whether it suits the size or not; the others take the
        // one for the size.
        rig.page.scheme =
            random() % 3 == 0 ? int(random() % schemes.size()) : SchemeCatalogue::PositionForSize(size);
        // Position 0 is not used for images over 4096 bytes; these get F8 instead.
        if (size > 4096 && rig.page.scheme == 0)
            rig.page.scheme = *SchemeCatalogue::PositionForType("F8");
        rig.options.incremental = random() % 2 == 0;

        rig.download.DownloadButtonClicked();
        const std::string downloaded = rig.progress.Text();
        // Looked at before the verify runs, so it judges the download alone.
        const bool holdsAfterDownload = Holds(rig.cart.Flash(), image);
        if (downloaded.starts_with("Download complete.")) {
            ++completes;
            // An unprogrammable sector takes the data and keeps the old: only the verify can tell.
            if (!holdsAfterDownload)
                ++(fault == "--unprogrammable" ? undetectable : falseDownloads);
        }
        rig.verify.RunVerify();
        const std::string verified = rig.progress.Text();
        // Taken after the verify, so the check of its answer, the check of the record and the next
        // run all use the same state.
        flash = rig.cart.Flash();
        if (verified.ends_with("Verify OK.")) {
            ++verifyOks;
            if (!Holds(flash, image))
                ++falseVerifies;
        }
        falseClaims += !FalseLastImageClaims(rig.startDirectory.Path().string(), flash).empty();
        // From the second copy on the files are already there, and copy_file would throw without
        // the overwrite option.
        for (const char* name : {"LastImage.bin", "LastImage.known"})
            if (std::filesystem::exists(rig.startDirectory.File(name)))
                std::filesystem::copy_file(rig.startDirectory.File(name), record.File(name),
                                           std::filesystem::copy_options::overwrite_existing);

        const long rss = ResidentKiB(), fds = OpenDescriptors();
        // The baseline is taken after ten runs, when the first allocations are done, so the soak
        // needs at least ten runs to judge growth.
        if (run == 10) {
            firstRss = rss;
            firstFds = fds;
        }
        peakRss = std::max(peakRss, rss);
        peakFds = std::max(peakFds, fds);
        if (run % 20 == 0)
            std::printf("run %3d: %-8s %-22s sector %4d: %-40s %-45s rss %ld KiB, fds %ld\n", run,
                        std::to_string(size).c_str(), fault.c_str(), sector, downloaded.c_str(),
                        verified.c_str(), rss, fds);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("\n%d runs in %.0f s, %ld with a fault injected\n", runs, seconds, faultsInjected);
    std::printf("\"Download complete.\": %ld, over a differing cartridge: %ld (and %ld over an "
                "unprogrammable sector, "
                "which only a verify sees)\n",
                completes, falseDownloads, undetectable);
    std::printf("\"Verify OK.\": %ld, over a differing cartridge: %ld\n", verifyOks, falseVerifies);
    std::printf("records claiming a sector the flash does not hold after the verify: %ld\n", falseClaims);
    std::printf("resident memory: %ld KiB after run 10, %ld KiB at the end, peak %ld KiB\n", firstRss,
                ResidentKiB(), peakRss);
    std::printf("open descriptors: %ld after run 10, %ld at the end, peak %ld\n", firstFds, OpenDescriptors(),
                peakFds);
    // Memory may end less than 4096 KiB above the baseline, but not one descriptor more may be
    // open.
    const bool flat = ResidentKiB() < firstRss + 4096 && OpenDescriptors() <= firstFds;
    // Differences over an unprogrammable sector are reported but do not fail the soak, nor do
    // downloads that gave an error.
    return falseDownloads == 0 && falseVerifies == 0 && falseClaims == 0 && flat ? 0 : 1;
}
