#pragma once
#include <string>

/// The ROM page as identification and the user's scheme choice use it: the path and size fields and the
/// scheme list.
class RomChoiceView {
public:
    virtual ~RomChoiceView() = default;
    virtual void SetRomPath(const std::string& path) = 0;
    virtual void SetRomSizeText(const std::string& text) = 0;
    /// Selects a scheme list position as the system's own choice: it is not a user change,
    /// so nothing is stored in the record or the database.
    virtual void SelectScheme(int position) = 0;
    /// The position selected in the scheme list (control 1055), or SchemeCatalogue::kNoSelection.
    virtual int SelectedScheme() const = 0;
    /// Copies the main window's and the ROM page's data into their controls.
    virtual void Refresh() = 0;
};
