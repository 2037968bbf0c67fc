#include "pages/RomInfoPage.h"

#include "catalogue/SchemeCatalogue.h"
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

constexpr int kNoLimit = 0;

enum class FieldList { None, Type, Difficulty, Controller, Format, Rarity, Cpu, HmoveBlanks };

/// Which control shows which field, how much may be typed into it, and the list it offers.
struct FieldBinding {
    RomColumn column;
    RomInfoControl control;
    int limit;
    FieldList list;
};

constexpr std::array kFields = {
    FieldBinding{RomColumn::MD5, RomInfoControl::Md5, kNoLimit, FieldList::None},
    FieldBinding{RomColumn::Name, RomInfoControl::Name, 255, FieldList::None},
    FieldBinding{RomColumn::Type, RomInfoControl::Type, 50, FieldList::Type},
    FieldBinding{RomColumn::Manufacturer, RomInfoControl::Manufacturer, 50, FieldList::None},
    FieldBinding{RomColumn::ModelNo, RomInfoControl::ModelNo, 50, FieldList::None},
    FieldBinding{RomColumn::Note, RomInfoControl::Note, 255, FieldList::None},
    FieldBinding{RomColumn::LeftDifficulty, RomInfoControl::LeftDifficulty, kNoLimit, FieldList::Difficulty},
    FieldBinding{RomColumn::RightDifficulty, RomInfoControl::RightDifficulty, kNoLimit,
                 FieldList::Difficulty},
    FieldBinding{RomColumn::Left, RomInfoControl::Left, 50, FieldList::Controller},
    FieldBinding{RomColumn::Right, RomInfoControl::Right, 50, FieldList::Controller},
    FieldBinding{RomColumn::Format, RomInfoControl::Format, 5, FieldList::Format},
    FieldBinding{RomColumn::Rarity, RomInfoControl::Rarity, 50, FieldList::Rarity},
    FieldBinding{RomColumn::CPU, RomInfoControl::Cpu, kNoLimit, FieldList::Cpu},
    FieldBinding{RomColumn::HmoveBlanks, RomInfoControl::HmoveBlanks, kNoLimit, FieldList::HmoveBlanks},
    FieldBinding{RomColumn::XStart, RomInfoControl::XStart, kNoLimit, FieldList::None},
    FieldBinding{RomColumn::YStart, RomInfoControl::YStart, kNoLimit, FieldList::None},
    FieldBinding{RomColumn::Width, RomInfoControl::Width, kNoLimit, FieldList::None},
    FieldBinding{RomColumn::Height, RomInfoControl::Height, kNoLimit, FieldList::None},
    FieldBinding{RomColumn::FrameRate, RomInfoControl::FrameRate, kNoLimit, FieldList::None},
};
static_assert(kFields.size() == kRomColumnCount);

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
    return {};
}

QLineEdit* LineOf(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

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
    connect(Control<QPushButton>(Id(RomInfoControl::Save)), &QPushButton::clicked, this,
            &RomInfoPage::SaveClicked);
}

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
            combo->setEditText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            line->setText(text);
        }
        Shown& shown = m_shown[std::size_t(field.column)];
        shown.text = TextOf(control);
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
