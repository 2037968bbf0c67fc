/*
 * Converts text between the application's bytes and QString, passing explicit lengths both ways so
 * that an embedded zero byte does not end the text.
 */
#include "ui/TextCodec.h"

#include <QByteArray>

namespace TextCodec {

QString ToQt(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

std::string FromQt(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

std::string FromQtUnlessUnchanged(const QString& text, const QString& shown, const std::string& shownFrom) {
    return text == shown ? shownFrom : FromQt(text);
}

} // namespace TextCodec
