#pragma once
#include "console/PngFile.h"
#include "console/VcsConsole.h"
#include "multicart/MulticartSelection.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// The menu image a selection's Create would start with: the template with the names of the rows
/// that hold a file (in table order, as the image packs them), the count and the TV byte; the slots
/// behind it stay empty, since the menu never reads them.
std::vector<std::uint8_t> MenuImageFor(const MulticartSelection& selection,
                                       std::span<const std::uint8_t> menuTemplate);

/// The menu as the console shows it: the image runs on the console model from power-up, the
/// joystick moves the cursor one press at a time, and the picture is the TIA's last frame.
class MenuPreview {
public:
    MenuPreview(std::vector<std::uint8_t> image, std::size_t slotSize, TvStandard tv);

    /// Presses the joystick down (steps > 0) or up (steps < 0) that many times, a frame held and a
    /// frame let go each, as a player would.
    void MoveCursor(int steps);
    /// The visible lines of the last frame, each TIA pixel two wide, as a television's are; empty
    /// when the menu program drew no frame.
    RgbPicture Picture() const;
    /// The last frame as the TIA drew it.
    const Frame& LastFrame() const { return m_frame; }
    /// False when the program stopped drawing frames (a broken template).
    bool Running() const { return m_running; }

private:
    void RunFrames(int count);

    VcsConsole m_console;
    TvStandard m_tv;
    Frame m_frame;
    bool m_running = true;
};

/// The picture a TIA frame makes on a television: its visible lines, each pixel two wide.
RgbPicture TelevisionPicture(const TiaPicture& picture, TvStandard tv);
