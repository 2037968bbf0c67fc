/*
 * Runs the shared open-file dialog for a ROM and hands it a set-up callback that hides files of
 * unsuitable size. The callback puts a proxy model over the dialog's file system model, switches
 * to the detailed view, then fits the columns and places the window. Column fitting is also hooked
 * to folder changes, as each folder brings names of other lengths.
 */
#include "pages/RomFileChooser.h"

#include "ui/FileChooser.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {

constexpr int kFittedColumns = 4;

// The detailed list shows each of its first columns whole.
void FitColumns(QFileDialog& dialog) {
    for (QTreeView* list : dialog.findChildren<QTreeView*>())
        for (int column = 0; column < kFittedColumns; ++column)
            list->resizeColumnToContents(column);
}

// Width and height three fifths of the screen's, in its middle.
void CentreOnScreen(QFileDialog& dialog) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at 0,0 this gives 1152 by 648, with the top left corner at 960 -
    // 576 = 384 and 540 - 324 = 216.
    const int width = 3 * area.width() / 5;
    const int height = 3 * area.height() / 5;
    dialog.setGeometry(area.x() + area.width() / 2 - width / 2, area.y() + area.height() / 2 - height / 2,
                       width, height);
}

} // namespace

RomSizeProxyModel::RomSizeProxyModel(RomSizeFilter filter, QObject* parent)
    : QSortFilterProxyModel(parent), m_filter(filter) {}

bool RomSizeProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (!files)
        return true;
    // The row counts in the source model, so the index has to come from there and not from this
    // proxy.
    const QModelIndex index = files->index(sourceRow, 0, sourceParent);
    const QFileInfo info = files->fileInfo(index);
    // Folders, drives and whatever has no size of its own stay in the list.
    if (files->isDir(index) || !info.isFile())
        return true;
    // A negative size would turn into a huge number in the unsigned conversion, hence the floor of
    // 0.
    return RomSizeFilterLists(m_filter, std::uint64_t(std::max<qint64>(0, info.size())));
}

namespace RomFileChooser {

bool Choose(const RomSizeFilter& filter, std::string& pathBuffer, std::string_view initialFolder) {
    return FileChooser::ChooseFile(kFilter, pathBuffer, kTitle, initialFolder, [filter](QFileDialog& dialog) {
        // The dialog is the proxy's parent and deletes it with itself.
        dialog.setProxyModel(new RomSizeProxyModel(filter, &dialog));
        dialog.setViewMode(QFileDialog::Detail);
        // The file system model reads folders in the background, so rows can arrive after the fit
        // below; this fits again once they are in.
        if (auto* files = dialog.findChild<QFileSystemModel*>())
            QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                             [&dialog] { FitColumns(dialog); });
        QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog] { FitColumns(dialog); });
        FitColumns(dialog);
        CentreOnScreen(dialog);
    });
}

} // namespace RomFileChooser
