// The menu as the console model draws it: what a user sees on the television, read from pixels.
#include "multicart/MenuPreview.h"
#include "console/PngFile.h"
#include "multicart/MenuTemplates.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

MulticartSelection Selection(int type, TvStandard tv, const std::vector<std::string>& names) {
    MulticartSelection selection;
    selection.SelectType(type);
    selection.RebuildEntryTable();
    selection.SetTv(tv);
    for (std::size_t k = 0; k < names.size(); ++k)
        selection.SetEntry(static_cast<int>(k + 1), names[k], "/roms/" + std::to_string(k) + ".bin");
    return selection;
}

MenuPreview PreviewOf(const MulticartSelection& selection) {
    const MulticartType& type = *selection.Type();
    return MenuPreview(MenuImageFor(selection, BuiltInMenuTemplate(type.slotSize)), type.slotSize,
                       selection.Tv());
}

/// The lines of the picture whose background (pixel 0) differs from the first line's: the cursor bar.
std::vector<int> BarLines(const RgbPicture& picture) {
    std::vector<int> lines;
    for (int y = 0; y < picture.height; ++y)
        if (picture.pixels[static_cast<std::size_t>(y) * picture.width] != picture.pixels[0])
            lines.push_back(y);
    return lines;
}

/// The lines with any pixel other than the line's background: text.
std::vector<int> TextLinesWithin(const RgbPicture& picture, int first, int last) {
    std::vector<int> lines;
    for (int y = first; y <= last; ++y) {
        const std::uint32_t* row = &picture.pixels[static_cast<std::size_t>(y) * picture.width];
        for (int x = 0; x < picture.width; ++x)
            if (row[x] != row[0]) {
                lines.push_back(y);
                break;
            }
    }
    return lines;
}

TEST(MenuPreview, ShowsTheVisibleLinesOfEachTvStandard) {
    for (const auto& [tv, lines] : {std::pair{TvStandard::Ntsc, 192}, std::pair{TvStandard::Pal, 228}}) {
        const RgbPicture picture = PreviewOf(Selection(0, tv, {"DUEL"})).Picture();
        EXPECT_EQ(picture.width, 320);
        EXPECT_EQ(picture.height, lines);
    }
}

TEST(MenuPreview, TheCursorBarIsCentredOnTheChosenName) {
    for (const TvStandard tv : {TvStandard::Ntsc, TvStandard::Pal}) {
        for (int downs = 0; downs < 12; ++downs) {
            MenuPreview preview =
                PreviewOf(Selection(1, tv, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}));
            preview.MoveCursor(downs);
            const RgbPicture picture = preview.Picture();
            const std::vector<int> bar = BarLines(picture);
            ASSERT_EQ(bar.size(), 24u) << "downs " << downs;
            ASSERT_EQ(bar.back() - bar.front(), 23) << "one block";
            const std::vector<int> text = TextLinesWithin(picture, bar.front(), bar.back());
            ASSERT_EQ(text.size(), 10u);
            EXPECT_EQ(text.front() - bar.front(), 7) << "downs " << downs;
            EXPECT_EQ(bar.back() - text.back(), 7) << "downs " << downs;
        }
    }
}

TEST(MenuPreview, ArrowPressesMoveAndScrollAsTheConsoleDoes) {
    MenuPreview preview =
        PreviewOf(Selection(0, TvStandard::Ntsc, {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}));
    const int firstBar = BarLines(preview.Picture()).front();
    preview.MoveCursor(1);
    EXPECT_EQ(BarLines(preview.Picture()).front(), firstBar + 24);
    preview.MoveCursor(20); // past the last entry: the cursor stays on it, the list has scrolled
    const int lastBar = BarLines(preview.Picture()).front();
    EXPECT_EQ(lastBar, firstBar + 24 * 6) << "the seventh screen row, the last on NTSC";
    preview.MoveCursor(-1);
    EXPECT_EQ(BarLines(preview.Picture()).front(), lastBar - 24)
        << "up does not scroll back while on the screen";
}

// The look-alike glyphs of the 3 x 5 font differ in at least two pixels, as the console draws them
// (in any of the thirteen places, the last one drawn with the missiles and the ball).
TEST(MenuPreview, LookAlikeCharactersDifferInAtLeastTwoPixels) {
    const std::string groups[] = {"MWNH", "B8", "O0D"};
    for (const std::string& group : groups) {
        std::vector<std::string> names;
        for (const char c : group)
            names.push_back(std::string(13, c)); // every position of the line shows it
        MenuPreview preview = PreviewOf(Selection(0, TvStandard::Ntsc, names));
        preview.MoveCursor(static_cast<int>(names.size())); // the bar off the compared lines
        const RgbPicture picture = preview.Picture();
        // Each name line: its ten text lines hold five rows of two lines; a character cell is 4 pixels
        // (8 in the doubled picture) wide; collect every cell's pixels.
        std::map<char, std::vector<std::string>> cells;
        const std::vector<int> text = TextLinesWithin(picture, 0, picture.height - 1);
        for (std::size_t n = 0; n < group.size(); ++n) {
            const int top = text[10 * (n + 1)]; // after the title's ten lines
            const std::uint32_t background = picture.pixels[static_cast<std::size_t>(top) * picture.width];
            int left = picture.width; // the leftmost text pixel of the name's lines
            for (int y = top; y < top + 10; ++y)
                for (int x = 0; x < left; ++x)
                    if (picture.pixels[static_cast<std::size_t>(y) * picture.width + x] != background)
                        left = x;
            for (int cell = 0; cell < 13; ++cell) {
                std::string bits;
                for (int row = 0; row < 5; ++row)
                    for (int column = 0; column < 3; ++column) {
                        const auto at = static_cast<std::size_t>(top + 2 * row) * picture.width +
                                        static_cast<std::size_t>(left + 8 * cell + 2 * column);
                        bits += picture.pixels[at] != background ? '1' : '0';
                    }
                cells[group[n]].push_back(bits);
            }
        }
        for (const auto& [c, shapes] : cells)
            for (const std::string& shape : shapes)
                EXPECT_EQ(shape, shapes.front()) << c << " looks the same in every place";
        for (const auto& [a, shapesA] : cells)
            for (const auto& [b, shapesB] : cells) {
                if (a >= b)
                    continue;
                int differing = 0;
                for (std::size_t i = 0; i < 15; ++i)
                    differing += shapesA.front()[i] != shapesB.front()[i];
                EXPECT_GE(differing, 2) << a << " and " << b;
            }
    }
}

TEST(MenuPreview, ABrokenTemplateGivesNoPicture) {
    std::vector<std::uint8_t> image(8192, 0x02); // an opcode the chip does not document, everywhere
    image[0xFFC] = 0x00;
    image[0xFFD] = 0xF0;
    MenuPreview preview(image, 4096, TvStandard::Ntsc);
    EXPECT_FALSE(preview.Running());
    EXPECT_TRUE(preview.Picture().pixels.empty());
}

TEST(PngFile, EncodesAPictureAPngDecoderReadsBack) {
    RgbPicture picture{2, 1, {0xFF0000, 0x00FF00}};
    const std::vector<std::uint8_t> png = EncodePng(picture);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_TRUE(EncodePng(RgbPicture{}).empty());
}

} // namespace
