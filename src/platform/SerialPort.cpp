#include "platform/SerialPort.h"

#include <utility>

// What both backends share; the handle work lives in SerialPortPosix.cpp or SerialPortWin32.cpp.

SerialPort::SerialPort(MessagePump pumpMessages, Stopwatch& stopwatch)
    : m_pumpMessages(std::move(pumpMessages)), m_stopwatch(stopwatch) {}

SerialPort::~SerialPort() {
    Close();
}

SerialPort::SerialPort(SerialPort&& other) noexcept
    : m_pumpMessages(std::move(other.m_pumpMessages)), m_stopwatch(other.m_stopwatch),
      m_handle(std::exchange(other.m_handle, kInvalidHandle)), m_openDenied(other.m_openDenied),
      m_openBusy(other.m_openBusy) {}
