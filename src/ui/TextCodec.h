#pragma once
#include <QString>

#include <string>
#include <string_view>

/// The application's text is 8-bit; Qt's is Unicode. Every crossing goes through the locale's 8-bit codec.
namespace TextCodec {

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

/// Reads back text that was shown as shownFrom: while the control still shows exactly what it was
/// given, the original bytes come back unchanged (the toolkit's text cannot hold every byte the
/// locale's encoding rejects, nor every line end); text the user changed is converted.
std::string FromQtUnlessUnchanged(const QString& text, const QString& shown, const std::string& shownFrom);

} // namespace TextCodec
