/*
 * Draws the picture lazily: nothing is painted until a register write or TakePicture names a
 * colour clock, and DrawUpTo then catches up pixel by pixel. DrawPixel asks the playfield, player,
 * missile and ball tests whether they cover the pixel and settles the colour by priority. Because
 * Write draws before it changes anything, a change in mid-line affects only the pixels to its
 * right. Clocks have to arrive in rising order, since pixels already drawn are not revisited.
 */
#include "console/Tia.h"

#include <algorithm>

namespace {

enum Register : std::uint8_t {
    VSYNC = 0x00,
    VBLANK = 0x01,
    NUSIZ0 = 0x04,
    NUSIZ1 = 0x05,
    COLUP0 = 0x06,
    COLUP1 = 0x07,
    COLUPF = 0x08,
    COLUBK = 0x09,
    CTRLPF = 0x0A,
    REFP0 = 0x0B,
    REFP1 = 0x0C,
    PF0 = 0x0D,
    PF1 = 0x0E,
    PF2 = 0x0F,
    RESP0 = 0x10,
    RESP1 = 0x11,
    RESM0 = 0x12,
    RESM1 = 0x13,
    RESBL = 0x14,
    GRP0 = 0x1B,
    GRP1 = 0x1C,
    ENAM0 = 0x1D,
    ENAM1 = 0x1E,
    ENABL = 0x1F,
    HMP0 = 0x20,
    HMP1 = 0x21,
    HMM0 = 0x22,
    HMM1 = 0x23,
    HMBL = 0x24,
    VDELP0 = 0x25,
    VDELP1 = 0x26,
    VDELBL = 0x27,
    RESMP0 = 0x28,
    RESMP1 = 0x29,
    HMOVE = 0x2A,
    HMCLR = 0x2B,
};

constexpr int kWidth = TiaPicture::kWidth;

// The second modulo is needed because % keeps the sign in C++: -3 becomes 157, not -3.
int Wrap(int x) {
    return ((x % kWidth) + kWidth) % kWidth;
}

/// Where the copies of a player (and its missile) start, relative to the first, by NUSIZ bits 0-2.
struct Copies {
    int count;
    int offsets[3];
};

// Entries 5 and 7 have a single copy because those settings stretch the player to double and
// fourfold width instead.
constexpr Copies kCopies[8] = {
    {1, {0, 0, 0}},  {2, {0, 16, 0}}, {2, {0, 32, 0}},  {3, {0, 16, 32}},
    {2, {0, 64, 0}}, {1, {0, 0, 0}},  {3, {0, 32, 64}}, {1, {0, 0, 0}},
};

} // namespace

// Trims blanked lines at the top and bottom only; one between visible lines stays in the range. If
// all are blanked, both ends are equal and the range is empty.
std::pair<int, int> TiaPicture::VisibleLines() const {
    int first = 0;
    while (first < Lines() && blanked[first])
        ++first;
    int last = Lines();
    while (last > first && blanked[last - 1])
        --last;
    return {first, last};
}

void Tia::DrawUpTo(std::uint64_t clock) {
    while (m_drawn < clock) {
        const int inLine = static_cast<int>(m_drawn % kClocksPerLine);
        if (inLine >= kHorizontalBlank) {
            DrawPixel(inLine - kHorizontalBlank);
            m_drawn += 1;
        } else {
            // Nothing is visible in the horizontal blank, so this jumps to its end, but no further
            // than the requested clock: a write at clock 30 of a line must leave m_drawn at 30.
            m_drawn = std::min<std::uint64_t>(clock, m_drawn - inLine + kHorizontalBlank);
        }
    }
}

void Tia::DrawPixel(int x) {
    const int line = static_cast<int>((m_drawn - m_pictureStart) / kClocksPerLine);
    // New lines start black and marked blanked. A picture that begins in mid-line never draws
    // pixel 0 of its first line, so that line keeps the mark.
    if (line >= m_picture.Lines()) {
        m_picture.pixels.resize(static_cast<std::size_t>(line + 1) * kWidth, 0);
        m_picture.blanked.resize(static_cast<std::size_t>(line + 1), true);
    }
    if (x == 0)
        m_picture.blanked[line] = m_vblank;
    std::uint8_t colour = 0;
    if (!m_vblank && !(x < 8 && line == m_hmoveBlankLine)) {
        const bool p0 = PlayerAt(0, x) || MissileAt(0, x);
        const bool p1 = PlayerAt(1, x) || MissileAt(1, x);
        const bool pf = PlayfieldAt(x);
        const bool bl = BallAt(x);
        const std::uint8_t ctrl = m_reg[CTRLPF];
        // Score mode paints the playfield in the players' colours, left half P0, right half P1.
        const std::uint8_t pfColour =
            (ctrl & 0x02) && !(ctrl & 0x04) ? m_reg[x < 80 ? COLUP0 : COLUP1] : m_reg[COLUPF];
        colour = m_reg[COLUBK];
        // Later assignments win. With this bit set, playfield and ball cover the players;
        // otherwise player 0 is on top, then player 1, the ball and the playfield.
        if (ctrl & 0x04) {
            if (p1)
                colour = m_reg[COLUP1];
            if (p0)
                colour = m_reg[COLUP0];
            if (pf || bl)
                colour = m_reg[COLUPF];
        } else {
            if (pf)
                colour = pfColour;
            if (bl)
                colour = m_reg[COLUPF];
            if (p1)
                colour = m_reg[COLUP1];
            if (p0)
                colour = m_reg[COLUP0];
        }
    }
    m_picture.pixels[static_cast<std::size_t>(line) * kWidth + x] = colour & 0xFE;
}

bool Tia::PlayfieldAt(int x) const {
    int column = (x % 80) / 4; // 20 playfield bits per half, four pixels each
    if (x >= 80 && (m_reg[CTRLPF] & 0x01))
        column = 19 - column;
    // The three registers run in different directions: PF0 uses bits 4 to 7, PF1 bits 7 down to 0,
    // PF2 bits 0 to 7. Pixel 84 is column 1, PF0 bit 5; reflected it is column 18, PF2 bit 6.
    if (column < 4)
        return (m_reg[PF0] >> (4 + column)) & 1;
    if (column < 12)
        return (m_reg[PF1] >> (7 - (column - 4))) & 1;
    return (m_reg[PF2] >> (column - 12)) & 1;
}

bool Tia::PlayerAt(int player, int x) const {
    const std::uint8_t graphics = (m_reg[VDELP0 + player] & 1) ? m_grpOld[player] : m_grpNew[player];
    if (graphics == 0)
        return false;
    const std::uint8_t nusiz = m_reg[NUSIZ0 + player] & 0x07;
    const int scale = nusiz == 5 ? 2 : nusiz == 7 ? 4 : 1;
    const Copies& copies = kCopies[nusiz];
    for (int c = 0; c < copies.count; ++c) {
        // Distance to the right of the copy's start, across the screen edge too: at position 150,
        // the copy 16 further on starts at pixel 6, so pixel 8 gives 2 and shows bit 5 of an
        // unreflected, normal-sized player.
        const int d = Wrap(x - m_position[Player0 + player] - copies.offsets[c]);
        if (d < 8 * scale) {
            const int bit = (m_reg[REFP0 + player] & 0x08) ? d / scale : 7 - d / scale;
            return (graphics >> bit) & 1;
        }
    }
    return false;
}

bool Tia::MissileAt(int missile, int x) const {
    // A missile locked to its player by RESMP is hidden, even when enabled.
    if (!(m_reg[ENAM0 + missile] & 0x02) || (m_reg[RESMP0 + missile] & 0x02))
        return false;
    const std::uint8_t nusiz = m_reg[NUSIZ0 + missile];
    // Bits 4-5 give a width of 1, 2, 4 or 8 pixels: NUSIZ $20 makes it 4.
    const int width = 1 << ((nusiz >> 4) & 0x03);
    const Copies& copies = kCopies[nusiz & 0x07];
    for (int c = 0; c < copies.count; ++c)
        if (Wrap(x - m_position[Missile0 + missile] - copies.offsets[c]) < width)
            return true;
    return false;
}

bool Tia::BallAt(int x) const {
    const bool enabled = (m_reg[VDELBL] & 1) ? m_enablOld : m_enablNew;
    return enabled && Wrap(x - m_position[Ball]) < (1 << ((m_reg[CTRLPF] >> 4) & 0x03));
}

void Tia::Reset(Object object, int clockInLine) {
    // An object starts drawing a few clocks after its reset: the players five, the others four;
    // a reset during the horizontal blank puts it at the left edge, as far in.
    const int delay = object <= Player1 ? 5 : 4;
    const int pixel = clockInLine < kHorizontalBlank ? 0 : clockInLine - kHorizontalBlank;
    // For a player, clock 168 is pixel 100 and gives position 105; a reset in the blank gives 3,
    // or 2 for missiles and the ball.
    m_position[object] = Wrap(pixel + delay - (clockInLine < kHorizontalBlank ? 2 : 0));
}

void Tia::MoveObjects(int clockInLine) {
    // The motion registers hold -8..7 in their upper four bits; positive moves left.
    static constexpr std::uint8_t kMotion[ObjectCount] = {HMP0, HMP1, HMM0, HMM1, HMBL};
    for (int object = 0; object < ObjectCount; ++object) {
        // The signed cast keeps the direction through the shift: $70 is 7 and moves left, $80 is
        // -8 and moves right.
        const int motion = static_cast<std::int8_t>(m_reg[kMotion[object]]) >> 4;
        m_position[object] = Wrap(m_position[object] - motion);
    }
    // Write has already drawn up to this clock, so m_drawn still stands in the line whose first
    // eight pixels must go black.
    if (clockInLine < kHorizontalBlank)
        m_hmoveBlankLine = static_cast<int>((m_drawn - m_pictureStart) / kClocksPerLine);
}

void Tia::Write(std::uint8_t reg, std::uint8_t value, std::uint64_t clock) {
    // Must come before any state changes, or the pixels before this clock would take the new
    // values.
    DrawUpTo(clock);
    reg &= 0x3F;
    const int inLine = static_cast<int>(clock % kClocksPerLine);
    switch (reg) {
    case VBLANK:
        m_vblank = (value & 0x02) != 0;
        break;
    case RESP0:
        Reset(Player0, inLine);
        return;
    case RESP1:
        Reset(Player1, inLine);
        return;
    case RESM0:
        Reset(Missile0, inLine);
        return;
    case RESM1:
        Reset(Missile1, inLine);
        return;
    case RESBL:
        Reset(Ball, inLine);
        return;
    case GRP0:
        m_grpNew[0] = value;
        // Writing one player's graphics latches the other's current pattern as its old one, which
        // PlayerAt shows while vertical delay is on. A GRP1 write latches the ball's enable bit as
        // well.
        m_grpOld[1] = m_grpNew[1];
        return;
    case GRP1:
        m_grpNew[1] = value;
        m_grpOld[0] = m_grpNew[0];
        m_enablOld = m_enablNew;
        return;
    case ENABL:
        m_enablNew = (value & 0x02) != 0;
        break;
    case RESMP0:
    case RESMP1:
        // Letting go of a missile locked to its player leaves it in the player's middle.
        if ((m_reg[reg] & 0x02) && !(value & 0x02)) {
            const int player = reg - RESMP0;
            const std::uint8_t nusiz = m_reg[NUSIZ0 + player] & 0x07;
            const int scale = nusiz == 5 ? 2 : nusiz == 7 ? 4 : 1;
            m_position[Missile0 + player] = Wrap(m_position[Player0 + player] + 4 * scale - 1);
        }
        break;
    case HMOVE:
        MoveObjects(inLine);
        return;
    case HMCLR:
        for (std::uint8_t r = HMP0; r <= HMBL; ++r)
            m_reg[r] = 0;
        return;
    default:
        break;
    }
    m_reg[reg] = value;
}

TiaPicture Tia::TakePicture(std::uint64_t clock) {
    DrawUpTo(clock);
    TiaPicture picture = std::move(m_picture);
    m_picture = TiaPicture{};
    // Rounded down to the line start so that line numbers count from 0: clock 1000 gives 912. The
    // HMOVE line is relative to the old picture and is dropped with it.
    m_pictureStart = clock - clock % kClocksPerLine;
    m_hmoveBlankLine = -1;
    return picture;
}
