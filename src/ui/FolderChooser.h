#pragma once
#include <QDialog>
#include <QString>

#include <string>
#include <string_view>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

/// The folder browser: a tree of folders with a line below that shows the selected folder's full path
/// and takes a typed one.
class FolderChooser : public QDialog {
public:
    FolderChooser(std::string_view title, std::string_view initialFolder, QWidget* parent = nullptr);

    /// Shows the browser; on confirmation the selected folder's path replaces result and the answer is
    /// true, on cancel result stays as it was.
    static bool ChooseFolder(std::string& result, std::string_view title, std::string_view initialFolder);

    /// The full path of the folder selected in the tree; empty when none is.
    const std::string& SelectedPath() const { return m_selectedPath; }
    QLineEdit* PathLine() const { return m_pathLine; }
    void SelectFolder(const QString& path);

    /// OK takes the folder typed into the line when it differs from the tree's; a typed path that
    /// names no folder is said below the line and the browser stays open.
    void accept() override;

private:
    void OnCurrentChanged();

    QFileSystemModel* m_model;
    QTreeView* m_tree;
    QLabel* m_selectedLabel;
    QLineEdit* m_pathLine;
    std::string m_selectedPath;
};
