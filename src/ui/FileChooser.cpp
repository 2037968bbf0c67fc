#include "ui/FileChooser.h"

#include "ui/TextCodec.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace FileChooser {

std::vector<FilterEntry> SplitFilter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos)
            break;
        start = bar + 1;
    }
    // The list ends at the first empty description, as a double NUL ends it.
    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i < parts.size() && !parts[i].empty(); i += 2)
        entries.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string()});
    return entries;
}

QStringList QtNameFilters(std::string_view filter) {
    QStringList filters;
    for (const FilterEntry& entry : SplitFilter(filter)) {
        QString description = TextCodec::ToQt(entry.description);
        QStringList patterns = TextCodec::ToQt(entry.pattern).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString givenSuffix =
            QStringLiteral("(") + patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
        if (description.endsWith(givenSuffix))
            description.chop(givenSuffix.size());
        // "*.*" is every file where it comes from; here it would pass only names with a dot.
        patterns.replaceInStrings(QRegularExpression(QStringLiteral("^\\*\\.\\*$")), QStringLiteral("*"));
        filters << description.trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QStringLiteral(")");
    }
    return filters;
}

bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                std::string_view initialFolder, const std::function<void(QFileDialog&)>& adjust) {
    QFileDialog dialog(nullptr, TextCodec::ToQt(title), TextCodec::ToQt(initialFolder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = QtNameFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    if (!pathBuffer.empty())
        dialog.selectFile(TextCodec::ToQt(pathBuffer));
    if (adjust)
        adjust(dialog);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const std::string chosen = TextCodec::FromQt(dialog.selectedFiles().front());
    if (chosen.empty() || chosen.size() >= kPathBufferSize)
        return false;
    pathBuffer = chosen;
    return true;
}

} // namespace FileChooser
