#pragma once
#include <string>

class MessageBoxPort;
class MulticartSelection;
class ProgressSink;
class RomDatabase;

/// What the multicart page needs of the application around it: the ROM database for admitting ROMs,
/// message boxes, the status strip, the MultiFilePath setting, and Create with identification.
class MulticartPageServices {
public:
    virtual ~MulticartPageServices() = default;

    virtual RomDatabase& Database() = 0;
    virtual MessageBoxPort& Messages() = 0;
    virtual ProgressSink& Progress() = 0;
    /// The folder last used for multicart ROMs (MultiFilePath); empty when none is stored.
    virtual std::string ReadMultiFilePath() = 0;
    virtual void WriteMultiFilePath(const std::string& folder) = 0;
    /// The ROM page's ROM file text, whose folder the ROM chooser offers when MultiFilePath is empty.
    virtual std::string RomFileText() = 0;
    /// Create: builds, writes, registers and identifies the image of the selection, so that it
    /// becomes the ROM page's current ROM.
    virtual void BuildImage(const MulticartSelection& selection) = 0;
};
