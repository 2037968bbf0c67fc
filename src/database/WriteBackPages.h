#pragma once
#include "database/RomRecord.h"

#include <string>

/// The window as the write-back of the current record uses it.
class WriteBackPages {
public:
    virtual ~WriteBackPages() = default;
    /// Copies the controls of the main window, the ROM page and the ROM information page into their
    /// data, in this order.
    virtual void ReadPages() = 0;
    /// The current record, owned by the ROM information page.
    virtual const RomRecord& CurrentRecord() = 0;
    /// Shows text on the status strip, refreshes the main window from its data, repaints it and
    /// dispatches the pending window messages.
    virtual void ShowStored(const std::string& text) = 0;
};
