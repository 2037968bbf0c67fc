#include "platform/TerminalEscapes.h"

bool EnableTerminalEscapes() {
    return true;
}
