#pragma once
#include "catalogue/RomRecord.h"

/// The ROM page's scheme list and the current record, as a scheme change of the user uses them; the
/// pages are read through the write-back's view.
class SchemeChoiceView {
public:
    virtual ~SchemeChoiceView() = default;
    /// The scheme list's selected position; -1 when nothing is selected.
    virtual int SelectedScheme() = 0;
    /// The current record, owned by the ROM information page.
    virtual RomRecord& CurrentRecord() = 0;
    /// Copies the data of the ROM page and of the ROM information page into their controls.
    virtual void RefreshPages() = 0;
};
