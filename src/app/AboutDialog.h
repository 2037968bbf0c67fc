#pragma once
#include <QDialog>

/// The About box (dialog 100): the picture, the product name and version, the maker's web address.
class AboutDialog : public QDialog {
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
