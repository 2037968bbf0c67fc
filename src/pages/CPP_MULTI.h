#pragma once
#include "ui/PageDialog.h"

#include <QPoint>
#include <QString>

#include <string>
#include <vector>

/// The multicart page (dialog 168): the entries of a multicart and its image.
class CPP_MULTI : public PageDialog {
public:
    static constexpr int kToolTipMilliseconds = 30000;

    explicit CPP_MULTI(QWidget* parent = nullptr);

    /// Files dropped on the main window while this page is selected.
    void AddDroppedFiles(const std::vector<std::string>& paths, QPoint dropPoint);
    /// Checks whether a multicart can be created and words the hint for the status bar.
    void UpdateReadiness();
    QString ReadinessHint() const { return m_readinessHint; }

private:
    QString m_readinessHint;
};
