// tessaland-icons FOLDER: writes the application icon into an icon theme's layout below FOLDER,
// NxN/apps/tessaland.png for each size the desktop asks for; the install takes them from there.
#include "resources/Bitmaps.h"

#include <QDir>
#include <QGuiApplication>

#include <iostream>

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: tessaland-icons FOLDER\n";
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder) ||
            !Bitmaps::ApplicationPicture(size).save(folder + QStringLiteral("/tessaland.png"), "PNG")) {
            std::cerr << "tessaland-icons: cannot write " << folder.toStdString() << "/tessaland.png\n";
            return 1;
        }
    }
    return 0;
}
