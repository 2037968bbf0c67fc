// The built-in menu programs run on a model console: frames, the name table, the cursor and the
// start of an entry, for each multicart type and both TV standards.
#include "console/VcsConsole.h"
#include "multicart/MenuName.h"
#include "multicart/MenuTemplates.h"
#include "multicart/MulticartImage.h"
#include "multicart/MulticartType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct MenuType {
    const char* name;
    std::size_t slotSize;
    int maxEntries;
};

struct MenuCase {
    MenuType type;
    bool ntsc;
};

std::string CaseName(const testing::TestParamInfo<MenuCase>& info) {
    return std::string(info.param.type.name) + (info.param.ntsc ? "Ntsc" : "Pal");
}

constexpr MenuType kTypes[] = {
    {"Type4K", 4096, 127}, {"TypeF8", 8192, 63}, {"TypeF6", 16384, 31}, {"TypeF4", 32768, 15}};

/// Where the ROM in slot k starts: its reset vector (in every bank of the slot) points here.
std::uint16_t GameEntry(int slot) {
    return static_cast<std::uint16_t>(0xF100 + slot * 4);
}

/// A multicart image laid out as the builder lays it out: the template with the names, the TV byte
/// and the count in its last bank, then one ROM per entry whose reset vector tells it apart.
std::vector<std::uint8_t> BuildImage(std::size_t slotSize, bool ntsc, const std::vector<std::string>& names) {
    const auto menu = BuiltInMenuTemplate(slotSize);
    std::vector<std::uint8_t> image(menu.begin(), menu.end());
    const std::size_t menuBank = slotSize - 4096;
    for (std::size_t k = 1; k <= names.size(); ++k) {
        const EncodedMenuName encoded = EncodeMenuName(names[k - 1]);
        std::copy(encoded.begin(), encoded.end(), image.begin() + static_cast<long>(menuBank + 13 * k));
    }
    image[menuBank + 0x7FE] = ntsc ? 0x80 : 0x00;
    image[menuBank + 0x7FF] = static_cast<std::uint8_t>(names.size());
    for (std::size_t k = 1; k <= names.size(); ++k) {
        std::vector<std::uint8_t> rom(slotSize, 0xEA);
        for (std::size_t bank = 0; bank < slotSize; bank += 4096) {
            rom[bank + 0xFFC] = static_cast<std::uint8_t>(GameEntry(static_cast<int>(k)) & 0xFF);
            rom[bank + 0xFFD] = static_cast<std::uint8_t>(GameEntry(static_cast<int>(k)) >> 8);
        }
        image.insert(image.end(), rom.begin(), rom.end());
    }
    return image;
}

std::vector<std::string> SampleNames(int count) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k)
        names.push_back("GAME " + std::to_string(k));
    return names;
}

/// The background of each text line, title first: the cursor bar is the one that differs.
std::vector<std::uint8_t> LineBackgrounds(const Frame& frame) {
    std::vector<std::uint8_t> backgrounds;
    for (const TiaWrite& w : frame.writes)
        if (w.reg == 0x09)
            backgrounds.push_back(w.value);
    if (!backgrounds.empty())
        backgrounds.pop_back(); // the lines below the text
    return backgrounds;
}

/// The screen line of the cursor bar (1 = the first entry line), or 0 when there is none.
int CursorRow(const Frame& frame) {
    const auto backgrounds = LineBackgrounds(frame);
    for (std::size_t row = 1; row < backgrounds.size(); ++row)
        if (backgrounds[row] != backgrounds[0])
            return static_cast<int>(row);
    return 0;
}

class MenuProgram : public testing::TestWithParam<MenuCase> {
protected:
    void Start(int count, unsigned powerUpBank = 0) {
        const MenuCase& c = GetParam();
        m_count = count;
        m_console = std::make_unique<VcsConsole>(MulticartCartridge(
            BuildImage(c.type.slotSize, c.ntsc, SampleNames(count)), c.type.slotSize, powerUpBank));
        m_console->PowerUp();
        Frame first;
        ASSERT_TRUE(m_console->RunFrame(first)); // from power-up to the first VSYNC
    }

    Frame Next() {
        Frame frame;
        EXPECT_TRUE(m_console->RunFrame(frame));
        return frame;
    }

    /// Holds a direction for some frames, then lets go for one.
    void Hold(bool down, int frames) {
        auto set = [&](bool held) {
            down ? m_console->SetJoystickDown(held) : m_console->SetJoystickUp(held);
        };
        set(true);
        for (int i = 0; i < frames; ++i)
            Next();
        set(false);
        Next();
    }

    int Lines() const { return GetParam().ntsc ? 262 : 312; }
    int Visible() const { return GetParam().ntsc ? 192 : 228; }
    int EntriesOnScreen() const { return GetParam().ntsc ? 7 : 8; }

    int m_count = 0;
    std::unique_ptr<VcsConsole> m_console;
};

TEST_P(MenuProgram, DrawsStableFramesOfTheTvStandard) {
    Start(5);
    for (int i = 0; i < 300; ++i) {
        const Frame frame = Next();
        ASSERT_EQ(frame.lines, Lines()) << "frame " << i;
        ASSERT_EQ(frame.vsyncLines, 3) << "frame " << i;
        ASSERT_EQ(frame.lines - frame.blankLines, Visible()) << "frame " << i;
    }
    EXPECT_GT(m_console->TimerSlack(), 0) << "a timed part outlasted its timer";
}

TEST_P(MenuProgram, StaysStableWhileTheCursorMovesAndScrolls) {
    Start(GetParam().type.maxEntries);
    m_console->SetJoystickDown(true);
    for (int i = 0; i < 300; ++i) {
        const Frame frame = Next();
        ASSERT_EQ(frame.lines, Lines()) << "frame " << i;
        ASSERT_EQ(frame.lines - frame.blankLines, Visible()) << "frame " << i;
    }
    EXPECT_GT(m_console->TimerSlack(), 0) << "a timed part outlasted its timer";
}

TEST_P(MenuProgram, ReadsOnlyTheTitleAndTheEntriesNames) {
    for (const int count : {0, 1, 5, GetParam().type.maxEntries}) {
        Start(count);
        m_console->Cartridge().ForgetNameSlotsRead();
        m_console->SetJoystickDown(true);
        for (int i = 0; i < 24 + 6 * count + 10; ++i)
            Next();
        const auto& read = m_console->Cartridge().NameSlotsRead();
        ASSERT_FALSE(read.empty());
        EXPECT_EQ(*read.begin(), 0) << "count " << count;
        EXPECT_LE(*read.rbegin(), count) << "count " << count;
        EXPECT_EQ(static_cast<int>(read.size()), count + 1)
            << "count " << count << ": every entry was on the screen";
    }
}

TEST_P(MenuProgram, MovesTheCursorWithTheJoystick) {
    Start(5);
    EXPECT_EQ(CursorRow(Next()), 1);
    Hold(true, 1);
    EXPECT_EQ(CursorRow(Next()), 2);
    Hold(true, 1);
    EXPECT_EQ(CursorRow(Next()), 3);
    Hold(false, 1);
    EXPECT_EQ(CursorRow(Next()), 2);
    Hold(false, 1);
    Hold(false, 1); // already at the first entry
    EXPECT_EQ(CursorRow(Next()), 1);

    // Held: one step, then repeats after a delay; it stops at the last entry.
    Hold(true, 20);
    EXPECT_EQ(CursorRow(Next()), 2);
    Hold(true, 200);
    EXPECT_EQ(CursorRow(Next()), 5);
}

TEST_P(MenuProgram, ScrollsToEntriesBelowTheScreen) {
    const int count = GetParam().type.maxEntries;
    Start(count);
    const int shown = std::min(count, EntriesOnScreen());
    for (int step = 1; step < count; ++step)
        Hold(true, 1);
    m_console->Cartridge().ForgetNameSlotsRead();
    const Frame frame = Next();
    EXPECT_EQ(CursorRow(frame), shown);
    const auto& read = m_console->Cartridge().NameSlotsRead();
    EXPECT_EQ(static_cast<int>(read.size()), shown + 1);
    EXPECT_EQ(*read.rbegin(), count);
    EXPECT_EQ(*std::next(read.begin()), count - shown + 1);
}

TEST_P(MenuProgram, ShowsNoEntriesAndIgnoresFireWithoutEntries) {
    Start(0);
    m_console->SetFire(false);
    Next();
    m_console->SetFire(true);
    for (int i = 0; i < 10; ++i) {
        const Frame frame = Next();
        ASSERT_EQ(frame.lines, Lines());
        EXPECT_EQ(CursorRow(frame), 0);
    }
    EXPECT_EQ(m_console->Cartridge().Slot(), 0u);
    EXPECT_FALSE(m_console->Cartridge().Locked());
}

TEST_P(MenuProgram, FireStartsTheEntryUnderTheCursorInItsLockedSlot) {
    const int most = GetParam().type.maxEntries;
    // A full image (a power of two of slots) and one of 6 slots, which the slot select rounds up to 8.
    const std::vector<std::pair<int, int>> countAndEntry = {{most, 1},    {most, 2}, {most, most / 2},
                                                            {most, most}, {5, 3},    {5, 5}};
    for (const auto& [count, entry] : countAndEntry) {
        SCOPED_TRACE("count " + std::to_string(count) + ", entry " + std::to_string(entry));
        Start(count);
        Next();
        for (int step = 1; step < entry; ++step)
            Hold(true, 1);
        m_console->SetFire(true);
        ASSERT_TRUE(m_console->RunUntil(GameEntry(entry), 2 * 312 * 76));

        auto& cart = m_console->Cartridge();
        EXPECT_EQ(cart.Slot(), static_cast<std::size_t>(entry));
        EXPECT_TRUE(cart.Locked());
        const std::size_t slotBanks = GetParam().type.slotSize / 4096;
        EXPECT_EQ(cart.Bank(), slotBanks - 1);

        const Mos6502& cpu = m_console->Cpu();
        EXPECT_EQ(cpu.sp, 0xFF);
        EXPECT_EQ(cpu.p & Mos6502::Decimal, 0);
        EXPECT_NE(cpu.p & Mos6502::InterruptDisable, 0);
        const auto& tia = m_console->TiaRegisters();
        for (std::size_t reg = 0; reg < 0x2D; ++reg)
            EXPECT_EQ(tia[reg], 0) << "TIA register " << reg;
        const auto& ram = m_console->Ram();
        for (std::size_t i = 0; i < 0x7A; ++i) // all but the launch routine at $FA-$FF
            EXPECT_EQ(ram[i], 0) << "RAM $" << std::hex << (0x80 + i);

        // The lock holds: a later access to the hotspots changes nothing.
        cart.Access(0x0800);
        EXPECT_EQ(cart.Slot(), static_cast<std::size_t>(entry));
    }
}

TEST_P(MenuProgram, WaitsForFireToBeReleasedAfterPowerUp) {
    Start(3);
    m_console->SetFire(true); // held since before the menu started
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Next().lines, Lines());
    EXPECT_FALSE(m_console->Cartridge().Locked());
    m_console->SetFire(false);
    Next();
    m_console->SetFire(true);
    EXPECT_TRUE(m_console->RunUntil(GameEntry(1), 2 * 312 * 76));
}

TEST_P(MenuProgram, StartsFromAnyBankOfTheMenuSlot) {
    const unsigned banks = static_cast<unsigned>(GetParam().type.slotSize / 4096);
    for (unsigned bank = 0; bank < banks; ++bank) {
        Start(3, bank);
        const Frame frame = Next();
        EXPECT_EQ(frame.lines, Lines()) << "power-up bank " << bank;
        EXPECT_EQ(CursorRow(frame), 1) << "power-up bank " << bank;
    }
}

std::vector<MenuCase> AllCases() {
    std::vector<MenuCase> cases;
    for (const MenuType& type : kTypes)
        for (const bool ntsc : {true, false})
            cases.push_back({type, ntsc});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllTypes, MenuProgram, testing::ValuesIn(AllCases()), CaseName);

TEST(BuiltInMenuTemplate, HasTheLayoutTheBuilderPatches) {
    for (const MenuType& type : kTypes) {
        const auto menu = BuiltInMenuTemplate(type.slotSize);
        ASSERT_EQ(menu.size(), type.slotSize) << type.name;
        const std::size_t menuBank = type.slotSize - 4096;
        // Banks before the menu bank hold only the start-up stub; the rest is 0xFF.
        for (std::size_t bank = 0; bank < menuBank; bank += 4096) {
            const auto used = std::count_if(menu.begin() + static_cast<long>(bank),
                                            menu.begin() + static_cast<long>(bank + 4096),
                                            [](std::uint8_t b) { return b != 0xFF; });
            EXPECT_LE(used, 12) << type.name << " bank " << bank / 4096;
        }
        // Name slots 1 to 127 are empty, the TV byte is PAL and the count 0 until the builder writes them.
        for (std::size_t i = 13; i < 13 * 128; ++i)
            EXPECT_EQ(menu[menuBank + i], 0) << type.name << " offset " << i;
        EXPECT_EQ(menu[menuBank + 0x7FE], 0);
        EXPECT_EQ(menu[menuBank + 0x7FF], 0);
        const EncodedMenuName title = EncodeMenuName(" GAME SELECT");
        EXPECT_TRUE(std::equal(title.begin(), title.end(), menu.begin() + static_cast<long>(menuBank)))
            << type.name;
    }
    EXPECT_TRUE(BuiltInMenuTemplate(2048).empty());
}

// The image builder and the menu agree: an image it assembles from the built-in template shows the
// entries and starts the chosen one.
TEST(BuiltInMenuTemplate, RunsInAnImageTheBuilderAssembles) {
    for (const MulticartType& type : MulticartTypes()) {
        SCOPED_TRACE(std::string(type.listText));
        std::vector<MulticartImageEntry> entries;
        for (int k = 1; k <= 3; ++k) {
            std::vector<std::uint8_t> rom(4096, 0xEA); // a 4 KiB ROM, repeated through its slot
            rom[0xFFC] = static_cast<std::uint8_t>(GameEntry(k) & 0xFF);
            rom[0xFFD] = static_cast<std::uint8_t>(GameEntry(k) >> 8);
            entries.push_back({"GAME " + std::to_string(k), rom});
        }
        VcsConsole console(MulticartCartridge(
            AssembleMulticartImage(type, BuiltInMenuTemplate(type.slotSize), entries, TvStandard::Pal),
            type.slotSize, 0));
        console.PowerUp();
        Frame frame;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(console.RunFrame(frame));
        }
        EXPECT_EQ(frame.lines, 312);
        EXPECT_EQ(console.Cartridge().NameSlotsRead(), (std::set<int>{0, 1, 2, 3}));
        console.SetJoystickDown(true);
        ASSERT_TRUE(console.RunFrame(frame));
        console.SetJoystickDown(false);
        ASSERT_TRUE(console.RunFrame(frame));
        console.SetFire(true);
        ASSERT_TRUE(console.RunUntil(GameEntry(2), 2 * 312 * 76));
        EXPECT_EQ(console.Cartridge().Slot(), 2u);
    }
}

} // namespace
