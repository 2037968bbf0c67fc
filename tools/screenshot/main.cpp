// tessaland-screenshot OUTPUT.png [ROM]: starts the application as a first run with ROM chosen last
// (settings in a temporary folder, so the user's own are not touched) and saves its window's picture.
#include "app/MainApp.h"
#include "app/MainDialog.h"
#include "platform/IniSettingsStorage.h"
#include "platform/ProcessPaths.h"
#include "shell/ProgramLocation.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <iostream>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: tessaland-screenshot OUTPUT.png [ROM]\n";
        return 2;
    }
    QTemporaryDir config;
    const std::string configFolder = TextCodec::FromQt(config.path());
    IniSettingsStorage settings(ProgramLocation::SettingsFilePath(configFolder), "Zoroduruz");
    if (argc > 2 && settings.Open()) {
        const std::string rom = TextCodec::FromQt(QDir(TextCodec::ToQt(argv[2])).absolutePath());
        settings.Write("LastBin", rom);
        settings.Write("QuickPick1", rom);
        settings.Write("RetryCount", "1");
        settings.Write("AutoVerify", "True");
        settings.Close();
    }

    MainApp app(ProcessPaths::ExecutablePath(), configFolder);
    int status = 1;
    // Taken once the main window runs; a message box at start-up (no database) would come first.
    QTimer::singleShot(1500, [&] {
        if (MainDialog* window = app.Window()) {
            status = window->grab().save(TextCodec::ToQt(argv[1]), "PNG") ? 0 : 1;
            window->reject();
        } else {
            QApplication::exit(1);
        }
    });
    app.Run("");
    if (status != 0)
        std::cerr << "tessaland-screenshot: cannot picture the main window into " << argv[1] << '\n';
    return status;
}
