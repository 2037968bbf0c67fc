#pragma once

class MessageBoxes;
class RomDatabase;
class RomChoiceView;
class RomInfoView;
class WriteBackPages;

/// What a scheme change of the user works on; the caller owns all of it.
struct SchemeChoiceContext {
    RomDatabase& database;
    RomChoiceView& romPage;
    RomInfoView& infoPage;
    WriteBackPages& pages;
    MessageBoxes& messages;
    /// The current scheme position (saved as LastBS); takes the chosen position.
    int& currentSchemePosition;
};

/// The user chose a scheme in the ROM page's list (never a selection the system makes): the pages are
/// read, the position becomes the current one, positions that are stored on change put their type string into
/// the record's Type (the others leave Type as it is), the pages show it, and the record is written back when
/// the database is writable. A read-only database gets neither a write nor a message.
void StoreChosenScheme(SchemeChoiceContext& context);
