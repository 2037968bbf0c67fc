/*
 * Runs the page on which a multicart is put together, saved and built. m_selection holds the data;
 * ValuesToControls copies its paths, type and TV standard to the controls, and ControlsToValues
 * brings typed paths back, so handlers read the boxes first, change the selection, then show it
 * and refresh the readiness. m_saved is the state that unsaved changes are measured against, and
 * m_lastBuiltImage is the image that Create may replace unasked. The grid reports clicks, moves
 * and edits by signals, while databases, message boxes and progress come from m_services, which
 * may be null.
 */
#include "pages/MulticartPage.h"

#include "database/RomDatabase.h"
#include "multicart/AddRomFiles.h"
#include "multicart/MenuPreview.h"
#include "multicart/MenuTemplateFile.h"
#include "multicart/MenuTemplates.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSummary.h"
#include "multicart/NormaliseFilePath.h"
#include "pages/MenuPreviewWindow.h"
#include "pages/MulticartEntryDelegate.h"
#include "pages/MulticartServices.h"
#include "pages/MulticartTableModel.h"
#include "pages/RomFileChooser.h"
#include "platform/LetterCase.h"
#include "platform/PathParts.h"
#include "platform/RegularFile.h"
#include "ports/ProgressSink.h"
#include "resources/Bitmaps.h"
#include "resources/ControlIds.h"
#include "resources/DialogTables.h"
#include "resources/ResourceIds.h"
#include "shell/AppSettings.h"
#include "shell/SettingsStore.h"
#include "ui/BitmapButton.h"
#include "ui/DialogUnits.h"
#include "ui/EntryGrid.h"
#include "ui/FileChooser.h"
#include "ui/FolderChooser.h"
#include "ui/TextCodec.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>

namespace {

constexpr std::string_view kImageFilter = "Select Multicart Binary (*.BIN)|*.BIN|All Files (*.*)|*.*";
constexpr std::string_view kImageTitle = "Select Multicart Binary";
constexpr std::string_view kInfoFilter = "Select Multicart Info File (*.mul)|*.mul|All Files (*.*)|*.*";
constexpr std::string_view kInfoTitle = "Select Multicart Info File";
constexpr std::string_view kBulkLoadTitle = "Select Multi ROM Bulk Load Path";
constexpr std::string_view kImageExtension = ".BIN";

const QColor kGridLineColour(0, 0, 0);
const QColor kGridBackground(200, 200, 215);

struct ControlTip {
    MulticartControl control;
    const char* tip;
};

constexpr ControlTip kToolTips[] = {
    {MulticartControl::TypeList, "Choose Bankswitching Mode for the Multicart."},
    {MulticartControl::InfoPath, "This Info-File is used to store your selections on this page."},
    {MulticartControl::ChooseInfo, "Select Info-File."},
    {MulticartControl::Delete, "Delete current Info-File."},
    {MulticartControl::New, "Create new Info-File."},
    {MulticartControl::Save, "Save Info-File."},
    {MulticartControl::Grid, "Select the ROM-Files for your Multicart here."},
    {MulticartControl::ImagePath, "File-Path of the Multicart ROM that should be created."},
    {MulticartControl::ChooseImage, "Select Path for Multicart ROM."},
    {MulticartControl::Create, "Create Multicart-ROM now !"},
    {MulticartControl::Pal, "Start the Multicart-Menu in PAL mode."},
    {MulticartControl::Ntsc, "Start the Multicart-Menu in NTSC mode."},
    {MulticartControl::MoveUp, "Move selected Entry one Position up."},
    {MulticartControl::MoveDown, "Move selected Entry one Position down."},
    {MulticartControl::LoadFolder, "Load all files from selected directory."},
    {MulticartControl::MenuPreview, "Show the menu as the console will show it."},
};

// The length is tested first because substr would throw if the start wrapped below zero. The
// extension is compared in lower case, so "SET.MUL" passes. A path that cannot be examined counts
// as no file.
bool IsExistingInfoFile(const std::string& path) {
    std::error_code ignored;
    if (path.size() < 4 || !std::filesystem::is_regular_file(path, ignored))
        return false;
    return LowerCase(std::string_view(path).substr(path.size() - 4)) == ".mul";
}

// Shows a field in a path box unless the box shows it already, remembering the bytes it came from.
template <typename Shown> void ShowPath(QLineEdit& box, const std::string& field, Shown& shown) {
    const QString text = TextCodec::ToQt(field);
    // setText puts the text cursor at the end, so a box that already shows the text is left alone.
    if (box.text() != text)
        box.setText(text);
    // Both forms are kept because the conversion to QString may lose bytes; ControlsToValues needs
    // the pair to give back the original path.
    shown = {text, field};
}

// How much a larger system font enlarged the dialog over its own font.
double FontScale(const QFont& font) {
    // The dialog's width is measured in the font in use and in the same font at the dialog's point
    // size. If that gives 600 and 480 pixels the scale is 1.25; a smaller font yields 1.0, so the
    // grid does not shrink.
    const DialogTemplate& dialog = DialogTables::MulticartPage();
    QFont own = font;
    own.setPointSizeF(dialog.pointSize);
    return std::max(1.0, double(DialogUnits(font).X(dialog.width)) / DialogUnits(own).X(dialog.width));
}

// Picture 8 of the image strip, shown in column 0 of every entry row.
QPixmap EntryPicture() {
    return Bitmaps::StripImage(ResourceIds::kBitmapGridImages, ResourceIds::kGridEntryPicture,
                               ResourceIds::kGridImageWidth);
}

} // namespace

MulticartPage::MulticartPage(const AppSettings& settings, SettingsStorage& storage, QWidget* parent)
    : PageDialog(DialogTables::MulticartPage(), kToolTipMilliseconds, parent), m_ownMessages(this),
      m_settings(settings), m_storage(storage), m_model(new MulticartTableModel(m_selection, this)),
      m_delegate(
          new MulticartEntryDelegate(EntryPicture(), Bitmaps::Load(ResourceIds::kBitmapClearEntry), this)),
      m_grid(Control<EntryGrid>(Id(MulticartControl::Grid))),
      m_typeList(Control<QComboBox>(Id(MulticartControl::TypeList))),
      m_infoPath(Control<QLineEdit>(Id(MulticartControl::InfoPath))),
      m_imagePath(Control<QLineEdit>(Id(MulticartControl::ImagePath))),
      m_pal(Control<QRadioButton>(Id(MulticartControl::Pal))),
      m_ntsc(Control<QRadioButton>(Id(MulticartControl::Ntsc))),
      m_summary(Control<QLabel>(Id(MulticartControl::Summary))) {
    // The page and the selection share one stopwatch. Until SetServices brings another, it is the
    // page's own, so m_clickGuard is set before a click can ask for it.
    m_clickGuard = &m_ownStopwatch;
    m_selection.SetClickStopwatch(m_clickGuard);
    for (const MulticartType& type : MulticartTypes())
        m_typeList->addItem(TextCodec::ToQt(type.listText));
    m_grid->setModel(m_model);
    m_grid->SetDelegates(m_delegate, new MulticartEntryDelegate(EntryPicture(), QPixmap(), this));
    ConfigureGrid();
    GiveButtonsTheirImages();
    AddToolTips();
    FitTvButtons();
    m_pal->setChecked(true);
    Connect();
    ValuesToControls();
    // The untouched selection becomes the baseline, so a page on which nothing was changed has
    // nothing to ask about.
    RememberSaved();
    UpdateReadiness();
}

void MulticartPage::GiveButtonsTheirImages() {
    // Normal, pressed and disabled.
    const struct {
        MulticartControl control;
        int normal, pressed, disabled;
    } images[] = {
        {MulticartControl::Save, ResourceIds::kBitmapSave, ResourceIds::kBitmapSave,
         ResourceIds::kBitmapSaveDisabled},
        {MulticartControl::New, ResourceIds::kBitmapNew, ResourceIds::kBitmapNew, ResourceIds::kBitmapNew},
        {MulticartControl::Delete, ResourceIds::kBitmapDelete, ResourceIds::kBitmapDelete,
         ResourceIds::kBitmapDeleteDisabled},
        {MulticartControl::MoveUp, ResourceIds::kBitmapMoveUp, ResourceIds::kBitmapMoveUp,
         ResourceIds::kBitmapMoveUp},
        {MulticartControl::MoveDown, ResourceIds::kBitmapMoveDown, ResourceIds::kBitmapMoveDown,
         ResourceIds::kBitmapMoveDown},
        {MulticartControl::LoadFolder, ResourceIds::kBitmapLoadFolder, ResourceIds::kBitmapLoadFolder,
         ResourceIds::kBitmapLoadFolder},
    };
    for (const auto& image : images)
        if (auto* button = Control<BitmapButton>(Id(image.control)))
            button->SetImages(image.normal, image.pressed, image.disabled);
}

MulticartPage::~MulticartPage() {
    // The grid goes before the model it shows.
    m_grid->setModel(nullptr);
}

void MulticartPage::AddToolTips() {
    // A tip is also its control's accessible description, and names a control without text or label.
    for (const ControlTip& entry : kToolTips)
        ToolTips().Add(Id(entry.control), QString::fromLatin1(entry.tip));
    // The grid's tips come from where the mouse is: its cells and its fixed columns.
    const QString gridTip = ToolTips().TipOf(m_grid);
    for (QWidget* part :
         {m_grid->viewport(), static_cast<QWidget*>(&m_grid->FixedView()), m_grid->FixedView().viewport(),
          m_grid->FixedView().horizontalHeader()->viewport(), m_grid->horizontalHeader()->viewport()})
        ToolTips().Add(part, gridTip);
    // The labels stand before the boxes they name.
    Control<QLabel>(Id(MulticartControl::TypeLabel))->setBuddy(m_typeList);
    Control<QLabel>(Id(MulticartControl::InfoLabel))->setBuddy(m_infoPath);
    Control<QLabel>(Id(MulticartControl::ImageLabel))->setBuddy(m_imagePath);
}

// PAL and NTSC get the width their texts take in the font in use. The image path gives up that room,
// "..." and Create move along, and the row still ends under the buttons' column.
void MulticartPage::FitTvButtons() {
    if (m_pal->width() >= m_pal->sizeHint().width() && m_ntsc->width() >= m_ntsc->sizeHint().width())
        return;
    const int right = m_ntsc->geometry().right() + 1;
    // The right edge stays put and both buttons grow to the left. Say PAL is at 300 and NTSC at
    // 340, both 40 wide, but they want 50 and 60. The right edge is 380, NTSC starts at 320, PAL
    // at 270, and the shift is 30.
    const int ntscLeft = right - std::max(m_ntsc->width(), m_ntsc->sizeHint().width());
    // The minimum keeps PAL from moving right, so the shift is not negative and the image path
    // does not grow into its neighbours.
    const int palLeft = std::min(m_pal->x(), ntscLeft - m_pal->sizeHint().width());
    const int shift = m_pal->x() - palLeft;
    m_ntsc->setGeometry(ntscLeft, m_ntsc->y(), right - ntscLeft, m_ntsc->height());
    m_pal->setGeometry(palLeft, m_pal->y(), ntscLeft - palLeft, m_pal->height());
    for (MulticartControl moved : {MulticartControl::Create, MulticartControl::ChooseImage})
        Control(Id(moved))->move(Control(Id(moved))->pos() - QPoint(shift, 0));
    m_imagePath->resize(m_imagePath->width() - shift, m_imagePath->height());
}

// Runs at construction and again after each model reset, so it works out the widths afresh from
// the column table rather than from what the grid has now.
void MulticartPage::ConfigureGrid() {
    const auto columns = MulticartSelection::Columns();
    // The widths and the row height are drawn for the dialog's own font; a larger one scales them.
    const double scale = FontScale(font());
    std::vector<int> widths;
    for (const MulticartColumnLayout& column : columns)
        widths.push_back(int(std::lround(column.width * scale)));
    // A menu name of 13 capitals shows whole, also in a font wider than the dialog's own.
    const auto menuName = std::size_t(MulticartColumn::MenuName);
    const int capitals = m_grid->fontMetrics().horizontalAdvance(QStringLiteral("ABCDEFGHIJKLM"));
    // The extra 10 units, scaled like the widths, leave room beside the 13 capitals.
    widths[menuName] = std::max(widths[menuName], capitals + int(std::lround(10 * scale)));
    // The file path gives up width (down to a third of its own) so the row buttons stay in view.
    int others =
        m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid) + 2 * m_grid->frameWidth();
    // What the file path may use is the grid's width less the scroll bar, both frame edges and the
    // other columns.
    for (std::size_t column = 0; column < columns.size(); ++column)
        if (MulticartColumn(column) != MulticartColumn::FilePath)
            others += widths[column];
    const auto filePath = std::size_t(MulticartColumn::FilePath);
    // With a path width of 300, a grid of 600 and 450 taken by the rest, the path gets 150. If the
    // rest takes 550, the 50 left over is raised to a third, 100, and the grid scrolls sideways
    // instead.
    widths[filePath] = std::clamp(m_grid->width() - others, widths[filePath] / 3, widths[filePath]);

    int fixed = 0;
    // Counts the unbroken run of fixed columns from the left; a fixed column behind a movable one
    // would not be included.
    while (fixed < int(columns.size()) && columns[std::size_t(fixed)].fixed)
        ++fixed;
    m_grid->SetFixedColumnCount(fixed);
    for (std::size_t column = 0; column < columns.size(); ++column)
        m_grid->SetColumnWidth(int(column), widths[column]);
    m_grid->SetRowHeight(int(std::lround(MulticartSelection::kRowHeight * scale)));
    m_grid->SetColours(kGridLineColour, kGridBackground);
    m_grid->setMouseTracking(false);
}

void MulticartPage::Connect() {
    // Mouse clicks and the grid's own cell activation end in the same handler, so both obey the
    // click guard and the check for a type.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        OnCellClicked(MulticartTableModel::TableRow(index), index.column());
    });
    connect(m_grid, &EntryGrid::CellActivated, this, [this](const QModelIndex& index) {
        OnCellClicked(MulticartTableModel::TableRow(index), index.column());
    });
    connect(m_grid, &EntryGrid::ClearRequested, this,
            [this](const QModelIndex& index) { ClearEntry(MulticartTableModel::TableRow(index)); });
    connect(m_grid, &EntryGrid::MoveRequested, this, &MulticartPage::MoveEntry);
    connect(m_grid, &EntryGrid::HeaderClicked, this, &MulticartPage::SortEntries);
    connect(m_model, &MulticartTableModel::CellEdited, this, &MulticartPage::OnCellEdited);
    connect(m_model, &MulticartTableModel::FieldsUpdated, this, &MulticartPage::ValuesToControls);
    // A rebuilt table gets the grid's layout again: the header forgets it with the old rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MulticartPage::ConfigureGrid);
    // Names, order, type and TV standard: the summary and the preview follow every change.
    connect(m_model, &QAbstractItemModel::modelReset, this, &MulticartPage::RefreshSelectionViews);
    // An edited cell or a moved entry need not reset the model, so the summary and preview listen
    // to dataChanged as well.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &MulticartPage::RefreshSelectionViews);
    connect(m_model, &MulticartTableModel::FieldsUpdated, this, &MulticartPage::RefreshSelectionViews);
    m_infoPath->installEventFilter(this);

    // activated reports a choice by the user, unlike currentIndexChanged, so an index set by the
    // program does not start a change of type.
    connect(m_typeList, &QComboBox::activated, this, &MulticartPage::ChangeMulticartType);
    // textEdited stays silent on setText, so filling the boxes in ShowPath does not come back here
    // as an edit.
    for (QLineEdit* box : {m_infoPath, m_imagePath})
        connect(box, &QLineEdit::textEdited, this, [this] {
            ControlsToValues();
            UpdateReadiness();
        });
    m_imagePath->installEventFilter(this);
    // clicked is not sent by setChecked, so ValuesToControls can set the buttons without writing
    // to the selection.
    connect(m_pal, &QRadioButton::clicked, this, [this] { m_selection.SetTv(TvStandard::Pal); });
    connect(m_ntsc, &QRadioButton::clicked, this, [this] { m_selection.SetTv(TvStandard::Ntsc); });

    // The lambda takes no argument and so drops the checked flag that clicked carries; the
    // handlers are plain member functions without parameters.
    const auto button = [this](MulticartControl control, void (MulticartPage::*handler)()) {
        connect(Control<QPushButton>(Id(control)), &QPushButton::clicked, this,
                [this, handler] { (this->*handler)(); });
    };
    button(MulticartControl::ChooseInfo, &MulticartPage::ChooseInfoFile);
    button(MulticartControl::Save, &MulticartPage::SaveClicked);
    button(MulticartControl::New, &MulticartPage::NewClicked);
    button(MulticartControl::Delete, &MulticartPage::DeleteClicked);
    button(MulticartControl::ChooseImage, &MulticartPage::ChooseImagePath);
    button(MulticartControl::Create, &MulticartPage::CreateClicked);
    button(MulticartControl::LoadFolder, &MulticartPage::LoadFolderClicked);
    button(MulticartControl::MenuPreview, &MulticartPage::ShowMenuPreview);
    connect(Control<QPushButton>(Id(MulticartControl::MoveUp)), &QPushButton::clicked, this,
            [this] { MoveEntry(-1); });
    connect(Control<QPushButton>(Id(MulticartControl::MoveDown)), &QPushButton::clicked, this,
            [this] { MoveEntry(+1); });
}

bool MulticartPage::eventFilter(QObject* watched, QEvent* event) {
    // The event still goes on to the box afterwards, which needs it to end its own focus state.
    if (watched == m_imagePath && event->type() == QEvent::FocusOut)
        NormaliseImagePath();
    if (watched == m_infoPath && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            LoadTypedInfoFile();
            // The key press ends here, so the same Enter does not also reach the box or a default
            // button.
            return true;
        }
    }
    return PageDialog::eventFilter(watched, event);
}

void MulticartPage::SetServices(MulticartServices* services) {
    m_services = services;
    // Passing null goes back to the page's own stopwatch. The selection has to get the same
    // pointer, or the two would measure from different clocks.
    m_clickGuard = services ? &services->ClickStopwatch() : &m_ownStopwatch;
    m_selection.SetClickStopwatch(m_clickGuard);
}

MessageBoxes& MulticartPage::Messages() {
    return m_services ? m_services->Messages() : m_ownMessages;
}

// Returns true after it has told the user to choose a type, so a caller stops without a message of
// its own.
bool MulticartPage::NeedsType() {
    if (m_selection.Type())
        return false;
    Messages().Show({std::string(kSelectTypeCaption), std::string(kSelectTypeText), MessageIcon::None,
                     MessageButtons::Ok});
    return true;
}

// The selection wins here: text typed in a box and not yet taken over by ControlsToValues is
// overwritten.
void MulticartPage::ValuesToControls() {
    ShowPath(*m_infoPath, m_selection.InfoFilePath(), m_shownInfoPath);
    ShowPath(*m_imagePath, m_selection.ImagePath(), m_shownImagePath);
    // Setting the index would otherwise send the list's change signals, although the type is
    // already in the selection.
    const QSignalBlocker blocker(m_typeList);
    m_typeList->setCurrentIndex(m_selection.TypeIndex());
    (m_selection.Tv() == TvStandard::Ntsc ? m_ntsc : m_pal)->setChecked(true);
}

void MulticartPage::ControlsToValues() {
    // A path the user left alone keeps its bytes: a file name need not be valid in the locale's encoding.
    const std::string info =
        TextCodec::FromQtUnlessUnchanged(m_infoPath->text(), m_shownInfoPath.text, m_shownInfoPath.from);
    const std::string image =
        TextCodec::FromQtUnlessUnchanged(m_imagePath->text(), m_shownImagePath.text, m_shownImagePath.from);
    // A field is set when it differs and not otherwise, so handlers can begin with this method
    // without disturbing an unchanged selection.
    if (info != m_selection.InfoFilePath())
        m_selection.SetInfoFilePath(info);
    if (image != m_selection.ImagePath())
        m_selection.SetImagePath(image);
}

// Works from the selection and not from the boxes, so typed paths must have been taken over first.
// It also writes the hint to the status strip, so a message of another kind has to be shown after
// it.
void MulticartPage::UpdateReadiness() {
    const MulticartReadiness readiness = m_selection.Readiness();
    m_readinessHint = TextCodec::ToQt(readiness.statusText);
    // The buttons follow the selection on every tab, so they are right whenever the page is shown.
    Control(Id(MulticartControl::Create))->setEnabled(readiness.createEnabled);
    Control(Id(MulticartControl::Save))->setEnabled(readiness.saveAndDeleteEnabled);
    // Delete only for a file it can delete: an existing .mul.
    Control(Id(MulticartControl::Delete))
        ->setEnabled(readiness.saveAndDeleteEnabled && IsExistingInfoFile(m_selection.InfoFilePath()));
    // The hint is the status strip's only while this page is the selected tab.
    if (isHidden() || !m_services)
        return;
    m_services->Progress().SetText(readiness.statusText);
    m_services->Progress().RepaintNow();
}

void MulticartPage::ShowBatchResult(const std::string& result) {
    // No result: the type was missing and its message has been shown; nothing changed.
    if (result.empty() || !m_services)
        return;
    ValuesToControls();
    UpdateReadiness();
    // The result replaces the readiness hint.
    m_services->Progress().SetText(result);
    m_services->Progress().RepaintNow();
}

void MulticartPage::LoadLastInfoFile(const std::string& infoFilePath) {
    m_selection.SetInfoFilePath(infoFilePath);
    ValuesToControls();
    // The loaded selection has built no image yet. With the remembered file gone, the next Create
    // asks before it replaces an existing one.
    m_lastBuiltImage.reset();
    ::LoadInfoFile(m_selection);
    ValuesToControls();
    // What was just loaded becomes the baseline; without this the page would ask about unsaved
    // changes straight after loading.
    RememberSaved();
    UpdateReadiness();
}

MulticartPage::SavedSelection MulticartPage::CurrentSelection() const {
    SavedSelection current{
        m_selection.InfoFilePath(), m_selection.TypeIndex(), m_selection.ImagePath(), m_selection.Tv(), {}};
    // Entry rows count from 1, and LastEntryRow is included. The pairs are kept in row order, so
    // swapping two entries counts as a change just as a new name does.
    for (int row = 1; row <= m_selection.LastEntryRow(); ++row)
        current.entries.emplace_back(m_selection.Entry(row).menuName, m_selection.Entry(row).filePath);
    return current;
}

void MulticartPage::RememberSaved() {
    m_saved = CurrentSelection();
}

bool MulticartPage::HasUnsavedChanges() {
    // A path still waiting in a box is taken over first, which is why this check is not const.
    ControlsToValues();
    SavedSelection current = CurrentSelection();
    current.path = m_saved.path; // naming another file is no change of the selection
    return !(current == m_saved);
}

bool MulticartPage::MayDiscardChanges(const std::string& question) {
    if (!HasUnsavedChanges())
        return true;
    // An answer other than Yes, such as a closed box, keeps the changes.
    return Messages().Show({kInfoFileQuestionCaption, question, MessageIcon::Question,
                            MessageButtons::YesNo}) == MessageAnswer::Yes;
}

void MulticartPage::ShowStatus(const std::string& text) {
    // The strip belongs to the page of the selected tab, so a hidden page stays quiet.
    if (!m_services || isHidden())
        return;
    m_services->Progress().SetText(text);
    m_services->Progress().RepaintNow();
}

void MulticartPage::LoadTypedInfoFile() {
    ControlsToValues();
    const std::string typed = m_selection.InfoFilePath();
    std::error_code ignored;
    // An empty path, a folder and a path that cannot be examined end here as well, since the
    // error_code form reports them as no regular file instead of throwing.
    if (!std::filesystem::is_regular_file(typed, ignored)) {
        // Nothing to load: the path stays for Save to create the file.
        ShowStatus("No info file " + typed + " to load: Save creates it.");
        return;
    }
    if (!MayDiscardChanges("Load " + typed + " ? The changes not saved on this page will be lost !")) {
        // The box keeps the typed path: Save asks before it writes there.
        return;
    }
    // From here the old selection is given up: the remembered image goes with it, and the loaded
    // state becomes the new baseline below.
    m_lastBuiltImage.reset();
    ::LoadInfoFile(m_selection);
    ValuesToControls();
    RememberSaved();
    UpdateReadiness();
    ShowStatus("Loaded " + typed + ".");
}

void MulticartPage::RefreshSelectionViews() {
    const MulticartSummary summary = SummariseSelection(m_selection);
    const QString text = TextCodec::ToQt(summary.text);
    m_summary->setToolTip(text);
    // The label shows as much as fits its present width, ending in an ellipsis; the tool tip
    // carries the full text.
    m_summary->setText(m_summary->fontMetrics().elidedText(text, Qt::ElideRight, m_summary->width()));
    RefreshPreview();
}

void MulticartPage::RefreshPreview() {
    // Every change of the selection arrives here, so the work of making a menu image is skipped
    // while nobody sees it.
    if (!m_previewWindow || m_previewWindow->isHidden())
        return;
    const MulticartType* type = m_selection.Type();
    if (!type) {
        m_previewWindow->ShowNoMenu(TextCodec::ToQt(kSelectTypeText));
        return;
    }
    const std::string startDirectory = m_services ? m_services->StartDirectory() : std::string();
    // Without a start directory there is no place to look for a template file, so the built-in one
    // for the slot size is copied. Otherwise ChooseMenuTemplate decides, and a refusal text takes
    // the place of the picture.
    const MenuTemplateChoice menu = startDirectory.empty()
                                        ? MenuTemplateChoice{{BuiltInMenuTemplate(type->slotSize).begin(),
                                                              BuiltInMenuTemplate(type->slotSize).end()}}
                                        : ChooseMenuTemplate(*type, startDirectory);
    if (!menu.refusal.empty()) {
        m_previewWindow->ShowNoMenu(TextCodec::ToQt(menu.refusal));
        return;
    }
    // The window compares the image with the one it shows, so a change that leaves the menu bytes
    // alone does not start the menu again.
    m_previewWindow->ShowMenu(MenuImageFor(m_selection, menu.bytes), type->slotSize, m_selection.Tv());
    // Stella runs the 4K type's scheme; the image must have been built.
    const bool built = type->index == 0 && std::filesystem::is_regular_file(m_selection.ImagePath());
    // An empty path switches the emulator button off, as for a type other than the first or an
    // image that does not exist yet.
    m_previewWindow->SetStellaImage(built ? m_selection.ImagePath() : std::string());
}

void MulticartPage::ShowMenuPreview() {
    // Made on first use and kept; as a child of the page it is destroyed with it. Closing the
    // dialog hides it, and the next call shows the same window.
    if (!m_previewWindow)
        m_previewWindow = new MenuPreviewWindow(this);
    // The window must be visible before RefreshPreview, which passes over a hidden one.
    m_previewWindow->show();
    m_previewWindow->raise();
    m_previewWindow->activateWindow();
    RefreshPreview();
}

std::string MulticartPage::InfoFilePathForSettings() {
    ControlsToValues();
    return m_selection.InfoFilePath();
}

bool MulticartPage::TakesRowClicks() const {
    // ChooseRomForEntry starts this stopwatch when its file chooser closes. Clicks that reach the
    // grid within kClickGuardSeconds after that are dropped, so a leftover click does not open the
    // chooser again.
    return m_clickGuard->ElapsedSeconds() >= kClickGuardSeconds;
}

void MulticartPage::OnCellClicked(int row, int column) {
    if (!TakesRowClicks() || row < 0)
        return;
    // The type is asked for before row 0 is turned away, so a click there also brings up the
    // message when no type is chosen.
    if (NeedsType() || row == 0)
        return;
    if (MulticartColumn(column) == MulticartColumn::Clear)
        ClearEntry(row);
    else if (MulticartColumn(column) == MulticartColumn::Choose)
        ChooseRomForEntry(row);
}

void MulticartPage::ChooseRomForEntry(int row) {
    const MulticartType* type = m_selection.Type();
    if (!type || !m_selection.IsEntryRow(row) || !m_services)
        return;
    // The folder used last comes first; with none stored, the folder of the ROM file in the
    // settings serves.
    std::string folder = SettingsStore::ReadMultiFilePath(m_storage);
    if (folder.empty())
        folder = FolderOfPath(m_settings.romFileText);
    std::string chosen;
    const bool wasChosen = RomFileChooser::Choose(RomSizeFilterFor(*type), chosen, folder);
    // A cancelled choice stores the folder too, so a folder borrowed from the settings is the
    // remembered one from then on.
    SettingsStore::WriteMultiFilePath(m_storage, wasChosen ? FolderOfPath(chosen) : folder);
    // Started after the chooser has closed and before the cancel check, so that both ways out are
    // guarded.
    m_clickGuard->Start();
    if (!wasChosen)
        return;
    // The boxes are filled again if the ROM was placed; the readiness is refreshed in either case.
    if (PlaceChosenRom(m_selection, row, chosen, m_services->Database(), Messages()))
        ValuesToControls();
    UpdateReadiness();
}

void MulticartPage::ClearEntry(int row) {
    // ClearRequested comes here without passing OnCellClicked, so type and row are checked again.
    if (NeedsType() || !m_selection.IsEntryRow(row))
        return;
    m_selection.ClearEntry(row);
    ValuesToControls();
    UpdateReadiness();
}

CellRange MulticartPage::SelectedRange() const {
    const QModelIndexList cells = m_grid->selectionModel()->selectedIndexes();
    if (cells.isEmpty())
        return {-1, -1, -1, -1};
    // The opposite extremes let the first cell set both ends. The result is the rectangle around
    // the selection: cells in rows 2 and 5 give rows 2 to 5, whether or not 3 and 4 are selected.
    CellRange range{INT_MAX, INT_MIN, INT_MAX, INT_MIN};
    for (const QModelIndex& cell : cells) {
        const int row = MulticartTableModel::TableRow(cell);
        range.firstRow = std::min(range.firstRow, row);
        range.lastRow = std::max(range.lastRow, row);
        range.firstColumn = std::min(range.firstColumn, cell.column());
        range.lastColumn = std::max(range.lastColumn, cell.column());
    }
    return range;
}

void MulticartPage::MoveEntry(int step) {
    const CellRange range = SelectedRange();
    const std::optional<int> moved =
        step < 0 ? m_selection.MoveEntryUp(range) : m_selection.MoveEntryDown(range);
    // No value means that nothing was moved, and the selection in the grid stays as it is.
    if (!moved)
        return;
    // The moved entry stays selected (its name and path cells), the focus cell goes with it.
    const int column =
        m_grid->currentIndex().isValid() ? m_grid->currentIndex().column() : int(MulticartColumn::MenuName);
    QItemSelectionModel& cells = *m_grid->selectionModel();
    cells.select(QItemSelection(m_model->IndexOf(*moved, int(MulticartColumn::Picture)),
                                m_model->IndexOf(*moved, int(MulticartColumn::FilePath))),
                 QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the focus cell without touching the selection made just above, which the
    // usual way of setting the current cell would replace.
    cells.setCurrentIndex(m_model->IndexOf(*moved, column), QItemSelectionModel::NoUpdate);
    m_grid->scrollTo(m_model->IndexOf(*moved, column));
    m_grid->viewport()->repaint();
}

void MulticartPage::SortEntries(int column) {
    // Selected cells stand for positions, and after the sort those positions hold other entries.
    // Clearing them first keeps a later move from acting on an entry the user did not pick.
    m_grid->selectionModel()->clearSelection();
    m_grid->selectionModel()->clearCurrentIndex();
    m_selection.SortEntries(column);
    m_grid->viewport()->update();
}

void MulticartPage::ChangeMulticartType(int index) {
    m_selection.ChangeMulticartType(index, Messages());
    // The list already shows the user's choice, but the selection has the last word; this puts the
    // list back if the type there is a different one.
    ValuesToControls();
    UpdateReadiness();
}

void MulticartPage::OnCellEdited(int row, int column, const std::string& previousText) {
    if (MulticartColumn(column) == MulticartColumn::MenuName) {
        m_selection.FinishMenuNameEdit(row);
        UpdateReadiness();
    } else if (MulticartColumn(column) == MulticartColumn::FilePath) {
        // Its messages wait until the editor has closed.
        QTimer::singleShot(0, this, [this, row, previousText] {
            AcceptTypedPath(row, previousText);
            UpdateReadiness();
        });
    }
}

// A path typed into a row is taken like a file chosen for it: admitted, it replaces the row (the menu
// name follows the file); refused, or naming no readable file, the row gets its old path back. An
// emptied path frees the row and leaves its menu name alone.
void MulticartPage::AcceptTypedPath(int row, const std::string& previousText) {
    // The call was put off, so the row is checked again now that it runs.
    if (!m_selection.IsEntryRow(row))
        return;
    const std::string typed = m_selection.Entry(row).filePath;
    if (typed.empty() || typed == previousText)
        return;
    // The old path goes back before the file is looked at, so the refusals below need no undoing;
    // a successful placement then writes the new one.
    m_selection.SetCellText(row, int(MulticartColumn::FilePath), previousText);
    // A size of 0 stands for a file that cannot be read and for an empty one alike, and both are
    // refused.
    if (FileSizeOf(typed) == 0) {
        Messages().Show(
            {"File not found.", "Could not find Image " + typed, MessageIcon::None, MessageButtons::Ok});
        return;
    }
    if (m_services)
        PlaceChosenRom(m_selection, row, typed, m_services->Database(), Messages());
}

void MulticartPage::NormaliseImagePath() {
    ControlsToValues();
    // A bare name puts the image beside the info file, not in whatever folder the program started in.
    std::string image = m_selection.ImagePath();
    const std::string infoFolder = FolderOfPath(m_selection.InfoFilePath());
    // With the info file /carts/set.mul, the bare name "menu" becomes /carts/menu. The plain
    // joining relies on FolderOfPath ending in its separator. A path that already has a folder is
    // left as it is.
    if (!image.empty() && FolderOfPath(image).empty() && !infoFolder.empty())
        image = infoFolder + image;
    m_selection.SetImagePath(NormaliseFilePath(image, kImageExtension));
    ValuesToControls();
}

void MulticartPage::ChooseImagePath() {
    ControlsToValues();
    std::string chosen;
    const std::string imageFolder = FolderOfPath(m_selection.ImagePath());
    // Without a folder in the image path, the chooser opens beside the info file.
    const std::string folder = imageFolder.empty() ? FolderOfPath(m_selection.InfoFilePath()) : imageFolder;
    if (FileChooser::ChooseFile(kImageFilter, chosen, kImageTitle, folder))
        m_selection.SetImagePath(chosen);
    // Must come before NormaliseImagePath, which starts by reading the boxes: with the old text
    // still in the box, it would put the old path back over the chosen one.
    ValuesToControls();
    NormaliseImagePath();
    UpdateReadiness();
}

void MulticartPage::FilesDropped(const std::vector<std::string>& paths, QPoint dropPoint) {
    if (!m_services)
        return;
    // The row of the grid's current cell takes precedence; where the files were dropped matters
    // when there is no such cell.
    int startRow = MulticartTableModel::TableRow(m_grid->currentIndex());
    if (startRow < 0) {
        // The drop point is in window coordinates and has to be mapped into the grid. Model rows
        // count from 0 and entry rows from 1, so a drop on model row 3 starts at entry row 4.
        const int modelRow = m_grid->RowAtGridPoint(m_grid->mapFrom(window(), dropPoint));
        // Off the rows (the header, above, below or beside the grid) the first entry row is taken.
        startRow = modelRow >= 0 ? modelRow + 1 : 1;
    }
    const AddedRomFiles added =
        AddDroppedFiles(m_selection, paths, startRow, m_services->Database(), Messages());
    ShowBatchResult(added.text);
}

void MulticartPage::LoadFolderClicked() {
    if (!m_services)
        return;
    // It opens at the folder loaded last.
    const std::string initialFolder = SettingsStore::ReadMultiFilePath(m_storage);
    std::string folder;
    if (!FolderChooser::ChooseFolder(folder, kBulkLoadTitle, initialFolder))
        return;
    // Stored before loading, so the folder is remembered however the load turns out.
    // ChooseRomForEntry reads the same setting.
    SettingsStore::WriteMultiFilePath(m_storage, folder);
    const AddedRomFiles added =
        BulkLoadFolder(m_selection, folder, m_services->Database(), Messages(), m_services->Progress());
    ShowBatchResult(added.text);
}

void MulticartPage::ChooseInfoFile() {
    // A path just typed is taken over first, since its folder is where the chooser opens and its
    // file is the one read after a cancel.
    ControlsToValues();
    std::string chosen;
    if (FileChooser::ChooseFile(kInfoFilter, chosen, kInfoTitle, FolderOfPath(m_selection.InfoFilePath())))
        m_selection.SetInfoFilePath(chosen);
    // Cancelled, the current file is read again: what was not saved goes.
    m_lastBuiltImage.reset();
    ::LoadInfoFile(m_selection);
    ValuesToControls();
    RememberSaved();
    UpdateReadiness();
}

void MulticartPage::SaveClicked() {
    ControlsToValues();
    // Another selection's file, or this one's after a change of type, is not written over unasked.
    if (const MulticartType* type = m_selection.Type()) {
        // Both paths are compared in normalised form, so a name typed without its extension is not
        // mistaken for another file.
        const std::string target = NormaliseFilePath(m_selection.InfoFilePath(), ".MUL");
        std::error_code ignored;
        if (std::filesystem::is_regular_file(target, ignored)) {
            std::string question;
            // At most one question is asked. A different target comes first; a changed type
            // matters when the target is the file this selection was last loaded from or saved to.
            if (target != NormaliseFilePath(m_saved.path, ".MUL"))
                question = "The info file " + target +
                           " holds another selection. Do you really want to replace it with this one ?";
            else if (m_saved.type != type->index)
                question = "The multicart type was changed to " + std::string(type->listText) +
                           ". Do you really "
                           "want to save the " +
                           std::string(type->listText) + " selection over " + target + " ?";
            if (!question.empty() &&
                Messages().Show({kInfoFileQuestionCaption, question, MessageIcon::Question,
                                 MessageButtons::YesNo}) != MessageAnswer::Yes)
                return;
        }
    }
    const InfoFileSave save = SaveInfoFile(m_selection, Messages());
    ValuesToControls();
    // After a failed or abandoned save the old baseline stays, so the changes still count as
    // unsaved.
    if (save.outcome == InfoFileSaveOutcome::Saved)
        RememberSaved();
    // A selection the user believes saved must be: a failed write is said.
    if (save.outcome == InfoFileSaveOutcome::WriteFailed)
        Messages().Show(
            {"Error.", "The info file " + m_selection.InfoFilePath() + " could not be written: " + save.cause,
             MessageIcon::Error, MessageButtons::Ok});
    UpdateReadiness();
    // Comes after UpdateReadiness, whose hint would otherwise replace this message at once.
    if (save.outcome == InfoFileSaveOutcome::Saved)
        ShowStatus("Saved " + m_selection.InfoFilePath() + ".");
}

void MulticartPage::NewClicked() {
    ControlsToValues();
    // Changes without entries (a type, a path, the TV standard) are asked about as entries are.
    const std::string question =
        "Do you really want to create a new Multicart Info File ? All current selections will be lost !";
    // A selection with content skips this question and goes on to NewInfoFile, which is given the
    // message boxes. On a refusal here, the paths taken over above still need their buttons
    // brought up to date.
    if (!m_selection.HasContent() && !MayDiscardChanges(question)) {
        UpdateReadiness();
        return;
    }
    m_lastBuiltImage.reset();
    if (NewInfoFile(m_selection, Messages()))
        RememberSaved();
    ValuesToControls();
    UpdateReadiness();
}

void MulticartPage::DeleteClicked() {
    ControlsToValues();
    // Forgotten before the outcome is known; if the file stays after all, the cost is one more
    // question at the next Create.
    m_lastBuiltImage.reset();
    DeleteInfoFile(m_selection, Messages());
    ValuesToControls();
    UpdateReadiness();
}

void MulticartPage::CreateClicked() {
    ControlsToValues();
    if (!m_services)
        return;
    // The file this selection's last Create wrote is replaced without asking; any other is asked about.
    const MulticartBuildResult built =
        m_services->BuildImage(m_selection, {MissingRomRule::Ask, ExistingImageRule::Ask, m_lastBuiltImage});
    // A build that wrote nothing leaves the earlier file remembered, so that one can still be
    // replaced without a question.
    if (built.written)
        m_lastBuiltImage = built.writtenFile;
}
