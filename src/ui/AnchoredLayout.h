#pragma once
#include "resources/DialogLayout.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

/// Moves and stretches a dialog's controls by their anchors when the dialog is larger than its table
/// size; never below that size, so the smallest window looks as the table draws it. The controls'
/// places are taken at the first resize, after the page has fitted them to the font.
class AnchoredLayout : public QObject {
    Q_OBJECT

public:
    /// dialog: the widget the controls were built into, at its table size.
    explicit AnchoredLayout(QWidget& dialog);

    /// A control that follows the dialog; a control without an anchor stays put.
    void Add(QWidget& control, Anchor anchor);
    /// The dialog's present size and its controls' present places become the ones it grows from: a
    /// page placed in the tab control, a little larger than its table, looks as the table draws it.
    void TakePlaces();
    /// Places every control for the dialog's present size.
    void Apply();

    /// Where a control of the table size goes in a dialog grown by growth.
    static QRect Place(const QRect& atTableSize, Anchor anchor, QSize growth);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeControlPlaces();

    struct Entry {
        QPointer<QWidget> control;
        Anchor anchor;
        QRect atTableSize;
    };

    QWidget& m_dialog;
    QSize m_tableSize;
    std::vector<Entry> m_entries;
    bool m_placesTaken = false;
};
