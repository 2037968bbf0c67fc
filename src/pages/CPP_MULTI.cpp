#include "pages/CPP_MULTI.h"

#include "resources/ControlIds.h"
#include "resources/DialogTables.h"

CPP_MULTI::CPP_MULTI(QWidget* parent)
    : PageDialog(DialogTables::MulticartPage(), kToolTipMilliseconds, parent) {
    ToolTips().Add(Id(MulticartControl::Delete), QStringLiteral("Delete current Info-File."));
    ToolTips().Add(Id(MulticartControl::New), QStringLiteral("Create new Info-File."));
    ToolTips().Add(Id(MulticartControl::Save), QStringLiteral("Save Info-File."));
    ToolTips().Add(Id(MulticartControl::MoveUp), QStringLiteral("Move selected Entry one Position up."));
    ToolTips().Add(Id(MulticartControl::MoveDown), QStringLiteral("Move selected Entry one Position down."));
    ToolTips().Add(Id(MulticartControl::LoadFolder),
                   QStringLiteral("Load all files from selected directory."));
}

void CPP_MULTI::AddDroppedFiles(const std::vector<std::string>&, QPoint) {
    // The entry table that takes dropped ROMs comes with the multicart selection.
}

void CPP_MULTI::UpdateReadiness() {
    // The readiness rules come with the multicart selection; until then there is no hint to give.
    m_readinessHint.clear();
}
