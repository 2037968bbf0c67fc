// tessaland-screenshot OUTPUT.png [ROM] [--database-page] [--font-size POINTS]
//                      [--multicart INFO.mul [--preview PREVIEW.png] [--drop FILE...]]: starts the
//                      application
// as a first run with
// ROM chosen last (settings in a temporary folder, so the user's own are not touched) and saves its
// window's picture. --database-page shows the Database tab; --font-size stands for a larger system
// font. With --multicart the info file is the last one used and the picture shows the Multicart tab,
// after the files of --drop were dropped on it; --preview also saves the menu preview window, its
// cursor moved down once. --size WIDTHxHEIGHT opens the window at that size (else at its smallest);
// --library FOLDER lists the folder on the Library tab, --filter TEXT filters it.
#include "app/MainApp.h"
#include "app/MainWindow.h"
#include "pages/LibraryPage.h"
#include "pages/MenuPreviewWindow.h"
#include "pages/MulticartPage.h"
#include "platform/IniSettingsStorage.h"
#include "platform/ProcessPaths.h"
#include "shell/ProgramLocation.h"
#include "ui/EntryGrid.h"
#include "ui/TabPageHost.h"
#include "ui/TextCodec.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string Absolute(const char* path) {
    return TextCodec::FromQt(QDir(TextCodec::ToQt(path)).absolutePath());
}

// The user clicks the Multicart tab, then drops the files on the grid's third row.
void ShowMulticartPage(MainWindow& window, const std::vector<std::string>& drops) {
    window.Tabs().SetCurrentIndex(2);
    emit window.Tabs().TabStripClicked(2);
    MulticartPage& page = window.Multicart();
    if (drops.empty())
        return;
    EntryGrid& grid = page.Grid();
    const QRect row = grid.visualRect(grid.model()->index(2, 2));
    page.FilesDropped(drops, grid.viewport()->mapTo(&window, row.center()));
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: tessaland-screenshot OUTPUT.png [ROM] [--database-page] [--font-size POINTS] "
                     "[--multicart INFO.mul [--preview PREVIEW.png] [--drop FILE...]]\n";
        return 2;
    }
    std::string rom;
    std::string infoFile;
    std::string previewFile;
    std::vector<std::string> drops;
    bool databasePage = false;
    std::string size;
    std::string library;
    QString filter;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--database-page") {
            databasePage = true;
        } else if (argument == "--font-size" && i + 1 < argc) {
            QFont font = QApplication::font();
            font.setPointSizeF(std::atof(argv[++i]));
            QApplication::setFont(font);
        } else if (argument == "--multicart" && i + 1 < argc)
            infoFile = Absolute(argv[++i]);
        else if (argument == "--size" && i + 1 < argc)
            size = argv[++i];
        else if (argument == "--library" && i + 1 < argc)
            library = Absolute(argv[++i]);
        else if (argument == "--filter" && i + 1 < argc)
            filter = TextCodec::ToQt(argv[++i]);
        else if (argument == "--preview" && i + 1 < argc)
            previewFile = Absolute(argv[++i]);
        else if (argument == "--drop")
            while (i + 1 < argc)
                drops.push_back(Absolute(argv[++i]));
        else
            rom = Absolute(argv[i]);
    }
    QTemporaryDir config;
    const std::string configFolder = TextCodec::FromQt(config.path());
    IniSettingsStorage settings(ProgramLocation::SettingsFilePath(configFolder), "Zoroduruz");
    if (settings.Open()) {
        if (!rom.empty()) {
            settings.Write("LastBin", rom);
            settings.Write("QuickPick1", rom);
            settings.Write("RetryCount", "1");
            settings.Write("AutoVerify", "True");
        }
        if (!infoFile.empty())
            settings.Write("LastMulti", infoFile);
        if (const std::size_t x = size.find('x'); x != std::string::npos) {
            settings.Write("WindowLeft", "0");
            settings.Write("WindowTop", "0");
            settings.Write("WindowWidth", size.substr(0, x));
            settings.Write("WindowHeight", size.substr(x + 1));
        }
        if (!library.empty())
            settings.Write("LibraryFolders", library);
        settings.Close();
    }

    MainApp app(ProcessPaths::ExecutablePath(), configFolder);
    int status = 1;
    // Taken once the main window runs; a message box at start-up (no database) would come first,
    // and is not answered: after 30 s without the window the picture is given up.
    QTimer watch;
    watch.setInterval(10);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        MainWindow* window = app.Window();
        const bool running = window && QApplication::activeModalWidget() == window;
        if (!running && std::chrono::steady_clock::now() < deadline)
            return;
        watch.stop();
        if (running) {
            if (!infoFile.empty())
                ShowMulticartPage(*window, drops);
            else if (databasePage)
                window->Tabs().SetCurrentIndex(1);
            else if (!library.empty()) {
                window->Tabs().SetCurrentIndex(3);
                emit window->Tabs().TabStripClicked(3);
                window->Library().SetFilterText(filter);
                window->Library().List().selectRow(0);
            }
            status = window->grab().save(TextCodec::ToQt(argv[1]), "PNG") ? 0 : 1;
            if (!previewFile.empty()) {
                window->Multicart().ShowMenuPreview();
                MenuPreviewWindow& preview = *window->Multicart().PreviewWindow();
                preview.MoveCursor(1);
                if (!preview.grab().save(TextCodec::ToQt(previewFile), "PNG"))
                    status = 1;
            }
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
