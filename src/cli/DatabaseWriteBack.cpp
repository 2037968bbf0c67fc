/*
 * Joins the download's write-back to the shared database write: this object passes itself as the
 * pages, supplying the record and sending the stored text to the progress display.
 */
#include "cli/DatabaseWriteBack.h"

#include "database/RomDatabase.h"
#include "database/RomInfoView.h"
#include "database/WriteInfoToDatabase.h"
#include "ports/ProgressSink.h"

DatabaseWriteBack::DatabaseWriteBack(RomDatabase& database, RomInfoView& infoPage, ProgressSink& progress,
                                     MessageBoxes& messages)
    : m_database(database), m_infoPage(infoPage), m_progress(progress), m_messages(messages) {}

bool DatabaseWriteBack::DatabaseWritable() const {
    return !m_database.DatabaseReadOnly();
}

// The leading :: is needed: the plain name would find this member, not the free function.
void DatabaseWriteBack::WriteInfoToDatabase() {
    ::WriteInfoToDatabase(m_database, *this, m_messages);
}

const RomRecord& DatabaseWriteBack::CurrentRecord() {
    return m_infoPage.CurrentRecord();
}

void DatabaseWriteBack::ShowStored(const std::string& text) {
    m_progress.SetText(text);
}
