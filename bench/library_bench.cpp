// The Library on a large collection: 10 000 generated ROM files of 2 to 32 KiB in 100 folders and a
// database that knows 5 000 of them. Times the first scan with identification (every file read,
// fingerprinted and detected, the database read in one pass, the rows built and sorted), the rescan
// with the fingerprint cache, one filter keystroke over the 10 000 rows, and the peak resident size.
// usage: library_bench [FOLDER]   (a temporary folder by default; it is removed at the end)
#include "database/RomDatabase.h"
#include "library/FingerprintCache.h"
#include "library/LibraryFilter.h"
#include "library/LibraryRows.h"
#include "library/ScanRomFolders.h"
#include "ports/MessageBoxes.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <vector>

namespace {

constexpr int kFiles = 10000;
constexpr int kKnown = 5000;
constexpr int kFolders = 100;

class NoMessages : public MessageBoxes {
public:
    MessageAnswer Show(const UserMessage&) override { return MessageAnswer::Ok; }
};

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long PeakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct Listed {
    std::vector<LibraryRow> rows;
    double seconds;
    std::size_t read;
};

// What the page does for a scan: the cache, the files, the database in one pass, the rows, the sort.
Listed ScanAndIdentify(const std::string& folder, const std::string& cachePath, RomDatabase& database,
                       LibraryFilter& filter) {
    const auto start = std::chrono::steady_clock::now();
    FingerprintCache cache;
    cache.Load(cachePath);
    const std::atomic<bool> stop = false;
    FolderScan scan = ScanRomFolders({folder}, ExtensionFilter(".bin .a26 .rom"), cache, {}, stop);
    std::string cause;
    cache.Save(cachePath, cause);
    const std::size_t read = scan.read;
    std::vector<LibraryRow> rows = BuildLibraryRows(std::move(scan.roms), DatabaseIndex::Read(database), {});
    filter.SetRows(rows);
    return {std::move(rows), Seconds(start), read};
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const bool ownFolder = argc < 2;
    const fs::path root =
        ownFolder ? fs::temp_directory_path() / ("tessaland-library-bench-" + std::to_string(getpid()))
                  : fs::path(argv[1]);
    const fs::path roms = root / "roms";
    fs::create_directories(roms);

    // Sizes the cartridge's schemes use and some odd ones, every byte pseudo-random.
    std::mt19937 random(2600);
    const std::vector<std::size_t> sizes{2048, 4096, 4096, 8192, 8192, 12288, 16384, 32768, 3000, 30000};
    std::vector<std::string> knownFingerprints;
    std::vector<std::uint8_t> bytes(32768);
    for (int i = 0; i < kFiles; ++i) {
        const fs::path folder = roms / ("set" + std::to_string(i % kFolders));
        if (i < kFolders)
            fs::create_directories(folder);
        const std::size_t size = sizes[random() % sizes.size()];
        for (std::size_t b = 0; b < size; b += 4) {
            const std::uint32_t word = random();
            std::copy_n(reinterpret_cast<const std::uint8_t*>(&word), std::min<std::size_t>(4, size - b),
                        &bytes[b]);
        }
        std::ofstream((folder / ("Game " + std::to_string(i) + ".bin")).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(size));
        if (i % 2 == 0)
            knownFingerprints.push_back(FingerprintBytes(std::span(bytes.data(), size)));
    }

    const std::string databasePath = (root / "vcsbase.mdb").string();
    RomDatabase::Create(databasePath);
    NoMessages messages;
    RomDatabase database;
    database.Open(databasePath, messages);
    database.BeginBatch();
    for (int i = 0; i < kKnown; ++i) {
        const std::vector<ColumnValue> columns{{RomColumn::Name, "Known game " + std::to_string(i)},
                                               {RomColumn::Manufacturer, i % 3 ? "Activision" : "Atari"},
                                               {RomColumn::Note, std::to_string(1977 + i % 15)},
                                               {RomColumn::Type, i % 4 ? "" : "F8"}};
        database.Store(knownFingerprints[std::size_t(i)], columns);
    }
    database.CommitBatch();

    const std::string cachePath = (root / "cache" / "fingerprints.tsv").string();
    LibraryFilter filter;
    const Listed first = ScanAndIdentify(roms.string(), cachePath, database, filter);
    const Listed again = ScanAndIdentify(roms.string(), cachePath, database, filter);
    const auto known =
        std::count_if(first.rows.begin(), first.rows.end(), [](const LibraryRow& row) { return row.known; });

    // Typing "game 12" one key at a time, twice; the slowest keystroke counts.
    double slowest = 0;
    std::size_t shown = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const std::string typed = "game 12";
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            const auto start = std::chrono::steady_clock::now();
            filter.SetFilter(again.rows, typed.substr(0, length), false);
            slowest = std::max(slowest, Seconds(start));
            shown = filter.Shown().size();
        }
        filter.SetFilter(again.rows, "", false);
    }

    std::printf("files: %d in %d folders, database rows: %d, known: %ld\n", kFiles, kFolders, kKnown,
                long(known));
    std::printf("first scan and identification: %.3f s (%zu files read)\n", first.seconds, first.read);
    std::printf("rescan with the cache: %.3f s (%zu files read)\n", again.seconds, again.read);
    std::printf("filter keystroke over %zu rows, slowest of %d: %.2f ms (\"game 12\" shows %zu)\n",
                again.rows.size(), 14, slowest * 1000, shown);
    std::printf("peak resident size: %.1f MiB\n", double(PeakKiB()) / 1024);
    if (ownFolder)
        fs::remove_all(root);
    return first.rows.size() == std::size_t(kFiles) && std::size_t(known) == std::size_t(kKnown) ? 0 : 1;
}
