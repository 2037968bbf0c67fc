/*
 * Builds the menu bar from the menu table and keeps its check marks and the settings in step.
 * Build creates the actions and files them by command number; the constructor needs that lookup to
 * group the retry counts and set up the port menu. A chosen option goes to SetOption, which stores
 * the check mark's new state, while other table commands leave as CommandChosen. ShowSettings
 * works the other way, from settings to check marks. The recent files are rebuilt separately and
 * announce their path.
 */
#include "app/MainMenu.h"

#include "resources/MenuTable.h"
#include "shell/JobOptions.h"
#include "shell/RecentFileList.h"
#include "ui/TextCodec.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

// A command added here needs its own case in SetOption, whose default takes whatever is left as a
// retry count.
bool IsOption(MainCommand command) {
    switch (command) {
    case MainCommand::AutoDownload:
    case MainCommand::AutoVerify:
    case MainCommand::IncrementalDownload:
    case MainCommand::DetectScheme:
    case MainCommand::Retry0:
    case MainCommand::Retry1:
    case MainCommand::Retry2:
    case MainCommand::Retry3:
        return true;
    default:
        return false;
    }
}

// Relies on Retry0 to Retry3 having consecutive numbers.
MainCommand RetryCommand(int count) {
    return static_cast<MainCommand>(static_cast<int>(MainCommand::Retry0) + count);
}

} // namespace

MainMenu::MainMenu(QMenuBar& bar, AppSettings& settings, JobOptions& options, RecentFileList& recentFiles,
                   PortMenu::PortLister listPorts, QObject* parent)
    : QObject(parent), m_bar(bar), m_settings(settings), m_options(options), m_recentFiles(recentFiles) {
    Build();
    auto* retries = new QActionGroup(this);
    retries->setExclusive(true);
    for (int count = 0; count <= 3; ++count)
        retries->addAction(Action(RetryCommand(count)));
    QAction* automatic = Action(MainCommand::PortAutomatic);
    m_portMenu = new PortMenu(*qobject_cast<QMenu*>(automatic->parent()), *automatic, m_settings.chosenPort,
                              std::move(listPorts), this);
    Action(MainCommand::RecentFile)->setEnabled(false);
    // The recent files are asked for each time the menu opens, so new entries appear in it.
    connect(m_fileMenu, &QMenu::aboutToShow, this, &MainMenu::RebuildRecentFileEntries);
    RebuildRecentFileEntries();
}

void MainMenu::Build() {
    std::vector<QMenu*> open; // the popup at each depth
    for (const MenuLine& line : MainMenuTable()) {
        const QString text = TextCodec::ToQt(line.text);
        if (line.depth == 0) {
            open = {m_bar.addMenu(text)};
            if (open.front()->title() == QStringLiteral("&File"))
                m_fileMenu = open.front();
            continue;
        }
        // Keeps the popups above this line's depth: after a submenu's depth 2 lines, a depth 1
        // line cuts the list to one popup, the top-level menu. A line may therefore be at most one
        // level deeper than the popups open before it.
        open.resize(std::size_t(line.depth));
        QMenu* menu = open.back();
        if (line.command == 0 && text.isEmpty()) {
            menu->addSeparator();
        } else if (line.command == 0) {
            open.push_back(menu->addMenu(text));
        } else {
            QAction* action = menu->addAction(text);
            action->setObjectName(QString::number(line.command));
            action->setCheckable(line.checkable);
            if (!line.shortcut.empty())
                action->setShortcut(QKeySequence(TextCodec::ToQt(line.shortcut)));
            m_actions.insert(line.command, action);
            const auto command = static_cast<MainCommand>(line.command);
            // The signal triggered comes from a user's choice and not from setChecked, so
            // ShowSettings does not run SetOption.
            connect(action, &QAction::triggered, this, [this, command] {
                if (IsOption(command))
                    SetOption(command);
                else
                    emit CommandChosen(command);
            });
        }
    }
}

QAction* MainMenu::Action(MainCommand command) const {
    // Gives nullptr for a command the table lacks; the callers here use the result untested.
    return m_actions.value(static_cast<int>(command), nullptr);
}

void MainMenu::RebuildRecentFileEntries() {
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        action->deleteLater();
    }
    m_recentActions.clear();
    QAction* placeholder = Action(MainCommand::RecentFile);
    const auto& entries = m_recentFiles.Entries();
    placeholder->setVisible(entries.empty());
    const QList<QAction*> actions = m_fileMenu->actions();
    const qsizetype at = actions.indexOf(placeholder);
    // Looked up after the old entries are gone. Inserting each entry before this same action keeps
    // the list's order; nullptr appends at the menu's end.
    QAction* before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        auto* action = new QAction(TextCodec::ToQt(m_recentFiles.MenuText(i)), m_fileMenu);
        action->setObjectName(QString::number(static_cast<int>(MainCommand::RecentFile) + int(i)));
        // The path is copied into the handler, so a later change to the list cannot alter what
        // this entry opens.
        const std::string path = entries[i];
        connect(action, &QAction::triggered, this, [this, path] { emit RecentFileChosen(path); });
        m_fileMenu->insertAction(before, action);
        m_recentActions.push_back(action);
    }
}

void MainMenu::ShowSettings() {
    // retryCount must be 0 to 3; the exclusive group clears the previous mark.
    Action(RetryCommand(m_settings.retryCount))->setChecked(true);
    Action(MainCommand::AutoVerify)->setChecked(m_settings.autoVerify == 1);
    Action(MainCommand::AutoDownload)->setChecked(m_settings.autoDownload == 1);
    Action(MainCommand::IncrementalDownload)->setChecked(m_settings.incrementalDownload == 1);
    Action(MainCommand::DetectScheme)->setChecked(m_settings.detectScheme == 1);
    m_portMenu->Rebuild();
}

void MainMenu::SetOption(MainCommand command) {
    const bool on = Action(command)->isChecked();
    switch (command) {
    case MainCommand::AutoDownload:
        m_settings.autoDownload = on ? 1 : 0;
        break;
    case MainCommand::AutoVerify:
        m_settings.autoVerify = on ? 1 : 0;
        break;
    case MainCommand::DetectScheme:
        m_settings.detectScheme = on ? 1 : 0;
        break;
    case MainCommand::IncrementalDownload:
        // Goes through m_options rather than the setting, so that whoever listens there for a
        // change hears of it.
        m_options.SetIncrementalDownload(on);
        break;
    default:
        // Retry2 less Retry0 gives a count of 2.
        SetRetryCount(static_cast<int>(command) - static_cast<int>(MainCommand::Retry0));
        break;
    }
}

void MainMenu::SetRetryCount(int count) {
    Action(RetryCommand(count))->setChecked(true);
    m_settings.retryCount = count;
}
