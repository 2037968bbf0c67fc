#pragma once
#include "catalogue/RomRecord.h"

/// The ROM information page as identification uses it: the owner of the current record.
class RomInfoPort {
public:
    virtual ~RomInfoPort() = default;
    virtual RomRecord& CurrentRecord() = 0;
    /// Copies the current record into the page's controls.
    virtual void Refresh() = 0;
};
