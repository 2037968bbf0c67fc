#include "pages/ImportDialog.h"

#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "ui/DialogBuilder.h"
#include "ui/TextCodec.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>

namespace {

/// Where each column is shown: its field on the found side and on the existing side.
struct ColumnFields {
    RomColumn column;
    ImportControl found;
    ImportControl existing;
};

constexpr std::array<ColumnFields, kRomColumnCount> kFields{{
    {RomColumn::MD5, ImportControl::FoundMD5, ImportControl::ExistingMD5},
    {RomColumn::Name, ImportControl::FoundName, ImportControl::ExistingName},
    {RomColumn::Type, ImportControl::FoundType, ImportControl::ExistingType},
    {RomColumn::Manufacturer, ImportControl::FoundManufacturer, ImportControl::ExistingManufacturer},
    {RomColumn::ModelNo, ImportControl::FoundModelNo, ImportControl::ExistingModelNo},
    {RomColumn::Note, ImportControl::FoundNote, ImportControl::ExistingNote},
    {RomColumn::LeftDifficulty, ImportControl::FoundLeftDifficulty, ImportControl::ExistingLeftDifficulty},
    {RomColumn::RightDifficulty, ImportControl::FoundRightDifficulty, ImportControl::ExistingRightDifficulty},
    {RomColumn::Left, ImportControl::FoundLeft, ImportControl::ExistingLeft},
    {RomColumn::Right, ImportControl::FoundRight, ImportControl::ExistingRight},
    {RomColumn::Format, ImportControl::FoundFormat, ImportControl::ExistingFormat},
    {RomColumn::Rarity, ImportControl::FoundRarity, ImportControl::ExistingRarity},
    {RomColumn::CPU, ImportControl::FoundCPU, ImportControl::ExistingCPU},
    {RomColumn::HmoveBlanks, ImportControl::FoundHmoveBlanks, ImportControl::ExistingHmoveBlanks},
    {RomColumn::XStart, ImportControl::FoundXStart, ImportControl::ExistingXStart},
    {RomColumn::YStart, ImportControl::FoundYStart, ImportControl::ExistingYStart},
    {RomColumn::Width, ImportControl::FoundWidth, ImportControl::ExistingWidth},
    {RomColumn::Height, ImportControl::FoundHeight, ImportControl::ExistingHeight},
    {RomColumn::FrameRate, ImportControl::FoundFrameRate, ImportControl::ExistingFrameRate},
}};

constexpr std::array<std::pair<ImportControl, ImportChoice>, 4> kChoiceButtons{{
    {ImportControl::ChooseFound, ImportChoice::ChooseFound},
    {ImportControl::AlwaysChooseFound, ImportChoice::AlwaysChooseFound},
    {ImportControl::KeepExisting, ImportChoice::KeepExisting},
    {ImportControl::AlwaysKeepExisting, ImportChoice::AlwaysKeepExisting},
}};

void SetFieldText(const QWidget& dialog, ImportControl control, const std::string& text) {
    const QString shown = TextCodec::ToQt(text);
    if (auto* line = DialogBuilder::Find<QLineEdit>(dialog, Id(control)))
        line->setText(shown);
    else if (auto* lines = DialogBuilder::Find<QPlainTextEdit>(dialog, Id(control)))
        lines->setPlainText(shown);
}

} // namespace

ImportDialog::ImportDialog(ImportRunState& state, MessagePump pump, QWidget* owner)
    : QDialog(owner), m_state(state), m_pump(std::move(pump)) {
    const DialogTemplate& dialog = DialogTables::ImportDialog();
    setObjectName(DialogBuilder::ControlName(dialog.id));
    setWindowTitle(TextCodec::ToQt(dialog.caption));
    setModal(false);
    DialogBuilder::Build(*this, dialog);
    setFixedSize(size());
    for (const auto& [control, choice] : kChoiceButtons) {
        const ImportChoice answer = choice;
        connect(&Button(Id(control)), &QPushButton::clicked, this, [this, answer] { Choose(answer); });
    }
    connect(&Button(Id(ImportControl::Ok)), &QPushButton::clicked, this, &QDialog::accept);
    connect(&Button(Id(ImportControl::Cancel)), &QPushButton::clicked, this, &QDialog::reject);
    EnableChoices(false);
}

ImportDialog::~ImportDialog() {
    EndWait();
}

QPushButton& ImportDialog::Button(int id) const {
    return *DialogBuilder::Find<QPushButton>(*this, id);
}

void ImportDialog::ShowEntries(const RomRecord& found, const RomRecord& existing) {
    m_found = found;
    m_existing = existing;
}

void ImportDialog::Refresh() {
    for (const ColumnFields& fields : kFields) {
        SetFieldText(*this, fields.found, m_found[fields.column]);
        SetFieldText(*this, fields.existing, m_existing[fields.column]);
    }
    SetFieldText(*this, ImportControl::StatusLine, m_statusLine);
}

void ImportDialog::EnableChoices(bool enabled) {
    for (const auto& [control, choice] : kChoiceButtons)
        Button(Id(control)).setEnabled(enabled);
}

void ImportDialog::WaitForChoice() {
    if (m_state.choice != ImportChoice::None || m_state.stopRequested || m_wait)
        return;
    // Sleeps until events arrive; a click, OK, Cancel, the close box or the application's end ends it.
    QEventLoop loop;
    m_wait = &loop;
    loop.exec();
    m_wait = nullptr;
}

bool ImportDialog::DispatchMessages() {
    return m_pump ? m_pump() : true;
}

void ImportDialog::StopRun() {
    if (isVisible())
        reject();
    else {
        m_state.stopRequested = true;
        EndWait();
    }
}

void ImportDialog::done(int result) {
    // OK, Cancel and the close box: the run stops; the window hides and goes when the run ends.
    m_state.stopRequested = true;
    EndWait();
    QDialog::done(result);
}

void ImportDialog::Choose(ImportChoice choice) {
    m_state.choice = choice;
    EndWait();
}

void ImportDialog::EndWait() {
    if (m_wait)
        m_wait->quit();
}
