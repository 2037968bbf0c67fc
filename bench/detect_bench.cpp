// Times DetectScheme on images of 4 KiB to 512 KiB and prints the best time per image and per 32 KiB.
// Random bytes are the slow case: every other byte is an opcode the detection looks at.
// usage: detect_bench [RUNS]
#include "catalogue/DetectScheme.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

// Keeps the compiler from dropping the calls whose result nobody reads.
volatile int g_sink = 0;

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    std::mt19937 random(2600);
    std::printf("%-8s %14s %16s\n", "size", "us per image", "us per 32 KiB");
    for (std::size_t size = 4096; size <= 524288; size *= 2) {
        std::vector<std::uint8_t> image(size);
        for (std::uint8_t& byte : image)
            byte = std::uint8_t(random());
        double best = 1e9;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            g_sink = DetectScheme(image).position.value_or(-1);
            const std::chrono::duration<double, std::micro> elapsed =
                std::chrono::steady_clock::now() - start;
            best = std::min(best, elapsed.count());
        }
        std::printf("%4zu KiB %14.1f %16.2f\n", size / 1024, best, best * 32768.0 / double(size));
    }
    return 0;
}
