#pragma once
#include <QString>

#include <string>
#include <string_view>

/// The application's text is 8-bit; Qt's is Unicode. Every crossing goes through the locale's 8-bit codec.
namespace TextCodec {

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

} // namespace TextCodec
