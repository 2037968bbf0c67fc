/*
 * Shows two versions of one ROM entry side by side and lets an import run pause until the user
 * picks one. ShowEntries only stores the pair, as the status line setter does; Refresh then writes
 * them into the fields. WaitForChoice spins a nested event loop, which a choice button ends
 * through Choose, and OK, Cancel or the close box through done. The answer travels back in the
 * ImportRunState that dialog and run share by reference, so that object must outlive the dialog.
 */
#include "pages/ImportDialog.h"

#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "ui/DialogBuilder.h"
#include "ui/TextCodec.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <array>

namespace {

/// Where each column is shown: its field on the found side and on the existing side.
struct ColumnFields {
    RomColumn column;
    ImportControl found;
    ImportControl existing;
};

// Refresh walks this table, so a column without a row here is not displayed. A missing row would
// not fail to compile: the array fills it with zeros.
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

// Serves both for connecting the buttons and for enabling them. OK and Cancel are left out, so
// they stay usable while the run is working.
constexpr std::array<std::pair<ImportControl, ImportChoice>, 4> kChoiceButtons{{
    {ImportControl::ChooseFound, ImportChoice::ChooseFound},
    {ImportControl::AlwaysChooseFound, ImportChoice::AlwaysChooseFound},
    {ImportControl::KeepExisting, ImportChoice::KeepExisting},
    {ImportControl::AlwaysKeepExisting, ImportChoice::AlwaysKeepExisting},
}};

constexpr const char* kDiffersDescription = "Differs from the other entry";
constexpr int kGapToOwner = 8;

void SetFieldText(const QWidget& dialog, ImportControl control, const std::string& text) {
    const QString shown = TextCodec::ToQt(text);
    if (auto* line = DialogBuilder::Find<QLineEdit>(dialog, Id(control))) {
        // A value wider than its field is read from its beginning; the whole of it is in the tip.
        line->setText(shown);
        // Has to follow setText, which leaves the cursor at the end of the text.
        line->setCursorPosition(0);
        line->setToolTip(shown);
    } else if (auto* lines = DialogBuilder::Find<QPlainTextEdit>(dialog, Id(control)))
        lines->setPlainText(shown);
}

// A field whose two sides disagree stands out in bold and says so to a screen reader.
void MarkDiffering(const QWidget& dialog, ImportControl control, bool differs) {
    QWidget* field = DialogBuilder::Find<QWidget>(dialog, Id(control));
    if (!field)
        return;
    // The fields are reused for the next pair, so a false value must also undo the bold and the
    // description left by the last one.
    QFont font = field->font();
    font.setBold(differs);
    field->setFont(font);
    field->setAccessibleDescription(differs ? QString::fromLatin1(kDiffersDescription) : QString());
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
        // C++17 does not let a lambda capture a structured binding, hence the plain copy.
        const ImportChoice answer = choice;
        connect(&Button(Id(control)), &QPushButton::clicked, this, [this, answer] { Choose(answer); });
    }
    // accept and reject both end in done, which is overridden here, so either button stops the
    // run.
    connect(&Button(Id(ImportControl::Ok)), &QPushButton::clicked, this, &QDialog::accept);
    connect(&Button(Id(ImportControl::Cancel)), &QPushButton::clicked, this, &QDialog::reject);
    EnableChoices(false);
}

// The place is worked out at each show event from where the owner is then, not once at
// construction.
void ImportDialog::showEvent(QShowEvent* event) {
    PlaceBesideOwner();
    QDialog::showEvent(event);
}

void ImportDialog::PlaceBesideOwner() {
    QWidget* owner = parentWidget();
    if (!owner)
        return;
    const QScreen* screen = owner->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect beside = owner->window()->frameGeometry();
    // Before the first show the frame may not be known yet; the size is then at least that of the
    // dialog itself.
    const QSize frame = frameGeometry().size().expandedTo(size());
    // Right of the main window where there is room, else left of it, else as far from it as the
    // screen allows; never past the screen's edges.
    int x = beside.right() + 1 + kGapToOwner;
    if (x + frame.width() > area.right() + 1)
        x = beside.left() - kGapToOwner - frame.width();
    // Example: screen 0 to 1919, owner at 100 and 1200 wide, dialog 700 wide. Right gives 1308,
    // which would end at 2008; left gives -608; the owner's centre 699 is left of 959, so x
    // becomes 1220.
    if (x < area.left())
        x = beside.center().x() < area.center().x() ? area.right() + 1 - frame.width() : area.left();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // forbids; a dialog wider than the screen starts at its left edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y =
        std::clamp(beside.top(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    move(x, y);
}

ImportDialog::~ImportDialog() {
    EndWait();
}

// The id must belong to a push button of the template, as the found pointer is dereferenced
// without a test.
QPushButton& ImportDialog::Button(int id) const {
    return *DialogBuilder::Find<QPushButton>(*this, id);
}

void ImportDialog::ShowEntries(const RomRecord& found, const RomRecord& existing) {
    m_found = found;
    m_existing = existing;
}

void ImportDialog::Refresh() {
    for (const ColumnFields& fields : kFields) {
        const std::string& found = m_found[fields.column];
        const std::string& existing = m_existing[fields.column];
        SetFieldText(*this, fields.found, found);
        SetFieldText(*this, fields.existing, existing);
        // As the merge compares: both sides hold a value, and they differ.
        const bool differs = !found.empty() && !existing.empty() && found != existing;
        // Both sides get the same mark. "CBS" against "Atari" turns both bold; "CBS" against an
        // empty field marks neither.
        MarkDiffering(*this, fields.found, differs);
        MarkDiffering(*this, fields.existing, differs);
    }
    SetFieldText(*this, ImportControl::StatusLine, m_statusLine);
}

void ImportDialog::EnableChoices(bool enabled) {
    for (const auto& [control, choice] : kChoiceButtons)
        Button(Id(control)).setEnabled(enabled);
}

void ImportDialog::WaitForChoice() {
    // Returns at once when an answer or a stop is already there, or when a wait is under way.
    // Nothing in this class sets choice back to None, so the run must do so before it asks again.
    if (m_state.choice != ImportChoice::None || m_state.stopRequested || m_wait)
        return;
    // Sleeps until events arrive; a click, OK, Cancel, the close box or the application's end ends it.
    QEventLoop loop;
    // Points to a local object: it is valid only during exec and is cleared right after. Waiting
    // and EndWait rely on that.
    m_wait = &loop;
    loop.exec();
    m_wait = nullptr;
}

bool ImportDialog::DispatchMessages() {
    return m_pump ? m_pump() : true;
}

void ImportDialog::StopRun() {
    // A visible dialog goes through done, which also hides it. A hidden one has nothing to close,
    // so only the flag and the loop are dealt with.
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
    // quit only marks the loop as ended; a handler called from that loop still runs to its end, so
    // the window is hidden before the run goes on.
    EndWait();
    QDialog::done(result);
}

void ImportDialog::Choose(ImportChoice choice) {
    m_state.choice = choice;
    EndWait();
}

// Does nothing when no wait is under way, so callers need not check.
void ImportDialog::EndWait() {
    if (m_wait)
        m_wait->quit();
}
