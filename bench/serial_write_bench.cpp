// How long a write that nobody takes waits before it gives up: a pseudo-terminal whose far end is
// never read, so its queues fill and the write cannot complete. The bound is 10 s.
// usage: serial_write_bench [RUNS]
#include "platform/SerialPort.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::vector<std::uint8_t> flood(4 << 20, 0x55);
    for (int run = 0; run < runs; ++run) {
        const int master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master)) {
            std::fprintf(stderr, "serial_write_bench: cannot open a pseudo-terminal\n");
            return 1;
        }
        Stopwatch stopwatch;
        SerialPort port([] { return true; }, stopwatch);
        if (!port.Open(ptsname(master), true)) {
            std::fprintf(stderr, "serial_write_bench: cannot open %s\n", ptsname(master));
            return 1;
        }
        port.Configure(115200);
        const auto start = std::chrono::steady_clock::now();
        const int result = port.Write(flood.data(), flood.size());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("write nobody takes: result %d after %.3f s (bound %.3f s)\n", result, seconds,
                    SerialPort::kWriteTimeoutMs / 1000.0);
        port.Close();
        close(master);
    }
    return 0;
}
