// tessaland: the application with its window.
#include "app/MainApp.h"
#include "platform/ProcessPaths.h"
#include "shell/CommandLine.h"
#include "shell/ExitStatus.h"

#include <QApplication>

#include <iostream>
#include <string>

namespace {

constexpr const char* kProgramName = "tessaland";

} // namespace

int main(int argc, char** argv) {
    // --help and --version are answered on the terminal, before there is any window (or display).
    if (argc > 1) {
        if (ProgramOptionOf(argv[1]) == ProgramOption::Help) {
            std::cout << ProgramUsage(kProgramName);
            return kExitSuccess;
        }
        if (ProgramOptionOf(argv[1]) == ProgramOption::Version) {
            std::cout << kProgramName << ' ' << TESSALAND_VERSION << '\n';
            return kExitSuccess;
        }
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaland"));
    QApplication::setApplicationVersion(QStringLiteral(TESSALAND_VERSION));

    // Qt has taken its own options (-platform, -style, ...) out of argv by now.
    if (argc > 1 && ProgramOptionOf(argv[1]) != ProgramOption::None) {
        std::cerr << UnknownOptionLine(kProgramName, argv[1]) << '\n' << ProgramUsage(kProgramName);
        return kExitUsage;
    }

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
