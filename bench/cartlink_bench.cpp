// Times write-sector and read-sector exchanges on a port against the line's own time at 115200 baud.
// usage: cartlink_bench DEVICE [SECTORS]   (DEVICE: a paced tessaland-cartsim, or a real cartridge)
#include "cart/CartridgeProtocol.h"
#include "platform/SerialPort.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace CartridgeFrames;

// Opens the port, sets its speed and identifies the cartridge, in that order, then times one loop
// of sector writes and one of sector reads through the same protocol object. Report sets the
// average of each loop beside the time its bytes alone need on the line. The first sector that is
// not answered or not read intact ends the run with exit code 1, so no average covers a failed
// exchange.
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;
// Bytes on the line per exchange: the frame and its answer byte; the request, 0xFE, data and
// checksum, and the acknowledgement.
constexpr std::size_t kWriteExchangeBytes = kWriteFrameSize + 1;
constexpr std::size_t kReadExchangeBytes = kReadRequestSize + 1 + kReadBlockSize + 1;

// A ratio near 1 means the exchange costs little beyond the line itself; 1.1 means a tenth more
// went on waiting and processing.
void Report(const char* name, double seconds, int sectors, std::size_t bytesPerExchange) {
    const double perSector = seconds / sectors;
    // A byte takes ten bit times, its start and stop bits included, so the line carries 11520
    // bytes per second and 144 bytes would need 12.5 ms.
    const double line = double(bytesPerExchange) / kLineBytesPerSecond;
    std::printf("%s: %d sectors, %.3f ms per sector, line %.3f ms (%zu bytes), ratio %.4f\n", name, sectors,
                perSector * 1000.0, line * 1000.0, bytesPerExchange, perSector / line);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cartlink_bench DEVICE [SECTORS]\n");
        return 2;
    }
    const int sectors = argc > 2 ? std::atoi(argv[2]) : 256;
    Stopwatch stopwatch;
    SerialPort port([] { return true; }, stopwatch);
    if (!port.Open(argv[1], true)) {
        std::fprintf(stderr, "cartlink_bench: cannot open %s\n", argv[1]);
        return 1;
    }
    port.Configure(115200);
    CartridgeProtocol protocol;
    protocol.SetDeviceCode(15);
    if (!protocol.Identify(port).found) {
        std::fprintf(stderr, "cartlink_bench: no cartridge on %s\n", argv[1]);
        return 1;
    }

    std::array<std::uint8_t, kSectorSize> data{};
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    for (int s = 0; s < sectors; ++s) {
        data.fill(std::uint8_t(s));
        // The modulo keeps the sector number below kSectorCount when SECTORS asks for more, so
        // longer runs start again at sector 0.
        if (!protocol.SendSector(std::uint16_t(s % kSectorCount), data, port).received) {
            std::fprintf(stderr, "cartlink_bench: sector %d not answered\n", s);
            return 1;
        }
    }
    Report("write-sector", std::chrono::duration<double>(Clock::now() - start).count(), sectors,
           kWriteExchangeBytes);

    start = Clock::now();
    for (int s = 0; s < sectors; ++s) {
        const ReadResult result = protocol.ReadSector(std::uint16_t(s % kSectorCount), data, port);
        if (result != ReadResult::Intact) {
            std::fprintf(stderr, "cartlink_bench: sector %d read gave result %d\n", s, int(result));
            return 1;
        }
    }
    Report("read-sector", std::chrono::duration<double>(Clock::now() - start).count(), sectors,
           kReadExchangeBytes);
    return 0;
}
