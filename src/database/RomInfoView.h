#pragma once
#include "database/RomRecord.h"

/// The ROM information page as identification uses it: the owner of the current record.
class RomInfoView {
public:
    virtual ~RomInfoView() = default;
    virtual RomRecord& CurrentRecord() = 0;
    /// Copies the current record into the page's controls.
    virtual void Refresh() = 0;
};
