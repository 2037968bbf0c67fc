// Times DetectScheme on images of 4 KiB to 512 KiB and prints the best time per image and per 32 KiB.
// Two kinds of image: random bytes, where every other byte is an opcode the detection looks at,
// and code throughout, where the reset vector of every bank leads through all of it.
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

namespace {

double BestMicroseconds(const std::vector<std::uint8_t>& image, int runs) {
    double best = 1e9;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        g_sink = DetectScheme(image).position.value_or(-1);
        const std::chrono::duration<double, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count());
    }
    return best;
}

// Every bank: loads and stores of RAM in a straight line, a JMP back at the end, the vectors.
std::vector<std::uint8_t> CodeImage(std::size_t size) {
    std::vector<std::uint8_t> image(size);
    for (std::size_t bank = 0; bank < size; bank += 4096) {
        std::size_t at = bank;
        for (std::uint8_t i = 0; at + 4 + 7 <= bank + 4096 - 4; ++i) {
            const std::uint8_t code[] = {0xA5, std::uint8_t(0x80 | (i & 0x7F)), 0x85, 0x81};
            std::copy(std::begin(code), std::end(code), image.begin() + std::ptrdiff_t(at));
            at += 4;
        }
        const std::uint8_t end[] = {0x4C, 0x00, 0xF0};
        std::copy(std::begin(end), std::end(end), image.begin() + std::ptrdiff_t(at));
        image[bank + 4092] = 0x00;
        image[bank + 4093] = 0xF0;
        image[bank + 4094] = 0x00;
        image[bank + 4095] = 0xF0;
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    std::mt19937 random(2600);
    std::printf("%-8s %14s %16s %14s %16s\n", "size", "random us", "us per 32 KiB", "code us",
                "us per 32 KiB");
    for (std::size_t size = 4096; size <= 524288; size *= 2) {
        std::vector<std::uint8_t> image(size);
        for (std::uint8_t& byte : image)
            byte = std::uint8_t(random());
        const double randomBest = BestMicroseconds(image, runs);
        const double codeBest = BestMicroseconds(CodeImage(size), runs);
        const double per32 = 32768.0 / double(size);
        std::printf("%4zu KiB %14.1f %16.2f %14.1f %16.2f\n", size / 1024, randomBest, randomBest * per32,
                    codeBest, codeBest * per32);
    }
    return 0;
}
