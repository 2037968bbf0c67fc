#pragma once
class QWidget;

/// A dialog's layout follows its controls' positions in dialog units; the fonts a platform puts in
/// place of the dialog font are wider or taller than the ones those units were drawn for. This pass,
/// run once the controls exist, fits what depends on the real font metrics.
namespace FitToFont {

/// For every label beside a control: one line, vertically centred on the control's first line, as
/// wide as its text needs (growing to the left into free room), elided with a tooltip when even that
/// is too little; the control takes the label's text as its accessible name. Group boxes get the gap
/// between their frame and the first row of controls that they keep on the left.
void Apply(QWidget& dialog);

/// The control a label stands beside: the nearest one starting at the label's right edge on its row.
QWidget* ControlBeside(const QWidget& label);

} // namespace FitToFont
