/*
 * Turns a filter text with bars into Qt name filters and runs a file dialog with them. ChooseFile
 * is the entry point: it gets its filters through QtNameFilters, which relies on SplitFilter,
 * widens the list columns, lets the caller adjust the dialog and only then opens it. The caller's
 * path is written at the very end, so each earlier return leaves it unchanged.
 */
#include "ui/FileChooser.h"

#include "ui/TextCodec.h"

#include <QDateTime>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QTreeView>

namespace FileChooser {

std::vector<FilterEntry> SplitFilter(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The comparison includes the end, so text after a last bar counts as a part even when empty:
    // "A|*.a|" gives "A", "*.a" and "". An empty filter gives one empty part and therefore no
    // entries.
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
        // A description that already lists its patterns would show them twice, so that ending is
        // cut off. It is built before "*.*" is replaced, so "All (*.*)" with the pattern "*.*" is
        // still recognised and becomes "All (*)".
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

void WidenSizeAndDate(QFileDialog& dialog) {
    dialog.setViewMode(QFileDialog::Detail);
    // Found by the object name inside Qt's own dialog, so a native dialog must be ruled out
    // beforehand. If there is no such view, the columns keep their widths.
    auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!files)
        return;
    // Wide enough for "512 KiB" and a whole date with its time, with the header's sort arrow beside.
    const QFontMetrics metrics(files->header()->font());
    const int margin =
        2 * metrics.averageCharWidth() + files->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
    const QString date =
        QLocale().toString(QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)), QLocale::ShortFormat);
    // Indexed by column number; the zeros at 0 and 2 only fill the places of columns that are not
    // resized.
    const int widths[] = {0, metrics.horizontalAdvance(QStringLiteral("1023.9 KiB")) + margin, 0,
                          metrics.horizontalAdvance(date) + margin};
    for (int column : {kSizeColumn, kDateColumn})
        files->header()->resizeSection(column,
                                       std::max(files->header()->sectionSize(column), widths[column]));
}

bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                std::string_view initialFolder, const std::function<void(QFileDialog&)>& adjust) {
    QFileDialog dialog(nullptr, TextCodec::ToQt(title), TextCodec::ToQt(initialFolder));
    // The file list is reachable as a widget only in Qt's own dialog, both for WidenSizeAndDate
    // and for adjust.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    const QStringList filters = QtNameFilters(filter);
    dialog.setNameFilters(filters);
    if (!filters.isEmpty())
        dialog.selectNameFilter(filters.front());
    if (!pathBuffer.empty())
        dialog.selectFile(TextCodec::ToQt(pathBuffer));
    WidenSizeAndDate(dialog);
    if (adjust)
        adjust(dialog);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const std::string chosen = TextCodec::FromQt(dialog.selectedFiles().front());
    // The length is that of the converted string, not of the QString; 1023 is the longest that
    // passes.
    if (chosen.empty() || chosen.size() >= kPathBufferSize)
        return false;
    pathBuffer = chosen;
    return true;
}

} // namespace FileChooser
