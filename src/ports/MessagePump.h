#pragma once
#include <functional>

/// Dispatches the window messages that are waiting, from inside a long operation. Returns true to go
/// on, false when it met a quit request (the request stays pending for the application's own loop).
using MessagePump = std::function<bool()>;
