// tessaland-screenshot [--font-size POINTS] OUTPUT.png [ROM]: starts the application as a first run with ROM chosen last
// (settings in a temporary folder, so the user's own are not touched) and saves its window's picture
// with the ROM page in OUTPUT.png and with the Database page in OUTPUT-database.png. --font-size
// stands for a larger system font.
#include "app/MainApp.h"
#include "app/MainDialog.h"
#include "platform/IniSettingsStorage.h"
#include "platform/ProcessPaths.h"
#include "shell/ProgramLocation.h"
#include "ui/TabPageHost.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() > 1 && args[0] == "--font-size") {
        QFont font = QApplication::font();
        font.setPointSizeF(std::atof(args[1].c_str()));
        QApplication::setFont(font);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty()) {
        std::cerr << "usage: tessaland-screenshot [--font-size POINTS] OUTPUT.png [ROM]\n";
        return 2;
    }
    QTemporaryDir config;
    const std::string configFolder = TextCodec::FromQt(config.path());
    IniSettingsStorage settings(ProgramLocation::SettingsFilePath(configFolder), "Zoroduruz");
    if (args.size() > 1 && settings.Open()) {
        const std::string rom = TextCodec::FromQt(QDir(TextCodec::ToQt(args[1])).absolutePath());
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
            QString output = TextCodec::ToQt(args[0]);
            const bool romPage = window->grab().save(output, "PNG");
            window->Tabs().SetCurrentIndex(1);
            output.replace(QRegularExpression(QStringLiteral("\\.png$")), QStringLiteral("-database.png"));
            const bool databasePage = window->grab().save(output, "PNG");
            status = romPage && databasePage ? 0 : 1;
            window->reject();
        } else {
            QApplication::exit(1);
        }
    });
    app.Run("");
    if (status != 0)
        std::cerr << "tessaland-screenshot: cannot picture the main window into " << args[0] << '\n';
    return status;
}
