#include "ui/FitToFont.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <climits>

namespace FitToFont {
namespace {

/// A control has a number; a plain label or a group box has none.
bool IsNumbered(const QWidget& widget) {
    return !widget.objectName().isEmpty();
}

bool OverlapsVertically(const QRect& a, const QRect& b) {
    return a.top() <= b.bottom() && b.top() <= a.bottom();
}

bool OverlapsHorizontally(const QRect& a, const QRect& b) {
    return a.left() <= b.right() && b.left() <= a.right();
}

/// The siblings that take room beside a widget: shown the same way as it, not framing it.
std::vector<QWidget*> Neighbours(const QWidget& widget) {
    std::vector<QWidget*> neighbours;
    for (QObject* child : widget.parentWidget()->children()) {
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || sibling == &widget || sibling->isWindow() ||
            sibling->isVisibleTo(widget.parentWidget()) != widget.isVisibleTo(widget.parentWidget()))
            continue;
        if (sibling->geometry().contains(widget.geometry()))
            continue;
        neighbours.push_back(sibling);
    }
    return neighbours;
}

/// The height of a control's first line of text: the whole control, or one edit line of a taller one.
int FirstLineHeight(const QWidget& control) {
    if (qobject_cast<const QPlainTextEdit*>(&control)) {
        QLineEdit line;
        line.setFont(control.font());
        return std::min(control.height(), line.sizeHint().height());
    }
    return control.height();
}

void FitLabel(QLabel& label, QWidget& control) {
    label.setWordWrap(false);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QRect box = label.geometry();
    box.setTop(control.y());
    box.setHeight(FirstLineHeight(control));

    const QFontMetrics metrics(label.font());
    const QString text = label.text();
    const int gap = std::max(2, metrics.averageCharWidth() / 2);
    const int needed = metrics.horizontalAdvance(text) + gap;
    if (box.width() < needed) {
        // Room to the left, up to the nearest neighbour on the row or the dialog's edge.
        int leftmost = std::min(box.left(), gap);
        for (QWidget* neighbour : Neighbours(label)) {
            const QRect other = neighbour->geometry();
            if (other.right() < box.left() && OverlapsVertically(other, box))
                leftmost = std::max(leftmost, other.right() + 1 + gap);
        }
        box.setLeft(std::max(leftmost, box.right() + 1 - needed));
    }
    label.setGeometry(box);
    if (box.width() < needed) {
        label.setToolTip(text);
        label.setAccessibleName(text);
        label.setText(metrics.elidedText(text, Qt::ElideRight, box.width() - gap));
    }
    if (control.accessibleName().isEmpty())
        control.setAccessibleName(text.trimmed());
}

void FitGroupBox(QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    // Inside the frame, as the style lays it out.
    const QRect inside = group.contentsRect();

    const QRect outer = group.geometry();
    int firstRow = INT_MAX, leftmost = INT_MAX;
    for (QWidget* neighbour : Neighbours(group)) {
        const QRect other = neighbour->geometry();
        if (outer.contains(other)) {
            firstRow = std::min(firstRow, other.top());
            leftmost = std::min(leftmost, other.left());
        }
    }
    if (firstRow == INT_MAX)
        return;
    const int leftGap = leftmost - (outer.left() + inside.left());
    // The box grows upwards until the first row has that gap too, but its title and the frame line
    // under the title stay clear of the controls above.
    int top = firstRow - leftGap - inside.top();
    for (QWidget* neighbour : Neighbours(group)) {
        const QRect other = neighbour->geometry();
        if (other.top() >= outer.top() || !OverlapsHorizontally(other, outer))
            continue;
        top = std::max(top, other.bottom() + 2 - title.bottom());
        if (OverlapsHorizontally(other, title.translated(outer.left(), 0)))
            top = std::max(top, other.bottom() + 2 - title.top());
    }
    if (top >= outer.top())
        return;
    QRect moved = outer;
    moved.setTop(top);
    group.setGeometry(moved);
}

} // namespace

QWidget* ControlBeside(const QWidget& label) {
    const QRect box = label.geometry();
    const int reach = std::max(4, label.fontMetrics().averageCharWidth());
    QWidget* nearest = nullptr;
    for (QWidget* neighbour : Neighbours(label)) {
        const QRect other = neighbour->geometry();
        if (!IsNumbered(*neighbour) || !OverlapsVertically(other, box))
            continue;
        const int distance = other.left() - (box.right() + 1);
        if (distance < -reach / 2 || distance > reach)
            continue;
        if (!nearest || other.left() < nearest->x())
            nearest = neighbour;
    }
    return nearest;
}

void Apply(QWidget& dialog) {
    for (QObject* child : dialog.children()) {
        auto* label = qobject_cast<QLabel*>(child);
        if (!label || IsNumbered(*label) || label->text().isEmpty())
            continue;
        if (QWidget* control = ControlBeside(*label))
            FitLabel(*label, *control);
    }
    for (QObject* child : dialog.children())
        if (auto* group = qobject_cast<QGroupBox*>(child))
            FitGroupBox(*group);
}

} // namespace FitToFont
