#pragma once
#include "platform/SerialPortList.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;

/// Device > Port: "Automatic" (discovery over every port) and one entry per serial port this machine
/// lists, one of them checked. The choice goes to the setting the port table is built from; a chosen
/// port that is no longer listed stays in the menu, marked missing.
class PortMenu : public QObject {
    Q_OBJECT

public:
    using PortLister = std::function<std::vector<SerialPortInfo>()>;

    /// automatic: the menu's "Automatic" entry, already in menu; chosenPort: the setting (empty: Automatic).
    PortMenu(QMenu& menu, QAction& automatic, std::string& chosenPort, PortLister listPorts, QObject* parent);

    /// Lists the ports again and checks the entry of the setting; runs whenever the menu opens.
    void Rebuild();
    /// Makes device the choice (empty: Automatic) and checks its entry; true when it is another port.
    bool Choose(const std::string& device);

    /// The entries after "Automatic", in menu order.
    const std::vector<QAction*>& PortActions() const { return m_portActions; }

    /// " (missing)" after a chosen port that the machine no longer lists.
    static constexpr const char* kMissingSuffix = " (missing)";

signals:
    /// The user chose another port than the one before.
    void Chosen();

private:
    QAction* AddEntry(const QString& text, const std::string& device);

    QMenu& m_menu;
    QAction& m_automatic;
    std::string& m_chosenPort;
    PortLister m_listPorts;
    QActionGroup* m_group;
    std::vector<QAction*> m_portActions;
};
