#pragma once
#include "multicart/BuildMulticartImage.h"

#include <string>

class MessageBoxes;
class MulticartSelection;
class ProgressSink;
class RomDatabase;
class Stopwatch;

/// What the multicart page asks of the application around it: the ROM database for admitting ROMs,
/// the message boxes, the status strip, and Create with identification. MainWindowServices
/// implements it.
class MulticartServices {
public:
    virtual ~MulticartServices() = default;

    virtual RomDatabase& Database() = 0;
    virtual MessageBoxes& Messages() = 0;
    virtual ProgressSink& Progress() = 0;
    /// The process's stopwatch (the serial port's timed reads restart it too), read by the 0.7-second
    /// guard of the row buttons.
    virtual Stopwatch& ClickStopwatch() = 0;
    /// Create: builds, writes, registers and identifies the image of the selection under rules, so
    /// that it becomes the ROM page's current ROM.
    virtual MulticartBuildResult BuildImage(const MulticartSelection& selection,
                                            const MulticartBuildRules& rules) = 0;
    /// Where Create looks for menu template files: the working folder at start-up.
    virtual std::string StartDirectory() const = 0;
};
