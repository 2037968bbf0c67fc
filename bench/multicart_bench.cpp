// Times the build of a full 4K multicart from files on disk: 127 ROM files of 4096 bytes admitted as
// a drop admits them (size, fingerprint, database look-up), then the image built, written,
// fingerprinted, registered and identified. Prints the best and the median of the runs and the
// process's peak memory.
// usage: multicart_bench [RUNS]
#include "catalogue/IdentifyRom.h"
#include "catalogue/RomChoiceView.h"
#include "database/RomDatabase.h"
#include "database/RomInfoView.h"
#include "multicart/AddRomFiles.h"
#include "multicart/BuildMulticartImage.h"
#include "multicart/MulticartSelection.h"
#include "ports/MessageBoxes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <vector>

namespace {

// Writes 127 distinct ROM files and an empty database into a work folder, then repeats the whole
// path from dropped files to finished image and sorts the times. One Quiet object plays the
// message boxes, the ROM choice and the ROM details for the identification, so the build runs
// without a window. The selection is new in every run, but the database, the Quiet object and the
// image file carry over from one run to the next.
class Quiet : public MessageBoxes, public RomChoiceView, public RomInfoView {
public:
    // Every question gets Yes, so nothing waits for a user. Messages with the caption ":-)" are
    // dropped and the others go to stderr.
    MessageAnswer Show(const UserMessage& message) override {
        if (message.caption != ":-)")
            std::fprintf(stderr, "multicart_bench: %s\n", message.text.c_str());
        return MessageAnswer::Yes;
    }
    void SetRomPath(const std::string&) override {}
    void SetRomSizeText(const std::string&) override {}
    // The position is kept so that SelectedScheme can give it back; it is -1 until one has been
    // selected.
    void SelectScheme(int position) override { scheme = position; }
    int SelectedScheme() const override { return scheme; }
    void Refresh() override {}
    RomRecord& CurrentRecord() override { return record; }
    RomRecord record;
    int scheme = -1;
};

} // namespace

int main(int argc, char** argv) {
    // At least one run is needed, because the best and the median are read from the list of times
    // without a check for an empty one.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tessaland-multicart-bench";
    // Starts from an empty folder, so no database or image of an interrupted run is found there.
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);

    std::vector<std::string> roms;
    // With the menu, 127 games fill 128 slots of 4096 bytes, 512 KiB in all.
    for (int k = 0; k < 127; ++k) {
        const std::string path = (work / ("game" + std::to_string(k) + ".bin")).string();
        std::vector<char> bytes(4096);
        // Only the low byte is kept: k = 1 and i = 100 give 7 + 1300 + 1 = 1308, stored as 28. The
        // first byte is different for each k, so no two files are equal and none can pass for a
        // duplicate.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = char(k * 7 + i * 13 + i / 97);
        // The unnamed stream is closed at the end of this statement, so the file is complete on
        // disk before it is read.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        roms.push_back(path);
    }
    const std::string databasePath = (work / "vcsbase.mdb").string();
    RomDatabase::Create(databasePath);
    Quiet quiet;
    RomDatabase database;
    database.Open(databasePath, quiet);

    std::vector<double> seconds;
    std::size_t imageSize = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        MulticartSelection selection;
        selection.SetImagePath((work / "multi.bin").string());
        const std::string result = AddDroppedFiles(selection, roms, 1, database, quiet).text;
        const std::string lastDownloadedPath;
        int scheme = -1;
        IdentificationContext identification{database, quiet, quiet, quiet, lastDownloadedPath, scheme, true};
        // From the second run on, the image of the run before is still there, and the Replace rule
        // lets the build write over it.
        const MulticartBuildResult built =
            BuildMulticartImage(selection, work.string(), identification,
                                {MissingRomRule::Refuse, ExistingImageRule::Replace, {}});
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        // A run counts only if all 127 files were admitted; with fewer rows it would have done
        // less work and look faster. The check comes after the clock has been read.
        if (!built.written || selection.UsedRowCount() != 127) {
            std::fprintf(stderr, "multicart_bench: the build failed (%s)\n", result.c_str());
            return 1;
        }
        imageSize = built.size;
    }
    // Sorting puts the best time first and the median in the middle; for 10 runs that is index 5,
    // the slower of the two middle times.
    std::sort(seconds.begin(), seconds.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("full 4K multicart, 127 entries, %zu bytes: best %.4f s, median %.4f s over %d runs; "
                "peak RSS %.1f MiB\n",
                imageSize, seconds.front(), seconds[seconds.size() / 2], runs,
                double(usage.ru_maxrss) / 1024.0);
    std::filesystem::remove_all(work);
    return 0;
}
