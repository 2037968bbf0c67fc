// The cartridge's answers: the fuzzer's bytes are what comes back on the port while the protocol
// identifies the cartridge, sends sectors and reads them back.
#include "FuzzSerialPort.h"
#include "cart/CartridgeProtocol.h"

#include <algorithm>
#include <array>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FeedSerialPort({data, size});
    Stopwatch stopwatch;
    SerialPort port([] { return true; }, stopwatch);
    port.Open("fuzz1", true);
    CartridgeProtocol protocol;
    protocol.SetDeviceCode(size ? data[0] : 0);

    const IdentifyReply reply = protocol.Identify(port);
    if (reply.text.size() > CartridgeProtocol::kIdentifyMaxLength ||
        reply.found != (reply.text.size() >= CartridgeProtocol::kIdentifyFoundLength))
        std::abort();

    std::array<std::uint8_t, CartridgeFrames::kSectorSize> sector{};
    for (std::uint16_t s = 0; s < 4; ++s) {
        sector.fill(std::uint8_t(s));
        protocol.SendSector(s, sector, port);
        std::array<std::uint8_t, CartridgeFrames::kSectorSize> read;
        read.fill(0xA5);
        const ReadResult result = protocol.ReadSector(s, read, port);
        // The fuzzed port hands over whole blocks or nothing: no block is ever short.
        if (result == ReadResult::ShortBlock)
            std::abort();
        if (result != ReadResult::Intact &&
            std::any_of(read.begin(), read.end(), [](std::uint8_t b) { return b != 0xA5; }))
            std::abort(); // a failed read leaves the destination as it was
    }
    return 0;
}
