#pragma once
#include "platform/PumpMessages.h"

#include <functional>
#include <string>

class ImportDlg;
class MainDialog;
class MessageBoxPort;
class RomDatabase;

/// Joins menu command 135 to the import: the read-only test, the file chooser, the conflict dialog for
/// the run, and the final text on the status strip. One import at a time, and none while a download or
/// verify runs; other commands stay usable during the import.
class ImportLinks {
public:
    /// Asks for the .PRO file; the empty text when the user cancels.
    using ChooseProFile = std::function<std::string()>;

    ImportLinks(MainDialog& dialog, RomDatabase& database, MessageBoxPort& messages, PumpMessages pump,
                ChooseProFile choose = {});

    /// Gives the window its import command; this object must outlive its use.
    void Attach();
    /// Menu command 135.
    void ImportProFile();
    /// The conflict dialog of the run under way, or nullptr.
    ImportDlg* RunningDialog() const { return m_running; }

private:
    void Run();

    MainDialog& m_dialog;
    RomDatabase& m_database;
    MessageBoxPort& m_messages;
    PumpMessages m_pump;
    ChooseProFile m_choose;
    ImportDlg* m_running = nullptr;
};
