#include "pages/RomPage.h"

#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "shell/QuickPicks.h"
#include "ui/TextCodec.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const char* kQuickPickTip =
    "Right Click to select ROM-Image. Left Click to Download the chosen ROM.";
constexpr const char* kQuickPickKeysTip =
    "From the keyboard: Shift+F10 or the Menu key selects the ROM-Image.";

bool OpensContextMenu(const QKeyEvent& key) {
    return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

} // namespace

RomPage::RomPage(AppState& state, QWidget* parent)
    : PageDialog(DialogTables::RomPage(), kToolTipMilliseconds, parent), m_state(state),
      m_schemeList(Control<QComboBox>(Id(RomPageControl::SchemeList))),
      m_incremental(Control<QCheckBox>(Id(RomPageControl::Incremental))) {
    AddToolTips();
    connect(m_incremental, &QCheckBox::clicked, this, &RomPage::IncrementalClicked);
    connect(Control<QPushButton>(Id(RomPageControl::Browse)), &QPushButton::clicked, this,
            &RomPage::OnSelectRom);
    connect(Control<QPushButton>(Id(RomPageControl::Download)), &QPushButton::clicked, this,
            &RomPage::OnDownload);
    connect(Control<QPushButton>(Id(RomPageControl::Verify)), &QPushButton::clicked, this,
            &RomPage::OnVerify);
    std::vector<QPushButton*> quickPicks;
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number) {
        auto* button = Control<QPushButton>(QuickPicks::ButtonFor(number));
        connect(button, &QPushButton::clicked, this, [this, number] { emit QuickPickClicked(number); });
        // The keyboard's way to the right click.
        button->installEventFilter(this);
        quickPicks.push_back(button);
    }
    // Read and reached with Tab row by row, left to right, as they stand (quick pick 4 left of 3).
    std::sort(quickPicks.begin(), quickPicks.end(), [](const QWidget* a, const QWidget* b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    for (std::size_t i = 0; i < quickPicks.size(); ++i) {
        quickPicks[i]->raise();
        if (i > 0)
            setTabOrder(quickPicks[i - 1], quickPicks[i]);
    }
    // A typed or pasted path is identified when the edit ends (Enter, or the focus leaving the field).
    connect(Control<QLineEdit>(Id(RomPageControl::RomPath)), &QLineEdit::editingFinished, this, [this] {
        if (PathNamesAnotherFile())
            emit RomPathEdited();
    });
    // Only the user's choice is announced: the system's selections go through setCurrentIndex.
    connect(m_schemeList, &QComboBox::activated, this, [this] { emit SchemeChosen(); });
}

bool RomPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && OpensContextMenu(static_cast<QKeyEvent&>(*event))) {
        bool isNumber = false;
        const int id = watched->objectName().toInt(&isNumber);
        emit RightClicked(isNumber ? id : kNoControlId);
        return true;
    }
    return PageDialog::eventFilter(watched, event);
}

void RomPage::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard the menu belongs to the control with the focus, wherever the pointer is.
    QWidget* control = event->reason() == QContextMenuEvent::Keyboard ? focusWidget() : childAt(event->pos());
    bool isNumber = false;
    const int id = control ? control->objectName().toInt(&isNumber) : kNoControlId;
    emit RightClicked(isNumber ? id : kNoControlId);
    event->accept();
}

void RomPage::AddToolTips() {
    for (int number = 1; number <= AppSettings::kQuickPickCount; ++number)
        SetQuickPickCaption(number, "");
    ToolTips().Add(Id(RomPageControl::Verify),
                   QStringLiteral("Compare ROM-File to what is on the Morravine Cart."));
    ToolTips().Add(Id(RomPageControl::Download), QStringLiteral("Download ROM-File to the Morravine Cart."));
    ToolTips().Add(Id(RomPageControl::Incremental),
                   QStringLiteral("Only download the differences from the current cartridge content."));
    ToolTips().Add(Id(RomPageControl::SchemeList),
                   QStringLiteral("Choose the bankswitching mode for the current ROM-File."));
    ToolTips().Add(Id(RomPageControl::RomSize), QStringLiteral("Size of the chosen ROM-Image."));
    ToolTips().Add(Id(RomPageControl::RomPath),
                   QStringLiteral("File-Path of the ROM-Image that should be downloaded."));
    ToolTips().Add(Id(RomPageControl::Browse), QStringLiteral("Select ROM-Image."));
}

void RomPage::ValuesToControls() {
    auto* path = Control<QLineEdit>(Id(RomPageControl::RomPath));
    path->setText(TextCodec::ToQt(m_state.settings.romFileText));
    m_shownPath = path->text();
    m_shownPathFrom = m_state.settings.romFileText;
    auto* size = Control<QLabel>(Id(RomPageControl::RomSize));
    size->setText(TextCodec::ToQt(m_sizeText));
    // Named by the label beside it, the field would hide the size it shows.
    size->setAccessibleName(size->text().isEmpty() ? QStringLiteral("ROM Size")
                                                   : QStringLiteral("ROM Size: ") + size->text());
}

void RomPage::ControlsToValues() {
    // A path the user left alone keeps its bytes: a file name need not be valid in the locale's encoding.
    m_state.settings.romFileText = TextCodec::FromQtUnlessUnchanged(
        Control<QLineEdit>(Id(RomPageControl::RomPath))->text(), m_shownPath, m_shownPathFrom);
    m_sizeText = TextCodec::FromQt(Control<QLabel>(Id(RomPageControl::RomSize))->text());
}

void RomPage::SetRomPath(const std::string& path) {
    m_state.settings.romFileText = path;
    m_identifiedPath = path;
}

bool RomPage::PathNamesAnotherFile() const {
    const std::string shown = TextCodec::FromQtUnlessUnchanged(
        Control<QLineEdit>(Id(RomPageControl::RomPath))->text(), m_shownPath, m_shownPathFrom);
    return !shown.empty() && shown != m_identifiedPath;
}

void RomPage::FillSchemeList(const std::vector<std::string>& labels) {
    DialogBuilder::FillList(*m_schemeList, labels);
    // Filled, the list has no selection until identification or the user makes one.
    m_schemeList->setCurrentIndex(-1);
}

void RomPage::SelectScheme(int position) {
    // Only the user's choice (the activated signal) stores a scheme; this one does not emit it.
    m_schemeList->setCurrentIndex(position >= 0 && position < m_schemeList->count() ? position : -1);
}

int RomPage::SelectedScheme() const {
    return m_schemeList->currentIndex();
}

QPushButton& RomPage::Button(RomPageControl control) const {
    return *Control<QPushButton>(Id(control));
}

void RomPage::SetDownloadButtonText(const std::string& text) {
    Button(RomPageControl::Download).setText(TextCodec::ToQt(text));
}

void RomPage::SetVerifyButtonText(const std::string& text) {
    Button(RomPageControl::Verify).setText(TextCodec::ToQt(text));
}

void RomPage::EnableDownloadButton(bool enabled) {
    Button(RomPageControl::Download).setEnabled(enabled);
}

void RomPage::EnableVerifyButton(bool enabled) {
    Button(RomPageControl::Verify).setEnabled(enabled);
}

RomPageValues RomPage::TakeValues() {
    ControlsToValues();
    return {m_state.settings.romFileText, m_sizeText};
}

void RomPage::SetIncrementalCheck(bool checked) {
    m_incremental->setChecked(checked);
}

void RomPage::SetQuickPickCaption(int number, const std::string& caption) {
    auto* button = Control<QPushButton>(Id(RomPageControl::FirstQuickPick) + number - 1);
    if (!button)
        return;
    // A caption wider than the button loses its middle, not both ends; the tip keeps the whole path.
    const QString full = TextCodec::ToQt(caption);
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = full;
    const int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() -
                     2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) / 3;
    button->setText(button->fontMetrics().elidedText(full, Qt::ElideMiddle, room));
    QString tip =
        QString::fromLatin1(kQuickPickTip) + QLatin1Char('\n') + QString::fromLatin1(kQuickPickKeysTip);
    const std::string& path = m_state.settings.quickPicks[std::size_t(number - 1)];
    if (!caption.empty() && !path.empty())
        tip += QLatin1Char('\n') + TextCodec::ToQt(path);
    ToolTips().Add(button, tip);
    button->setAccessibleName(full.isEmpty() ? QStringLiteral("Quick Pick %1").arg(number) : full);
}

void RomPage::OnSelectRom() {
    emit SelectRomRequested();
}

void RomPage::OnDownload() {
    // The size and scheme that go out must be those of the file the field names now.
    if (PathNamesAnotherFile()) {
        m_typedPathKept = false;
        emit RomPathEdited();
        if (m_typedPathKept)
            return;
    }
    emit DownloadRequested();
}

void RomPage::OnVerify() {
    emit VerifyRequested();
}
