#pragma once
#include "resources/DialogLayout.h"
#include "ui/PageToolTips.h"

#include <QWidget>

/// The base of the tab pages: a dialog built from its table whose OK and Cancel do nothing, so that
/// Enter and Escape inside a page close neither the page nor the main window.
class PageDialog : public QWidget {
public:
    /// visibleMilliseconds: how long the page's tooltips stay up.
    PageDialog(const DialogTemplate& dialog, int visibleMilliseconds, QWidget* parent = nullptr);

    PageToolTips& ToolTips() { return *m_toolTips; }

    /// The control with that number on this page, or nullptr.
    template <typename Widget = QWidget> Widget* Control(int id) const;

protected:
    virtual void OnOK() {}
    virtual void OnCancel() {}
    void keyPressEvent(QKeyEvent* event) override;

private:
    PageToolTips* m_toolTips;
};

#include "ui/DialogBuilder.h"

template <typename Widget> Widget* PageDialog::Control(int id) const {
    return DialogBuilder::Find<Widget>(*this, id);
}
