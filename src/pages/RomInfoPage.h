#pragma once
#include "database/RomInfoView.h"
#include "database/RomRecord.h"
#include "ui/PageDialog.h"

class MessageBoxes;

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>

/// The ROM information page (dialog 156): the current ROM's database entry, one control per field.
class RomInfoPage : public PageDialog, public RomInfoView {
    Q_OBJECT

public:
    static constexpr int kToolTipMilliseconds = 30000;

    explicit RomInfoPage(QWidget* parent = nullptr);

    RomRecord& CurrentRecord() override { return m_record; }
    /// The record into the controls (the hidden ones included).
    void Refresh() override { ValuesToControls(); }

    void ValuesToControls();
    /// The controls' texts into the record; a combo box gives what its edit part holds.
    void ControlsToValues();

    /// Whether a control holds a text the user typed that the record has not been given back to the
    /// database with: identification would replace it.
    bool HasUnsavedEdits() const;
    /// What the Name field holds now.
    std::string NameShown() const;
    /// Before the edits not yet written are replaced: "Save the changes to the record of NAME?" Yes
    /// runs save, No drops the edits. True to go on; false for Cancel, or a save that did not take
    /// (the edits are kept). fallbackName names the record when its Name field is empty.
    bool ConfirmEditsReplaced(MessageBoxes& messages, const std::string& caption,
                              const std::string& fallbackName, const std::function<void()>& save);

signals:
    /// The Save button 1068 was clicked.
    void SaveClicked();

private:
    /// What a control was last given, and the field's bytes it came from.
    struct Shown {
        QString text;
        std::string from;
    };

    RomRecord m_record;
    std::array<Shown, kRomColumnCount> m_shown;
};
