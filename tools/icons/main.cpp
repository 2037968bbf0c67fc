// tessaland-icons FOLDER: writes the application icon into an icon theme's layout below FOLDER,
// NxN/apps/tessaland.png for each size the desktop asks for; the install takes them from there.
// tessaland-icons --ico FILE: the same pictures as one Windows icon file (PNG entries, as Windows
// reads them since Vista), for the Windows build's resources (packaging/windows/tessaland.ico).
#include "resources/Bitmaps.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <iostream>
#include <vector>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

void AppendLittleEndian(QByteArray& bytes, quint32 value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
}

bool WriteIconFile(const QString& path) {
    std::vector<QByteArray> pictures;
    for (int size : kSizes) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!Bitmaps::ApplicationPicture(size).save(&buffer, "PNG"))
            return false;
        pictures.push_back(png);
    }
    // ICONDIR, one ICONDIRENTRY per picture, then the pictures.
    QByteArray file;
    AppendLittleEndian(file, 0, 2);
    AppendLittleEndian(file, 1, 2);
    AppendLittleEndian(file, quint32(pictures.size()), 2);
    quint32 offset = quint32(6 + 16 * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int size = kSizes[i];
        file.append(char(size == 256 ? 0 : size)); // 0 stands for 256
        file.append(char(size == 256 ? 0 : size));
        file.append(char(0)); // no palette
        file.append(char(0));
        AppendLittleEndian(file, 1, 2);  // planes
        AppendLittleEndian(file, 32, 2); // bits per pixel
        AppendLittleEndian(file, quint32(pictures[i].size()), 4);
        AppendLittleEndian(file, offset, 4);
        offset += quint32(pictures[i].size());
    }
    for (const QByteArray& png : pictures)
        file.append(png);
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(file) == file.size() && out.flush();
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--ico") {
        if (WriteIconFile(QString::fromLocal8Bit(argv[2])))
            return 0;
        std::cerr << "tessaland-icons: cannot write " << argv[2] << '\n';
        return 1;
    }
    if (argc != 2) {
        std::cerr << "usage: tessaland-icons FOLDER | --ico FILE\n";
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    for (int size : kSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        if (!QDir().mkpath(folder) ||
            !Bitmaps::ApplicationPicture(size).save(folder + QStringLiteral("/tessaland.png"), "PNG")) {
            std::cerr << "tessaland-icons: cannot write " << folder.toStdString() << "/tessaland.png\n";
            return 1;
        }
    }
    return 0;
}
