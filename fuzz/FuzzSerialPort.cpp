// A serial port backend for the fuzz targets: the cartridge's answers are the fuzzer's bytes, taken
// in order; what is written is thrown away. Linked instead of the real backend, as the build links
// one backend per system.
#include "FuzzSerialPort.h"
#include "platform/SerialPort.h"

#include <algorithm>
#include <cstring>

namespace {

std::span<const std::uint8_t> g_answers;

} // namespace

void FeedSerialPort(std::span<const std::uint8_t> answers) {
    g_answers = answers;
}

bool SerialPort::Open(const std::string&, bool) {
    m_handle = 0;
    return true;
}

bool SerialPort::Configure(int) {
    return IsOpen();
}

int SerialPort::Write(const std::uint8_t*, std::size_t) {
    return IsOpen() ? 1 : 0;
}

int SerialPort::Read(std::uint8_t* buffer, std::size_t count, int) {
    if (!IsOpen())
        return kReadNotStarted;
    const std::size_t taken = std::min(count, g_answers.size());
    std::memcpy(buffer, g_answers.data(), taken);
    g_answers = g_answers.subspan(taken);
    return taken == count ? int(count) : kReadTimedOut;
}

void SerialPort::DiscardInput() {}

void SerialPort::Close() {
    m_handle = kInvalidHandle;
}

std::string SerialPort::DefaultDevicePath(int portNumber) {
    return "fuzz" + std::to_string(portNumber);
}
