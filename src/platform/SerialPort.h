#pragma once
#include "platform/Stopwatch.h"
#include "ports/MessagePump.h"

#include <cstddef>
#include <cstdint>
#include <string>

/// One open serial port in the cartridge's fixed line settings, moving byte blocks with time-outs.
/// The backend (POSIX termios or Win32 overlapped I/O) is chosen by the build, one source file each.
/// Every failure is a return value; nothing here throws.
class SerialPort {
public:
    // Results of Read besides the byte count.
    static constexpr int kReadNoWaitEvent = -1;   ///< the wait could not be set up
    static constexpr int kReadNotStarted = -2;    ///< the read could not be started (also: port not open)
    static constexpr int kReadQueryFailed = -4;   ///< signalled complete, but taking the result failed
    static constexpr int kReadWaitFailed = -5;    ///< the wait ended neither with data nor by time-out
    static constexpr int kReadTimedOut = -6;      ///< no completion within the time-out
    static constexpr int kReadSliceMs = 100;      ///< messages are dispatched after every empty slice
    static constexpr int kWriteTimeoutMs = 10000; ///< bound on the completion of one write

    /// A closed port; pumpMessages runs after each empty wait slice of Read, which restarts stopwatch.
    SerialPort(MessagePump pumpMessages, Stopwatch& stopwatch);
    ~SerialPort();
    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&&) = delete;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    /// Opens the device for reading and writing, exclusively, only if it exists. A port in use by
    /// anyone else, or a path that is not a serial device, fails. Returns whether it is open.
    bool Open(const std::string& deviceName, bool overlapped);
    bool IsOpen() const { return m_handle != kInvalidHandle; }
    /// The last Open failed because the user may not open the device (POSIX: EACCES or EPERM); on
    /// Windows a refused COM port is one in use, which does not count.
    bool OpenDenied() const { return m_openDenied; }
    /// The last Open failed because another open of the device holds it (POSIX: the flock or
    /// TIOCEXCL refused; Win32: access denied or a sharing violation).
    bool OpenBusy() const { return m_openBusy; }
    /// 8N1 at baudRate, raw bytes, no flow control, DTR and RTS inactive, reads bounded only by Read's
    /// own time-out. Returns whether the last step (the time-outs) took.
    bool Configure(int baudRate);
    /// Writes count bytes; 1 when the write completed within kWriteTimeoutMs, else 0.
    int Write(const std::uint8_t* bytes, std::size_t count);
    /// Reads exactly count bytes within about timeoutMs (on the 100 ms slice grid): the count, or a
    /// negative kRead... code.
    int Read(std::uint8_t* buffer, std::size_t count, int timeoutMs);
    /// Drops whatever has arrived and not been read, so the next read takes only newer bytes.
    void DiscardInput();
    void Close();

    /// The device path of port names "Com1" to "Com5" when no override is given.
    static std::string DefaultDevicePath(int portNumber);

private:
    static constexpr std::intptr_t kInvalidHandle = -1;

    MessagePump m_pumpMessages;
    Stopwatch& m_stopwatch;
    std::intptr_t m_handle = kInvalidHandle; ///< a file descriptor, or a Win32 HANDLE
    bool m_openDenied = false;
    bool m_openBusy = false;
};
