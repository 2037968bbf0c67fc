/*
 * Remembers the dialog's size together with its controls' places and, at each resize, works out
 * new places from the growth since then. Since the start is that remembered state and not the last
 * result, rounding does not add up over many resizes, and shrinking the dialog brings the controls
 * back.
 */
#include "ui/AnchoredLayout.h"

#include <QEvent>

#include <algorithm>

AnchoredLayout::AnchoredLayout(QWidget& dialog)
    : QObject(&dialog), m_dialog(dialog), m_tableSize(dialog.size()) {
    // As a child of the dialog, this object is deleted with it, so the filter and the reference to
    // the dialog do not outlive it.
    dialog.installEventFilter(this);
}

void AnchoredLayout::Add(QWidget& control, Anchor anchor) {
    if (anchor.left == 0 && anchor.top == 0 && anchor.right == 0 && anchor.bottom == 0)
        return;
    // The geometry noted here is provisional: the first Apply or TakePlaces replaces it. For a
    // control added after that, it stays the starting place.
    m_entries.push_back({&control, anchor, control.geometry()});
}

void AnchoredLayout::TakePlaces() {
    // Size and places must be taken at the same moment; otherwise growth would be counted from a
    // size the places do not belong to.
    m_tableSize = m_dialog.size();
    TakeControlPlaces();
}

void AnchoredLayout::TakeControlPlaces() {
    // The pointer turns null when a control is deleted, so such an entry is skipped.
    for (Entry& entry : m_entries)
        if (entry.control)
            entry.atTableSize = entry.control->geometry();
    m_placesTaken = true;
}

QRect AnchoredLayout::Place(const QRect& atTableSize, Anchor anchor, QSize growth) {
    // Anchors are percentages of the growth. For 50 pixels more width, left 0 and right 100
    // stretch a control by 50, 100 and 100 move it by 50, and 50 and 50 move it by 25.
    const auto share = [](int extent, int percent) { return extent * percent / 100; };
    return QRect(QPoint(atTableSize.left() + share(growth.width(), anchor.left),
                        atTableSize.top() + share(growth.height(), anchor.top)),
                 QPoint(atTableSize.right() + share(growth.width(), anchor.right),
                        atTableSize.bottom() + share(growth.height(), anchor.bottom)));
}

void AnchoredLayout::Apply() {
    // The places as the page left them after building (fitted to the font), at the table size.
    if (!m_placesTaken)
        TakeControlPlaces();
    const QSize growth(std::max(0, m_dialog.width() - m_tableSize.width()),
                       std::max(0, m_dialog.height() - m_tableSize.height()));
    for (const Entry& entry : m_entries)
        if (entry.control)
            entry.control->setGeometry(Place(entry.atTableSize, entry.anchor, growth));
}

bool AnchoredLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_dialog && event->type() == QEvent::Resize)
        Apply();
    // The event is passed on, so the dialog still handles its own resize.
    return QObject::eventFilter(watched, event);
}
