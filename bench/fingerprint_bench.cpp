// Fingerprints one file several times and prints the best throughput and the peak resident size.
// usage: fingerprint_bench FILE [RUNS]
#include "catalogue/RomFingerprint.h"
#include "platform/FileError.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

// Keeps the shortest of several timed runs, since other activity on the machine can only lengthen
// a run, and prints it with the file's size per second and the process's memory peak.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: fingerprint_bench FILE [RUNS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;
    const double mebibytes = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);

    // Starts far above any real run, so the first one replaces it.
    double best = 1e9;
    RomFingerprint fingerprint;
    try {
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            fingerprint = FingerprintFile(path);
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            best = std::min(best, elapsed.count());
        }
    } catch (const FileError& error) {
        std::fprintf(stderr, "fingerprint_bench: %s\n", error.what());
        return 1;
    }

    // The peak covers the whole life of the process, all runs together, and Linux gives it in KiB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("fingerprint %s\nseconds %.4f\nMiB/s %.1f\npeak_rss_KiB %ld\n", fingerprint.c_str(), best,
                mebibytes / best, usage.ru_maxrss);
    return 0;
}
