#pragma once
#include <array>
#include <cstdint>
#include <vector>

/// One frame as the TIA put it out: a colour register value for each of the 160 pixels of every
/// line from the start of VSYNC on; lines with VBLANK on are black and marked so.
struct TiaPicture {
    static constexpr int kWidth = 160;
    std::vector<std::uint8_t> pixels; ///< kWidth per line, the colour values the lines were drawn with
    std::vector<bool> blanked;        ///< per line: VBLANK was on at its first visible pixel
    int Lines() const { return static_cast<int>(blanked.size()); }
    std::uint8_t At(int x, int line) const { return pixels[static_cast<std::size_t>(line) * kWidth + x]; }
    /// The first and one past the last line the program did not blank (0, 0 when it blanked all).
    std::pair<int, int> VisibleLines() const;
};

/// The television interface adaptor's picture side: the playfield (reflection, score colours,
/// priority), two players with their copies, sizes, vertical delay and reflection, two missiles,
/// the ball, positions from RESPx and HMOVE, the colour registers. Register writes arrive with the
/// colour clock they happen on; the pixels before it are drawn with the registers as they were.
class Tia {
public:
    static constexpr int kClocksPerLine = 228;
    static constexpr int kHorizontalBlank = 68;

    /// Draws up to (not including) that colour clock, then applies the write.
    void Write(std::uint8_t reg, std::uint8_t value, std::uint64_t clock);
    /// Draws every pixel before that colour clock.
    void DrawUpTo(std::uint64_t clock);
    /// Ends the picture at the line of that clock and starts a new one there (the start of VSYNC).
    TiaPicture TakePicture(std::uint64_t clock);

private:
    enum Object { Player0, Player1, Missile0, Missile1, Ball, ObjectCount };

    void DrawPixel(int x);
    bool PlayfieldAt(int x) const;
    bool PlayerAt(int player, int x) const;
    bool MissileAt(int missile, int x) const;
    bool BallAt(int x) const;
    void Reset(Object object, int clockInLine);
    void MoveObjects(int clockInLine);

    std::array<std::uint8_t, 64> m_reg{};
    std::array<int, ObjectCount> m_position{}; ///< pixel 0-159 where each object's first copy starts
    std::uint8_t m_grpNew[2] = {0, 0};
    std::uint8_t m_grpOld[2] = {0, 0};
    bool m_enablNew = false;
    bool m_enablOld = false;
    bool m_vblank = false;

    std::uint64_t m_drawn = 0;        ///< colour clocks drawn since the power-up
    std::uint64_t m_pictureStart = 0; ///< clock of the picture's first line
    int m_hmoveBlankLine = -1;        ///< line of the picture whose first eight pixels HMOVE blanked
    TiaPicture m_picture;
};
