#pragma once
#include <QStringList>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QFileDialog;

/// The one open-file dialog of the application: existing files only, the result on confirmation.
namespace FileChooser {

inline constexpr std::size_t kPathBufferSize = 1024;

struct FilterEntry {
    std::string description;
    std::string pattern; ///< empty when the filter text ends without one
};

/// "Description|pattern|Description|pattern" as pairs.
std::vector<FilterEntry> SplitFilter(std::string_view filter);

/// The same filter as Qt's name filters, "Description (pattern)"; the first is preselected.
QStringList QtNameFilters(std::string_view filter);

/// The file list's columns of the dialog.
inline constexpr int kSizeColumn = 1;
inline constexpr int kDateColumn = 3;

/// Shows the files in detail, their Size and Date Modified columns wide enough to read whole.
void WidenSizeAndDate(QFileDialog& dialog);

/// Shows the dialog with the title and initial folder, offering pathBuffer as the file name. On
/// confirmation the chosen full path replaces pathBuffer and the result is true; on cancel pathBuffer
/// stays as it was. A path that would not fit into the 1024-character buffer counts as cancelled.
/// adjust, when given, sees the dialog just before it opens (a caller's own file list rules).
bool ChooseFile(std::string_view filter, std::string& pathBuffer, std::string_view title,
                std::string_view initialFolder, const std::function<void(QFileDialog&)>& adjust = {});

} // namespace FileChooser
