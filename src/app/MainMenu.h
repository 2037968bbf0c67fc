#pragma once
#include "app/PortMenu.h"
#include "resources/MenuCommands.h"
#include "shell/AppSettings.h"

#include <QHash>
#include <QObject>

#include <string>
#include <vector>

class JobOptions;
class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class RecentFileList;

/// The main window's menu bar, built from the menu table: the commands, the ten recent files, Device >
/// Port, and the options, whose check marks follow the settings. The options are set here; every other
/// command is announced.
class MainMenu : public QObject {
    Q_OBJECT

public:
    MainMenu(QMenuBar& bar, AppSettings& settings, JobOptions& options, RecentFileList& recentFiles,
             PortMenu::PortLister listPorts, QObject* parent);

    QMenuBar& Bar() const { return m_bar; }
    QAction* Action(MainCommand command) const;
    /// Device > Port.
    PortMenu& Ports() const { return *m_portMenu; }
    /// The File menu's recent-file entries as the menu last showed them, newest first.
    const std::vector<QAction*>& RecentFileActions() const { return m_recentActions; }

    /// The check marks and Device > Port as the settings have them.
    void ShowSettings();
    /// An option command: the setting follows the check mark the menu has just flipped.
    void SetOption(MainCommand command);

signals:
    /// A command other than an option was chosen.
    void CommandChosen(MainCommand command);
    /// A recent-file entry was chosen.
    void RecentFileChosen(const std::string& path);

private:
    void Build();
    void RebuildRecentFileEntries();
    void SetRetryCount(int count);

    QMenuBar& m_bar;
    AppSettings& m_settings;
    JobOptions& m_options;
    RecentFileList& m_recentFiles;
    QHash<int, QAction*> m_actions;
    QMenu* m_fileMenu = nullptr;
    std::vector<QAction*> m_recentActions;
    PortMenu* m_portMenu = nullptr;
};
