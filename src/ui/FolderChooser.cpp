/*
 * Lets the user pick a folder from a tree or type its path into a line below. A change of the
 * current tree row runs OnCurrentChanged, which stores the path in m_selectedPath and copies it to
 * the line. accept compares the line with that stored path and checks it on disk if the user has
 * changed it. ChooseFolder runs the dialog and hands out the result only after a confirmation.
 */
#include "ui/FolderChooser.h"

#include "platform/FolderSearch.h"
#include "ui/TextCodec.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <filesystem>

namespace {

// The browser's layout in pixels, measured from the top of the tree.
constexpr int kLeft = 10;
// The offsets count from the tree's top: the tree ends at 25 + 165 = 190, the label starts at 195
// and the path line at 210. The buttons follow at 238 and end at 268, in a dialog 278 high.
constexpr int kTreeTop = 25;
constexpr int kWidth = 290;
constexpr int kTreeHeight = 165;
constexpr int kLabelOffset = 170;
constexpr int kLabelHeight = 14;
constexpr int kLineOffset = 185;
constexpr int kLineHeight = 18;

QFont AddedControlFont(const QFont& base) {
    QFont font = base;
    font.setFamily(QStringLiteral("MS Sans Serif"));
    // A size in pixels does not grow with the screen's resolution, in keeping with the fixed pixel
    // heights of the label and the line.
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

} // namespace

FolderChooser::FolderChooser(std::string_view title, std::string_view initialFolder, QWidget* parent)
    : QDialog(parent), m_model(new QFileSystemModel(this)), m_tree(new QTreeView(this)),
      m_selectedLabel(new QLabel(QStringLiteral("Selected folder :"), this)),
      m_pathLine(new QLineEdit(this)) {
    setWindowTitle(TextCodec::ToQt(title));
    auto* titleLabel = new QLabel(TextCodec::ToQt(title), this);
    titleLabel->setGeometry(kLeft, 5, kWidth, 12);

    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QString());
    m_model->setReadOnly(true);
    m_tree->setModel(m_model);
    // Hides everything but the name column.
    for (int column = 1; column < m_model->columnCount(); ++column)
        m_tree->hideColumn(column);
    m_tree->header()->hide();
    m_tree->setGeometry(kLeft, kTreeTop, kWidth, kTreeHeight);

    m_selectedLabel->setGeometry(kLeft, kTreeTop + kLabelOffset, kWidth, kLabelHeight);
    m_selectedLabel->setFont(AddedControlFont(m_selectedLabel->font()));
    m_pathLine->setGeometry(kLeft, kTreeTop + kLineOffset, kWidth, kLineHeight);
    m_pathLine->setFont(AddedControlFont(m_pathLine->font()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setGeometry(kLeft, kTreeTop + kLineOffset + kLineHeight + 10, kWidth, 30);
    // accept is virtual, so OK runs the override below with its check of the typed path.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    setFixedSize(kLeft * 2 + kWidth, kTreeTop + kLineOffset + kLineHeight + 50);

    // The selection model exists only once the tree has its model, and the connection must be
    // there before SelectFolder so that the initial folder also reaches the path line.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderChooser::OnCurrentChanged);
    const std::string found = FindFolderIgnoringCase(initialFolder);
    if (!found.empty())
        SelectFolder(TextCodec::ToQt(found));
}

void FolderChooser::SelectFolder(const QString& path) {
    const QModelIndex index = m_model->index(path);
    if (!index.isValid())
        return;
    // Opens every ancestor, so that the row is not hidden inside a closed branch when it is
    // scrolled to.
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        m_tree->expand(parent);
    m_tree->expand(index);
    // Making the row current also fills the path line, through OnCurrentChanged.
    m_tree->setCurrentIndex(index);
    m_tree->scrollTo(index);
}

void FolderChooser::OnCurrentChanged() {
    const QModelIndex index = m_tree->currentIndex();
    m_selectedPath = index.isValid() ? TextCodec::FromQt(m_model->filePath(index)) : std::string();
    // Replaces whatever was typed, so the line and m_selectedPath agree again after each move in
    // the tree.
    m_pathLine->setText(TextCodec::ToQt(m_selectedPath));
}

void FolderChooser::accept() {
    const std::string typed = TextCodec::FromQt(m_pathLine->text().trimmed());
    // An empty line falls back on the folder selected in the tree, and an unchanged one needs no
    // check. Any other text must name an existing folder.
    if (!typed.empty() && typed != m_selectedPath) {
        std::error_code ignored;
        // With the error code argument a failed lookup does not throw but counts as no folder; the
        // dialog then stays open and the label shows the message.
        if (!std::filesystem::is_directory(typed, ignored)) {
            m_selectedLabel->setText(QStringLiteral("No such folder: ") + m_pathLine->text().trimmed());
            return;
        }
        m_selectedPath = typed;
    }
    QDialog::accept();
}

bool FolderChooser::ChooseFolder(std::string& result, std::string_view title,
                                 std::string_view initialFolder) {
    FolderChooser chooser(title, initialFolder);
    // The answer is the folder typed into the line or selected in the tree; without one the buffer
    // stays as it was, as on a cancel.
    if (chooser.exec() != QDialog::Accepted || chooser.SelectedPath().empty())
        return false;
    result = chooser.SelectedPath();
    return true;
}
