// Windows has no SIGTERM or SIGHUP for a window program: its end comes as a window message.
#include "app/TerminationSignals.h"

#include <QSocketNotifier>

TerminationSignals::TerminationSignals(std::function<void()> closeWindow) : m_closeWindow(std::move(closeWindow)) {}

TerminationSignals::~TerminationSignals() = default;
