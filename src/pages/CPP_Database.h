#pragma once
#include "ui/PageDialog.h"

/// The ROM information page (dialog 156): the current ROM's database entry.
class CPP_Database : public PageDialog {
public:
    static constexpr int kToolTipMilliseconds = 30000;

    explicit CPP_Database(QWidget* parent = nullptr);
};
