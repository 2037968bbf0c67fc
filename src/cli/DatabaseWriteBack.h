#pragma once
#include "cart/InfoWriteBack.h"

class MessageBoxPort;
class ProgressSink;
class RomDatabase;
class RomInfoView;

/// The Download command's write-back on the command line: the identified record into the database.
class DatabaseWriteBack : public InfoWriteBack {
public:
    DatabaseWriteBack(RomDatabase& database, RomInfoView& infoPage, ProgressSink& progress,
                      MessageBoxPort& messages);

    bool DatabaseWritable() const override;
    void WriteInfoToDatabase() override;

private:
    RomDatabase& m_database;
    RomInfoView& m_infoPage;
    ProgressSink& m_progress;
    MessageBoxPort& m_messages;
};
