// tessaland-screenshot OUTPUT.png [ROM]: opens the main window as a first run with ROM chosen last
// (settings in a temporary folder, so the user's own are not touched) and saves its picture.
#include "app/MainDialog.h"
#include "app/ProgramLocation.h"
#include "platform/IniSettingsStorage.h"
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
    IniSettingsStorage recentStorage(ProgramLocation::RecentFileListPath(configFolder), "Recent File List");
    RecentFileList recentFiles(recentStorage);
    AppState state;

    MainDialog window(state, settings, recentFiles);
    window.Initialise();
    window.show();
    int status = 1;
    QTimer::singleShot(500, [&] {
        status = window.grab().save(TextCodec::ToQt(argv[1]), "PNG") ? 0 : 1;
        application.quit();
    });
    application.exec();
    if (status != 0)
        std::cerr << "tessaland-screenshot: cannot write " << argv[1] << '\n';
    return status;
}
