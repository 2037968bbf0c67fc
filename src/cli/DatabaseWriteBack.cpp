#include "cli/DatabaseWriteBack.h"

#include "catalogue/RomDatabase.h"
#include "catalogue/RomInfoView.h"
#include "catalogue/StoreRomRecord.h"

DatabaseWriteBack::DatabaseWriteBack(RomDatabase& database, RomInfoView& infoPage, ProgressSink& progress,
                                     MessageBoxPort& messages)
    : m_database(database), m_infoPage(infoPage), m_progress(progress), m_messages(messages) {}

bool DatabaseWriteBack::DatabaseWritable() const {
    return !m_database.DatabaseReadOnly();
}

void DatabaseWriteBack::WriteInfoToDatabase() {
    StoreRomRecord(m_database, m_infoPage.CurrentRecord(), m_progress, m_messages);
}
