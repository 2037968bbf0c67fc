// tessaland: the application with its window.
#include "app/MainApp.h"
#include "platform/ProcessPaths.h"

#include <QApplication>

#include <string>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaland"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALAND_VERSION));

    // The arguments Qt has not taken for itself, as one text, the way the system hands them over.
    std::string commandLineText;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLineText += ' ';
        commandLineText += argv[i];
    }

    MainApp app(ProcessPaths::ExecutablePath(), ProcessPaths::UserConfigFolder());
    return app.Run(commandLineText);
}
