#pragma once
#include "catalogue/RomRecord.h"

/// The ROM page's scheme list and the current record, as a scheme change of the user uses them.
class SchemeChoiceView {
public:
    virtual ~SchemeChoiceView() = default;
    /// Copies the ROM page's controls into its data.
    virtual void ReadRomPage() = 0;
    /// The scheme list's selected position; -1 when nothing is selected.
    virtual int SelectedScheme() = 0;
    /// The current record, owned by the ROM information page.
    virtual RomRecord& CurrentRecord() = 0;
    /// Copies the data of the ROM page and of the ROM information page into their controls.
    virtual void RefreshPages() = 0;
};
