#pragma once

/// Makes standard output take the ANSI sequence that clears the rest of a line (ESC [ K) and tells
/// whether it now does. A POSIX terminal always does; a Windows console does once its
/// virtual-terminal processing is on, which this switches on, and older consoles refuse.
bool EnableTerminalEscapes();
