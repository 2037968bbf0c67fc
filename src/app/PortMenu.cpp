/*
 * Keeps a menu of checkable port entries in step with the machine's port list and with a setting
 * string held by reference. Rebuild reads that string to decide which entry is checked; Choose
 * writes it, and a triggered entry emits Chosen only if Choose reports a change. The menu, the
 * "Automatic" action and the string belong to the caller and must stay alive while this object
 * uses them.
 */
#include "app/PortMenu.h"

#include "ui/TextCodec.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

PortMenu::PortMenu(QMenu& menu, QAction& automatic, std::string& chosenPort, PortLister listPorts,
                   QObject* parent)
    : QObject(parent), m_menu(menu), m_automatic(automatic), m_chosenPort(chosenPort),
      m_listPorts(std::move(listPorts)), m_group(new QActionGroup(this)) {
    m_group->setExclusive(true);
    m_group->addAction(&m_automatic);
    m_automatic.setStatusTip(QStringLiteral("Look for the cartridge on every serial port"));
    m_menu.setAccessibleName(QStringLiteral("Port"));
    // Adapters come and go: the list is taken afresh each time the menu opens.
    connect(&m_menu, &QMenu::aboutToShow, this, &PortMenu::Rebuild);
    Rebuild();
}

void PortMenu::Rebuild() {
    // An entry leaves the group and the menu at once but is deleted later, so one whose signal is
    // still being delivered stays valid until the event loop runs again.
    for (QAction* action : m_portActions) {
        m_group->removeAction(action);
        m_menu.removeAction(action);
        action->deleteLater();
    }
    m_portActions.clear();

    const std::vector<SerialPortInfo> ports = m_listPorts();
    // An empty setting counts as listed, because "Automatic" stands for it and no missing entry is
    // needed.
    bool chosenListed = m_chosenPort.empty();
    for (const SerialPortInfo& port : ports) {
        const QString text = TextCodec::ToQt(port.devicePath) + QStringLiteral(" \u2014 ") +
                             TextCodec::ToQt(port.Description());
        QAction* action = AddEntry(text, port.devicePath);
        if (!port.byIdPath.empty())
            action->setToolTip(TextCodec::ToQt(port.byIdPath));
        // The setting may hold either path of a port. Without the emptiness test, an empty setting
        // would match every port that has no by-id path.
        if (m_chosenPort == port.devicePath || (!port.byIdPath.empty() && m_chosenPort == port.byIdPath)) {
            action->setChecked(true);
            chosenListed = true;
        }
    }
    if (!chosenListed)
        AddEntry(TextCodec::ToQt(m_chosenPort + kMissingSuffix), m_chosenPort)->setChecked(true);
    m_automatic.setChecked(m_chosenPort.empty());
}

QAction* PortMenu::AddEntry(const QString& text, const std::string& device) {
    // Numbered for the keyboard, 1 to 9 and then the letters, as "Automatic" takes the A.
    const std::size_t index = m_portActions.size();
    // Index 8 gives 9, index 9 gives B and index 33 gives Z; from index 34 on an entry has no
    // mnemonic.
    const QString mnemonic = index < 9        ? QString::number(index + 1)
                             : index < 9 + 25 ? QString(QChar(char('B' + (index - 9))))
                                              : QString();
    auto* action = new QAction(
        mnemonic.isEmpty() ? text : QStringLiteral("&") + mnemonic + QLatin1Char(' ') + text, &m_menu);
    action->setCheckable(true);
    // Choose finds the entry again by this name, so both must build it alike.
    action->setObjectName(QStringLiteral("port:") + TextCodec::ToQt(device));
    action->setStatusTip(QStringLiteral("Look for the cartridge on ") + TextCodec::ToQt(device) +
                         QStringLiteral(" only"));
    m_group->addAction(action);
    m_menu.addAction(action);
    m_portActions.push_back(action);
    // The device is captured by copy, since the port list it came from is gone when the user
    // clicks.
    connect(action, &QAction::triggered, this, [this, device] {
        if (Choose(device))
            emit Chosen();
    });
    return action;
}

bool PortMenu::Choose(const std::string& device) {
    // Compared before the assignment, and as text: going from a port's by-id path to its device
    // path counts as a change.
    const bool changed = device != m_chosenPort;
    m_chosenPort = device;
    m_automatic.setChecked(device.empty());
    for (QAction* action : m_portActions)
        if (action->objectName() == QStringLiteral("port:") + TextCodec::ToQt(device))
            action->setChecked(true);
    return changed;
}
