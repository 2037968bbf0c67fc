/*
 * Builds the menu image of a selection and plays it on the console model to obtain a picture. The
 * constructor powers the console up and runs it to the menu; cursor moves then run further frames,
 * each overwriting m_frame. Once RunFrame returns false, m_running stays false: no more frames run
 * and Picture is empty.
 */
#include "multicart/MenuPreview.h"

#include "console/TvPalette.h"
#include "multicart/MulticartImage.h"

std::vector<std::uint8_t> MenuImageFor(const MulticartSelection& selection,
                                       std::span<const std::uint8_t> menuTemplate) {
    const MulticartType* type = selection.Type();
    // AssembleMulticartImage would cut or zero-pad a template of another length, so a wrong size
    // ends here with an empty image.
    if (!type || menuTemplate.size() != type->slotSize)
        return {};
    std::vector<MulticartImageEntry> entries;
    // Rows without a file leave no gap: files in rows 1 and 3 become entries 1 and 2.
    for (int row = 1; row <= selection.LastEntryRow(); ++row)
        if (!selection.Entry(row).filePath.empty())
            entries.push_back({selection.Entry(row).menuName, std::vector<std::uint8_t>(1, 0)});
    return AssembleMulticartImage(*type, menuTemplate, entries, selection.Tv());
}

MenuPreview::MenuPreview(std::vector<std::uint8_t> image, std::size_t slotSize, TvStandard tv)
    : m_console(MulticartCartridge(std::move(image), slotSize, 0)), m_tv(tv) {
    m_console.PowerUp();
    // The first frame begins at power-up, the second is the menu's own.
    RunFrames(2);
}

void MenuPreview::RunFrames(int count) {
    for (int i = 0; i < count && m_running; ++i)
        m_running = m_console.RunFrame(m_frame);
}

void MenuPreview::MoveCursor(int steps) {
    // Each pass brings steps one nearer to zero, so -2 gives two up presses over four frames.
    for (; steps != 0 && m_running; steps += steps > 0 ? -1 : 1) {
        if (steps > 0)
            m_console.SetJoystickDown(true);
        else
            m_console.SetJoystickUp(true);
        RunFrames(1);
        m_console.SetJoystickDown(false);
        m_console.SetJoystickUp(false);
        RunFrames(1);
    }
}

RgbPicture MenuPreview::Picture() const {
    if (!m_running)
        return {};
    return TelevisionPicture(m_frame.picture, m_tv);
}

RgbPicture TelevisionPicture(const TiaPicture& picture, TvStandard tv) {
    // last is one past the final visible line, hence the plain difference for the height.
    const auto [first, last] = picture.VisibleLines();
    RgbPicture rgb;
    rgb.width = 2 * TiaPicture::kWidth;
    rgb.height = last - first;
    rgb.pixels.reserve(static_cast<std::size_t>(rgb.width) * rgb.height);
    const ColourSystem colours = tv == TvStandard::Ntsc ? ColourSystem::Ntsc : ColourSystem::Pal;
    for (int line = first; line < last; ++line)
        for (int x = 0; x < TiaPicture::kWidth; ++x) {
            const std::uint32_t colour = TvColour(colours, picture.At(x, line));
            rgb.pixels.push_back(colour);
            rgb.pixels.push_back(colour);
        }
    return rgb;
}
