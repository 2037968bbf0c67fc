/*
 * Shows one ROM record in a set of controls and carries the user's edits back into it. A single
 * table ties each record column to its control, and the constructor and both copying directions
 * loop over it. ValuesToControls also remembers what each control then held and the bytes it came
 * from. Edits are found by comparing the controls with that memory, and fields left alone are
 * written back with their old bytes. Storing the record is left to whoever handles SaveClicked or
 * passes a save function to ConfirmEditsReplaced.
 */
#include "pages/RomInfoPage.h"

#include "catalogue/SchemeCatalogue.h"
#include "ports/MessageBoxes.h"
#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "resources/ResourceIds.h"
#include "ui/BitmapButton.h"
#include "ui/TextCodec.h"
#include "ui/TypingLimit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <string>
#include <vector>

namespace {

// Marks a field that gets no TypingLimit; the constructor skips it.
constexpr int kNoLimit = 0;

enum class FieldList { None, Type, Difficulty, Controller, Format, Rarity, Cpu, HmoveBlanks };

/// Which control shows which field, how much may be typed into it, and the list it offers.
struct FieldBinding {
    RomColumn column;
    RomInfoControl control;
    int limit;
    FieldList list;
    const char* description; ///< what a screen reader says of the field beside its label
};

// One row for each record column. A column without a row would be neither shown, nor checked for
// edits, nor copied back. The order of the rows does not matter, because m_record and m_shown are
// indexed by the column and not by the position here.
constexpr std::array kFields = {
    FieldBinding{RomColumn::MD5, RomInfoControl::Md5, kNoLimit, FieldList::None,
                 "The ROM file's fingerprint, the key of its database entry; read only"},
    FieldBinding{RomColumn::Name, RomInfoControl::Name, 255, FieldList::None, "The game's title"},
    FieldBinding{RomColumn::Type, RomInfoControl::Type, 50, FieldList::Type,
                 "The bankswitching type the database keeps for this ROM"},
    FieldBinding{RomColumn::Manufacturer, RomInfoControl::Manufacturer, 50, FieldList::None,
                 "Who made or published the game"},
    FieldBinding{RomColumn::ModelNo, RomInfoControl::ModelNo, 50, FieldList::None,
                 "The maker's catalogue number of the cartridge"},
    FieldBinding{RomColumn::Note, RomInfoControl::Note, 255, FieldList::None, "Free text about this ROM"},
    FieldBinding{RomColumn::LeftDifficulty, RomInfoControl::LeftDifficulty, kNoLimit, FieldList::Difficulty,
                 "Left difficulty switch, A or B"},
    FieldBinding{RomColumn::RightDifficulty, RomInfoControl::RightDifficulty, kNoLimit, FieldList::Difficulty,
                 "Right difficulty switch, A or B"},
    FieldBinding{RomColumn::Left, RomInfoControl::Left, 50, FieldList::Controller,
                 "The controller the game wants in the left port"},
    FieldBinding{RomColumn::Right, RomInfoControl::Right, 50, FieldList::Controller,
                 "The controller the game wants in the right port"},
    FieldBinding{RomColumn::Format, RomInfoControl::Format, 5, FieldList::Format,
                 "The TV format the game is made for, PAL or NTSC"},
    FieldBinding{RomColumn::Rarity, RomInfoControl::Rarity, 50, FieldList::Rarity,
                 "How rare the cartridge is"},
    FieldBinding{RomColumn::CPU, RomInfoControl::Cpu, kNoLimit, FieldList::Cpu, "CPU emulation setting"},
    FieldBinding{RomColumn::HmoveBlanks, RomInfoControl::HmoveBlanks, kNoLimit, FieldList::HmoveBlanks,
                 "Whether HMOVE blanks are emulated"},
    FieldBinding{RomColumn::XStart, RomInfoControl::XStart, kNoLimit, FieldList::None,
                 "First visible column of the picture"},
    FieldBinding{RomColumn::YStart, RomInfoControl::YStart, kNoLimit, FieldList::None,
                 "First visible line of the picture"},
    FieldBinding{RomColumn::Width, RomInfoControl::Width, kNoLimit, FieldList::None,
                 "Width of the visible picture"},
    FieldBinding{RomColumn::Height, RomInfoControl::Height, kNoLimit, FieldList::None,
                 "Height of the visible picture"},
    FieldBinding{RomColumn::FrameRate, RomInfoControl::FrameRate, kNoLimit, FieldList::None,
                 "Frames per second"},
};
// Stops the build when a column is added without a row. It compares counts only, so keeping each
// column to a single row is up to whoever edits the table.
static_assert(kFields.size() == kRomColumnCount);

// Gives the choices a combo box offers. They are suggestions for the edit part, not a check: a
// record value outside the list is still shown and kept.
std::vector<std::string> ItemsOf(FieldList list) {
    switch (list) {
    case FieldList::None:
        return {};
    case FieldList::Type: {
        // The cartridge types in the order of the scheme list.
        std::vector<std::string> types;
        for (const BankswitchScheme& scheme : SchemeCatalogue::Schemes())
            types.emplace_back(scheme.typeString);
        return types;
    }
    case FieldList::Difficulty:
        return {"A", "B"};
    case FieldList::Controller:
        return {"None", "Joystick", "Paddles", "Keypad", "Lightgun", "Mindlink", "Driving", "Booster-Grip"};
    case FieldList::Format:
        return {"PAL", "NTSC"};
    case FieldList::Rarity:
        return {"Common",         "Uncommon",           "Rare",
                "Extremely Rare", "Unbelievably Rare",  "Prototype",
                "New Release",    "New Release (Hack)", "New Release (Video Format Conversion)"};
    case FieldList::Cpu:
        return {"High"};
    case FieldList::HmoveBlanks:
        return {"Yes", "No"};
    }
    // Reached only by a value that is no enumerator, since each of those returns from its own
    // case.
    return {};
}

// The line edit that takes the typing: a combo box's edit part, or the control itself. Null for a
// combo box that is not editable and for other kinds of control, in which case the constructor
// sets no limit.
QLineEdit* LineOf(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

// The one way the page reads a control, used both to remember a text and to compare with it later,
// so the two are taken alike. A control of another kind gives an empty text.
QString TextOf(QWidget* control) {
    if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        return plain->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(control))
        return line->text();
    return {};
}

} // namespace

RomInfoPage::RomInfoPage(QWidget* parent)
    : PageDialog(DialogTables::RomInfoPage(), kToolTipMilliseconds, parent) {
    ToolTips().Add(Id(RomInfoControl::Save), QStringLiteral("Write Info to Database."));
    for (const FieldBinding& field : kFields) {
        QWidget* control = Control(Id(field.control));
        control->setAccessibleDescription(QString::fromLatin1(field.description));
        if (auto* combo = qobject_cast<QComboBox*>(control))
            DialogBuilder::FillList(*combo, ItemsOf(field.list));
        if (field.limit == kNoLimit)
            continue;
        if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            new TypingLimit(*plain, field.limit);
        else if (QLineEdit* line = LineOf(control))
            new TypingLimit(*line, field.limit);
    }
    if (auto* save = Control<BitmapButton>(Id(RomInfoControl::Save)))
        save->SetImages(ResourceIds::kBitmapSave, ResourceIds::kBitmapSave, ResourceIds::kBitmapSave);
    // Signal to signal: the page itself writes nothing on a click, it only passes the click on.
    connect(Control<QPushButton>(Id(RomInfoControl::Save)), &QPushButton::clicked, this,
            &RomInfoPage::SaveClicked);
}

// Compares with what the controls held after the last ValuesToControls, not with the record.
// "Combat" changed to "Combat 2" counts as an edit, and typing it back to "Combat" ends it.
// ControlsToValues leaves the remembered texts as they are, so edits still count as unsaved after
// it, until the next ValuesToControls.
bool RomInfoPage::HasUnsavedEdits() const {
    for (const FieldBinding& field : kFields)
        if (TextOf(Control(Id(field.control))) != m_shown[std::size_t(field.column)].text)
            return true;
    return false;
}

std::string RomInfoPage::NameShown() const {
    const Shown& shown = m_shown[std::size_t(RomColumn::Name)];
    return TextCodec::FromQtUnlessUnchanged(TextOf(Control(Id(RomInfoControl::Name))), shown.text,
                                            shown.from);
}

// Overwrites whatever the user typed, so callers who must not lose edits ask ConfirmEditsReplaced
// first.
void RomInfoPage::ValuesToControls() {
    for (const FieldBinding& field : kFields) {
        const QString text = TextCodec::ToQt(m_record[field.column]);
        QWidget* control = Control(Id(field.control));
        if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
            if (TypingLimit* limit = TypingLimit::Of(*plain))
                limit->SetText(text);
            else
                plain->setPlainText(text);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // Sets the edit part alone, so a value that is not among the list's items appears as
            // the record has it.
            combo->setEditText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            line->setText(text);
        }
        Shown& shown = m_shown[std::size_t(field.column)];
        // Read back instead of copying text, because a control may alter what it is given: a plain
        // text field turns "\r\n" into a single line break, for example. Compared with the
        // original text, such a field would look edited at once.
        shown.text = TextOf(control);
        // The bytes are kept beside the text because converting to Qt's text and back need not
        // give the same bytes.
        shown.from = m_record[field.column];
    }
}

void RomInfoPage::ControlsToValues() {
    // A field the user left alone keeps its bytes, so a write-back stores what identification read.
    for (const FieldBinding& field : kFields) {
        const Shown& shown = m_shown[std::size_t(field.column)];
        m_record[field.column] =
            TextCodec::FromQtUnlessUnchanged(TextOf(Control(Id(field.control))), shown.text, shown.from);
    }
}

// Leaves the controls as they are on Cancel and refills them from the record on No. That refill
// drops the edits only while the record still holds the old values, that is, if ControlsToValues
// has not run since they were typed.
bool RomInfoPage::ConfirmEditsReplaced(MessageBoxes& messages, const std::string& caption,
                                       const std::string& fallbackName, const std::function<void()>& save) {
    if (!HasUnsavedEdits())
        return true;
    // The name in the question is the first that is not empty of the Name field as it stands, the
    // caller's fallback and the record's MD5. With the Name field cleared and "game.bin" as the
    // fallback, the user is asked about game.bin.
    std::string name = NameShown();
    if (name.empty())
        name = fallbackName;
    if (name.empty())
        name = m_record[RomColumn::MD5];
    const MessageAnswer answer = messages.Show({caption, "Save the changes to the record of " + name + "?",
                                                MessageIcon::Question, MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::Cancel)
        return false;
    // The save function returns nothing, so its success is read from the page. It has to finish
    // its work before returning and, when it succeeds, have the controls refilled through
    // ValuesToControls or Refresh; otherwise the edits still count as unsaved and the answer is
    // false.
    if (answer == MessageAnswer::Yes) {
        save();
        // Read only, or the database refused: the edits are not lost by going on.
        return !HasUnsavedEdits();
    }
    // No: the edits go, so that nothing asks about them again.
    ValuesToControls();
    return true;
}
