// The serial port on termios: a non-blocking descriptor, VMIN=0/VTIME=0, and poll for the wait slices.
#include "platform/SerialPort.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

speed_t SpeedOf(int baudRate) {
    switch (baudRate) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 230400:
        return B230400;
    default:
        return B115200;
    }
}

// USB serial adapters hold received bytes back for up to 16 ms unless asked not to; every answer
// byte of the cartridge would pay that.
void AskForLowLatency([[maybe_unused]] int fd) {
#ifdef __linux__
    serial_struct serial{};
    if (ioctl(fd, TIOCGSERIAL, &serial) == 0 && !(serial.flags & ASYNC_LOW_LATENCY)) {
        serial.flags |= ASYNC_LOW_LATENCY;
        ioctl(fd, TIOCSSERIAL, &serial);
    }
#endif
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

enum class Take { Progress, Empty, Failed };

// Takes what the driver holds, up to the count still missing.
Take TakeAvailable(int fd, std::uint8_t* buffer, std::size_t count, std::size_t& received) {
    const ssize_t n = read(fd, buffer + received, count - received);
    if (n > 0) {
        received += std::size_t(n);
        return Take::Progress;
    }
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return Take::Empty;
    return Take::Failed;
}

} // namespace

bool SerialPort::Open(const std::string& deviceName, bool /*overlapped: always non-blocking here*/) {
    Close();
    const int fd = open(deviceName.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    m_openDenied = fd < 0 && (errno == EACCES || errno == EPERM);
    // A terminal in exclusive mode refuses every other open with EBUSY.
    m_openBusy = fd < 0 && errno == EBUSY;
    if (fd < 0)
        return false;
    // Only a terminal device is a port: a stray path must never receive cartridge frames.
    if (!isatty(fd)) {
        close(fd);
        return false;
    }
    // The flock makes the open exclusive even for root, whom TIOCEXCL does not stop.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || ioctl(fd, TIOCEXCL) != 0) {
        m_openBusy = errno == EWOULDBLOCK || errno == EBUSY;
        close(fd);
        return false;
    }
    // A fresh open starts with an empty receive queue, as the serial driver gives one on Windows;
    // whatever an earlier session left unread is not this session's answer.
    tcflush(fd, TCIFLUSH);
    AskForLowLatency(fd);
    m_handle = fd;
    return true;
}

bool SerialPort::Configure(int baudRate) {
    if (!IsOpen())
        return false;
    const int fd = int(m_handle);
    termios settings{};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    settings.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNPAR | PARMRK);
    settings.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    settings.c_cflag |= CS8 | CLOCAL | CREAD;
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    cfsetispeed(&settings, SpeedOf(baudRate));
    cfsetospeed(&settings, SpeedOf(baudRate));
    const bool configured = tcsetattr(fd, TCSANOW, &settings) == 0;
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines); // a pseudo-terminal has no modem lines; nothing to drop then
    return configured;
}

int SerialPort::Write(const std::uint8_t* bytes, std::size_t count) {
    if (!IsOpen())
        return 0;
    const int fd = int(m_handle);
    const auto deadline = Clock::now() + std::chrono::milliseconds(kWriteTimeoutMs);
    std::size_t written = 0;
    while (written < count) {
        const ssize_t n = write(fd, bytes + written, count - written);
        if (n > 0) {
            written += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return 0;
        pollfd wait{fd, POLLOUT, 0};
        const int timeLeft = MillisecondsUntil(deadline);
        if (timeLeft == 0)
            return 0;
        const int ready = poll(&wait, 1, timeLeft);
        if (ready < 0 && errno != EINTR)
            return 0;
        if (ready > 0 && (wait.revents & (POLLERR | POLLHUP | POLLNVAL)))
            return 0;
    }
    return 1;
}

int SerialPort::Read(std::uint8_t* buffer, std::size_t count, int timeoutMs) {
    if (!IsOpen())
        return kReadNotStarted;
    const int fd = int(m_handle);
    std::size_t received = 0;
    if (TakeAvailable(fd, buffer, count, received) == Take::Failed)
        return kReadNotStarted;
    if (received == count)
        return int(count);

    m_stopwatch.Start();
    for (;;) {
        const auto sliceEnd = Clock::now() + std::chrono::milliseconds(kReadSliceMs);
        while (received < count) {
            const int sliceLeft = MillisecondsUntil(sliceEnd);
            if (sliceLeft == 0)
                break;
            pollfd wait{fd, POLLIN, 0};
            const int ready = poll(&wait, 1, sliceLeft);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready < 0)
                return kReadWaitFailed;
            if (ready == 0)
                continue;
            if (!(wait.revents & POLLIN))
                return kReadWaitFailed; // hung up or gone: the wait cannot end with data
            const Take taken = TakeAvailable(fd, buffer, count, received);
            if (taken == Take::Failed || (taken == Take::Empty && (wait.revents & POLLHUP)))
                return kReadQueryFailed;
        }
        if (received == count)
            return int(count);
        if (m_pumpMessages)
            m_pumpMessages(); // a quit request is the caller's to remember; the read goes on
        if (m_stopwatch.ElapsedSeconds() > timeoutMs * 0.001)
            return kReadTimedOut;
    }
}

void SerialPort::DiscardInput() {
    if (IsOpen())
        tcflush(int(m_handle), TCIFLUSH);
}

void SerialPort::Close() {
    if (!IsOpen())
        return;
    const int fd = int(m_handle);
    // Exclusive mode belongs to the terminal, not to this descriptor: leave it set and the next
    // program (or our own next probe) could not open the port while anyone else holds it open.
    ioctl(fd, TIOCNXCL);
    close(fd);
    m_handle = kInvalidHandle;
}

std::string SerialPort::DefaultDevicePath(int portNumber) {
    static constexpr std::array<const char*, 5> kDefaults{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0",
                                                          "/dev/ttyACM1", "/dev/ttyS0"};
    if (portNumber < 1 || portNumber > int(kDefaults.size()))
        return {};
    return kDefaults[std::size_t(portNumber - 1)];
}
