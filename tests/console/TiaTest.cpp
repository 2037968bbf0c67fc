// The TIA's picture from register writes at their colour clocks: playfield, players, missiles, ball,
// positions and priorities, each drawn on one line and read back pixel by pixel.
#include "console/Tia.h"
#include "console/TvPalette.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::uint8_t kBk = 0x02, kPf = 0x44, kP0 = 0x86, kP1 = 0xC8;

/// One line drawn after the writes, all made in the horizontal blank of the line before.
class TiaLine {
public:
    TiaLine() {
        Set(0x09, kBk);
        Set(0x08, kPf);
        Set(0x06, kP0);
        Set(0x07, kP1);
    }
    /// A write in the horizontal blank before the drawn line.
    void Set(std::uint8_t reg, std::uint8_t value) { m_tia.Write(reg, value, m_clock++); }
    /// A write on the drawn line at a colour clock (68 is its first pixel).
    void SetAt(std::uint8_t reg, std::uint8_t value, int clock) {
        m_tia.Write(reg, value, Tia::kClocksPerLine + clock);
    }
    /// The drawn line as letters: '.' background, 'f' playfield, '0' player 0's colour, '1' player 1's.
    std::string Draw() {
        const TiaPicture picture = m_tia.TakePicture(3 * Tia::kClocksPerLine);
        std::string line;
        for (int x = 0; x < TiaPicture::kWidth; ++x) {
            const std::uint8_t c = picture.At(x, 1);
            line += c == kBk ? '.' : c == kPf ? 'f' : c == kP0 ? '0' : c == kP1 ? '1' : '?';
        }
        return line;
    }

private:
    Tia m_tia;
    std::uint64_t m_clock = 0;
};

std::string Pixels(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

TEST(Tia, PlayfieldRepeatsOrReflectsItsRightHalf) {
    // PF0 bit 4 is the leftmost four pixels, PF1 bit 7 the next, PF2 bit 0 after PF1 bit 0.
    for (const bool reflect : {false, true}) {
        TiaLine tia;
        tia.Set(0x0D, 0x10);
        tia.Set(0x0E, 0x01);
        tia.Set(0x0F, 0x80);
        tia.Set(0x0A, reflect ? 0x01 : 0x00);
        const std::string half =
            Pixels('f', 4) + Pixels('.', 40) + Pixels('f', 4) + Pixels('.', 28) + Pixels('f', 4);
        const std::string mirrored(half.rbegin(), half.rend());
        EXPECT_EQ(tia.Draw(), half + (reflect ? mirrored : half)) << "reflect " << reflect;
    }
}

TEST(Tia, ScoreModeColoursEachHalfAsItsPlayerAndPriorityPutsThePlayfieldInFront) {
    TiaLine score;
    score.Set(0x0D, 0xF0);
    score.Set(0x0A, 0x02);
    EXPECT_EQ(score.Draw(), Pixels('0', 16) + Pixels('.', 64) + Pixels('1', 16) + Pixels('.', 64));

    // Player 0 in hblank sits at pixel 3; the playfield covers pixels 0-15.
    for (const bool priority : {false, true}) {
        TiaLine tia;
        tia.Set(0x0D, 0xF0);
        tia.Set(0x10, 0);
        tia.Set(0x1B, 0xFF);
        tia.Set(0x0A, priority ? 0x04 : 0x00);
        const std::string line = tia.Draw();
        EXPECT_EQ(line.substr(0, 16),
                  priority ? Pixels('f', 16) : Pixels('f', 3) + Pixels('0', 8) + Pixels('f', 5));
    }
}

TEST(Tia, PlayersDrawTheirCopiesSizesAndReflection) {
    struct Case {
        std::uint8_t nusiz;
        bool reflect;
        std::string expected; // from pixel 3 on, 80 pixels
    };
    const std::string g = "0000.0.0"; // GRP0 = 0xF5
    const std::string r(g.rbegin(), g.rend());
    const Case cases[] = {
        {0x00, false, g + Pixels('.', 72)},
        {0x00, true, r + Pixels('.', 72)},
        {0x01, false, g + Pixels('.', 8) + g + Pixels('.', 56)},
        {0x02, false, g + Pixels('.', 24) + g + Pixels('.', 40)},
        {0x03, false, g + Pixels('.', 8) + g + Pixels('.', 8) + g + Pixels('.', 40)},
        {0x04, false, g + Pixels('.', 56) + g + Pixels('.', 8)},
        {0x05, false, "00000000..00..00" + Pixels('.', 64)},
        {0x06, false, g + Pixels('.', 24) + g + Pixels('.', 24) + g + Pixels('.', 8)},
        {0x07, false, Pixels('0', 16) + "....0000....0000" + Pixels('.', 48)},
    };
    for (const Case& c : cases) {
        TiaLine tia;
        tia.Set(0x04, c.nusiz);
        tia.Set(0x0B, c.reflect ? 0x08 : 0x00);
        tia.Set(0x10, 0);
        tia.Set(0x1B, 0xF5);
        EXPECT_EQ(tia.Draw().substr(3, 80), c.expected)
            << "NUSIZ " << int(c.nusiz) << " reflect " << c.reflect;
    }
}

TEST(Tia, VerticalDelayShowsTheGraphicsLatchedByTheOtherPlayersWrite) {
    TiaLine tia;
    tia.Set(0x25, 1); // VDELP0
    tia.Set(0x10, 0);
    tia.Set(0x1B, 0xFF); // new GRP0, not shown yet
    EXPECT_EQ(tia.Draw().substr(3, 8), Pixels('.', 8));

    TiaLine latched;
    latched.Set(0x25, 1);
    latched.Set(0x10, 0);
    latched.Set(0x1B, 0xFF);
    latched.Set(0x1C, 0x00); // GRP1 copies GRP0 into the delayed register
    EXPECT_EQ(latched.Draw().substr(3, 8), Pixels('0', 8));
}

TEST(Tia, ResetAndHorizontalMotionPlaceTheObjects) {
    // RESP0 on the line at clock 68 + 40: the player starts five clocks later, at pixel 45.
    TiaLine tia;
    tia.SetAt(0x10, 0, 68 + 40);
    tia.SetAt(0x1B, 0x80, 68 + 41);
    EXPECT_EQ(tia.Draw().find('0'), 45u);

    // Moved with HMOVE in the horizontal blank: 0x30 moves three pixels left, 0xD0 three right.
    for (const auto& [motion, at] : {std::pair{0x30, 0}, std::pair{0xD0, 6}}) {
        TiaLine moved;
        moved.Set(0x10, 0); // pixel 3
        moved.Set(0x1B, 0x80);
        moved.Set(0x20, static_cast<std::uint8_t>(motion));
        moved.Set(0x2A, 0); // HMOVE on the line before the drawn one
        moved.Set(0x2B, 0); // HMCLR
        moved.Set(0x02, 0);
        const std::string drawn = moved.Draw();
        EXPECT_EQ(drawn.find('0'), static_cast<std::size_t>(at)) << "motion " << motion << ": " << drawn;
    }
}

TEST(Tia, MissilesAndBallHaveTheirWidthsAndTheMissilesFollowTheCopies) {
    TiaLine tia;
    tia.Set(0x04, 0x21); // missile 4 wide, two close copies
    tia.Set(0x12, 0);    // RESM0 in hblank: pixel 2
    tia.Set(0x1D, 0x02);
    tia.Set(0x0A, 0x10); // ball 2 wide
    tia.Set(0x14, 0);    // RESBL in hblank: pixel 2, then moved right
    tia.Set(0x24, 0x80); // eight right
    tia.Set(0x2A, 0);
    tia.Set(0x1F, 0x02);
    EXPECT_EQ(tia.Draw().substr(0, 30), ".." + Pixels('0', 4) + Pixels('.', 4) + Pixels('f', 2) +
                                            Pixels('.', 6) + Pixels('0', 4) + Pixels('.', 8));
}

TEST(TvPalette, KnowsBothStandardsGreysAndHues) {
    EXPECT_EQ(TvColour(ColourSystem::Ntsc, 0x00), 0x000000u);
    EXPECT_EQ(TvColour(ColourSystem::Ntsc, 0x0E), 0xEAEAE9u);
    EXPECT_EQ(TvColour(ColourSystem::Pal, 0x0E), 0xD4D4D3u);
    EXPECT_EQ(TvColour(ColourSystem::Ntsc, 0x0F), TvColour(ColourSystem::Ntsc, 0x0E))
        << "bit 0 plays no part";
    EXPECT_EQ(TvColour(ColourSystem::Pal, 0x1E), TvColour(ColourSystem::Pal, 0x0E)) << "PAL hue 1 is grey";
    EXPECT_NE(TvColour(ColourSystem::Pal, 0x44), TvColour(ColourSystem::Ntsc, 0x44));
}

} // namespace

namespace {

TEST(Tia, HorizontalMotionInTheBlankHidesTheLinesFirstEightPixels) {
    Tia tia;
    tia.Write(0x09, kBk, 0);
    tia.Write(0x2A, 0, 9); // HMOVE at cycle 3 of line 0
    const TiaPicture picture = tia.TakePicture(2 * Tia::kClocksPerLine);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(picture.At(x, 0), 0) << x;
    EXPECT_EQ(picture.At(8, 0), kBk);
    EXPECT_EQ(picture.At(0, 1), kBk) << "the next line is whole";
}

} // namespace
