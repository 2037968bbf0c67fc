#pragma once
#include "multicart/MulticartType.h"
#include "shell/RomPageCommands.h"

#include <QSortFilterProxyModel>

#include <string>
#include <string_view>

/// The file list of the multicart's ROM file chooser: folders, and files whose size a multicart of
/// the type can take (RomSizeFilterLists); everything else is not shown.
class RomSizeProxyModel : public QSortFilterProxyModel {
public:
    RomSizeProxyModel(RomSizeFilter filter, QObject* parent = nullptr);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    RomSizeFilter m_filter;
};

/// The open-file dialog for one multicart entry: only files of sizes the type takes are listed, in the
/// detailed view, the dialog centred at three fifths of the screen.
namespace RomFileChooser {

inline constexpr std::string_view kFilter = RomPageCommands::kRomFilter;
inline constexpr std::string_view kTitle = "Select ROM Image";

/// On confirmation the chosen path replaces pathBuffer and the answer is true.
bool Choose(const RomSizeFilter& filter, std::string& pathBuffer, std::string_view initialFolder);

} // namespace RomFileChooser
