// The serial port on Win32: overlapped ReadFile/WriteFile with one event per transfer, cancelled with
// CancelIo whenever a transfer would outlive its call.
#include "platform/SerialPort.h"

#include "platform/Win32DeviceName.h"

#include <windows.h>

namespace {

// The class keeps its handle as an integer, so Win32 calls need it converted back.
HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Every event is released the same way: reset, then closed.
void ReleaseEvent(HANDLE event) {
    ResetEvent(event);
    CloseHandle(event);
}

} // namespace

// The port held before is closed first, so it is gone even when the new open fails.
bool SerialPort::Open(const std::string& deviceName, bool overlapped) {
    Close();
    // Share mode 0 makes the open exclusive: nobody else can open the port until this handle is
    // closed.
    const HANDLE handle = CreateFileA(Win32DeviceName(deviceName).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // A COM port that another handle holds refuses every further open this way.
        const DWORD error = GetLastError();
        m_openBusy = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        return false;
    }
    m_openBusy = false;
    // Only a communications device is a port: a stray path must never receive cartridge frames.
    if (GetFileType(handle) != FILE_TYPE_CHAR) {
        CloseHandle(handle);
        return false;
    }
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

// Starts from the driver's current state and overrides the fields for raw 8N1 without flow
// control, so fields not named here keep their values.
bool SerialPort::Configure(int baudRate) {
    const HANDLE handle = HandleOf(m_handle);
    DCB state;
    ZeroMemory(&state, sizeof state);
    // GetCommState requires the length to be filled in beforehand.
    state.DCBlength = sizeof state;
    GetCommState(handle, &state);
    state.BaudRate = DWORD(baudRate);
    state.fBinary = TRUE;
    state.fParity = FALSE;
    state.fOutxCtsFlow = FALSE;
    state.fOutxDsrFlow = FALSE;
    state.fDtrControl = DTR_CONTROL_DISABLE;
    state.fDsrSensitivity = FALSE;
    state.fTXContinueOnXoff = FALSE;
    state.fOutX = FALSE;
    state.fInX = FALSE;
    state.fErrorChar = FALSE;
    state.fNull = FALSE;
    state.fRtsControl = RTS_CONTROL_DISABLE;
    state.fAbortOnError = FALSE;
    state.XonLim = 2048;
    state.XoffLim = 512;
    state.ByteSize = 8;
    state.Parity = NOPARITY;
    state.StopBits = ONESTOPBIT;
    state.XonChar = 0;
    state.XoffChar = 0;
    state.ErrorChar = 0;
    state.EofChar = 0;
    state.EvtChar = 0;
    SetCommState(handle, &state);

    COMMTIMEOUTS timeouts;
    ZeroMemory(&timeouts, sizeof timeouts);
    GetCommTimeouts(handle, &timeouts);
    // All zero: a read completes only when its count has arrived; the waits below bound it.
    timeouts.ReadIntervalTimeout = 0;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 0;
    return SetCommTimeouts(handle, &timeouts) != 0;
}

// Returns 1 for a completed transfer, not a byte count, and 0 on failure or when kWriteTimeoutMs
// runs out.
int SerialPort::Write(const std::uint8_t* bytes, std::size_t count) {
    const HANDLE handle = HandleOf(m_handle);
    // Manual reset, initially unsignalled: the event stays set after the wait, so the completion
    // can still be seen afterwards.
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr)
        return 0;
    OVERLAPPED overlapped;
    ZeroMemory(&overlapped, sizeof overlapped);
    overlapped.hEvent = event;

    int result = 0;
    bool pending = false;
    DWORD written = 0;
    if (WriteFile(handle, bytes, DWORD(count), &written, &overlapped)) {
        result = 1;
    } else if (GetLastError() == ERROR_IO_PENDING) {
        pending = true;
        if (WaitForSingleObject(event, DWORD(kWriteTimeoutMs)) == WAIT_OBJECT_0) {
            result = GetOverlappedResult(handle, &overlapped, &written, FALSE) ? 1 : 0;
            // The transfer has ended here even if its result was a failure, so there is nothing
            // left to cancel.
            pending = false;
        }
    }
    if (result == 0 && pending) {
        CancelIo(handle);
        GetOverlappedResult(handle, &overlapped, &written, TRUE); // the record must outlive the transfer
    }
    ReleaseEvent(event);
    return result;
}

// Returns the byte count or one of the kRead codes. Each path out must release the event, and a
// path that leaves a transfer running must cancel it first, because the driver still holds
// pointers to buffer and overlapped.
int SerialPort::Read(std::uint8_t* buffer, std::size_t count, int timeoutMs) {
    const HANDLE handle = HandleOf(m_handle);
    const HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (event == nullptr)
        return kReadNoWaitEvent;
    OVERLAPPED overlapped;
    ZeroMemory(&overlapped, sizeof overlapped);
    overlapped.hEvent = event;

    // Abandons the transfer before the overlapped record goes out of scope.
    const auto cancel = [&] {
        DWORD ignored = 0;
        CancelIo(handle);
        // CancelIo only requests the cancellation; waiting with TRUE ensures that the driver has
        // finished with buffer and overlapped before Read returns.
        GetOverlappedResult(handle, &overlapped, &ignored, TRUE);
    };

    DWORD transferred = 0;
    if (ReadFile(handle, buffer, DWORD(count), &transferred, &overlapped)) {
        // A read that completes at once but short goes on to the loop below, where the signalled
        // event ends the wait and its actual count is returned.
        if (transferred == count) {
            ReleaseEvent(event);
            CancelIo(handle);
            return int(count);
        }
    } else if (GetLastError() != ERROR_IO_PENDING) {
        ReleaseEvent(event);
        return kReadNotStarted;
    }

    m_stopwatch.Start();
    for (;;) {
        // Waiting in slices lets messages be pumped between them. The time-out is checked only
        // after a slice has run out, so a read can outlast timeoutMs by about a slice plus the
        // pumping; with timeoutMs 1500 the limit is 1.5 seconds.
        const DWORD waited = WaitForSingleObject(event, DWORD(kReadSliceMs));
        if (waited == WAIT_OBJECT_0)
            break;
        if (waited != WAIT_TIMEOUT) {
            cancel();
            ReleaseEvent(event);
            return kReadWaitFailed;
        }
        if (m_pumpMessages)
            m_pumpMessages(); // a quit request is the caller's to remember; the read goes on
        if (m_stopwatch.ElapsedSeconds() > timeoutMs * 0.001) {
            cancel();
            ReleaseEvent(event);
            return kReadTimedOut;
        }
    }
    // FALSE suffices since the signalled event already marks the transfer as finished.
    if (!GetOverlappedResult(handle, &overlapped, &transferred, FALSE)) {
        ReleaseEvent(event);
        return kReadQueryFailed;
    }
    ReleaseEvent(event);
    CancelIo(handle);
    return int(transferred);
}

// Drops only received bytes that are still unread; output waiting to be sent is left alone.
void SerialPort::DiscardInput() {
    if (IsOpen())
        PurgeComm(HandleOf(m_handle), PURGE_RXCLEAR);
}

// Marking the handle invalid makes a repeated Close do nothing, which Open relies on when it
// closes first.
void SerialPort::Close() {
    if (!IsOpen())
        return;
    CloseHandle(HandleOf(m_handle));
    m_handle = kInvalidHandle;
}

// Number 1 gives Com1, which Open turns into \\.\Com1 through Win32DeviceName; numbers outside 1
// to 5 give an empty string.
std::string SerialPort::DefaultDevicePath(int portNumber) {
    if (portNumber < 1 || portNumber > 5)
        return {};
    return "Com" + std::to_string(portNumber);
}
