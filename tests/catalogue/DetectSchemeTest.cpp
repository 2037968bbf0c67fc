#include "catalogue/DetectScheme.h"
#include "catalogue/SchemeCatalogue.h"
#include "platform/FileError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <random>

namespace {

constexpr std::size_t KiB = 1024;
using Image = std::vector<std::uint8_t>;

// NOPs throughout, and a SEI at the start of every 4 KiB bank, so that no bank looks like a
// Superchip's RAM image and no byte looks like an access.
Image PlainImage(std::size_t size) {
    Image image(size, 0xEA);
    for (std::size_t bank = 0; bank < size; bank += 4 * KiB)
        image[bank] = 0x78;
    return image;
}

// Every bank starts with the 256 bytes a Superchip dump holds: one filler.
Image SuperchipImage(std::size_t size) {
    Image image(size, 0xEA);
    for (std::size_t bank = 0; bank < size; bank += 4 * KiB)
        std::fill_n(image.begin() + std::ptrdiff_t(bank), 256, 0xFF);
    return image;
}

// Instructions placed 0x400 apart from offset 0x200: each one alone, as code in a bank would be.
Image With(Image image, std::initializer_list<std::vector<std::uint8_t>> instructions) {
    std::size_t offset = 0x200;
    for (const std::vector<std::uint8_t>& instruction : instructions) {
        std::copy(instruction.begin(), instruction.end(), image.begin() + std::ptrdiff_t(offset));
        offset += 0x400;
    }
    return image;
}

// Bytes no program runs: a table of 0xFF, with a distinct first byte in every bank so that no
// bank looks like a Superchip's RAM image.
Image DataImage(std::size_t size) {
    Image image(size, 0xFF);
    for (std::size_t bank = 0; bank < size; bank += 4 * KiB)
        image[bank] = std::uint8_t(bank / (4 * KiB));
    return image;
}

// Random bytes, as graphics and data tables look to the rules; the seed makes every run alike.
Image RandomImage(std::size_t size, std::mt19937& random) {
    Image image(size);
    for (std::uint8_t& byte : image)
        byte = std::uint8_t(random() >> 24);
    return image;
}

// Code-shaped evidence written over random bytes: the same instructions in the middle of data.
Image InRandomData(std::size_t size, std::initializer_list<std::vector<std::uint8_t>> instructions) {
    std::mt19937 random(32);
    return With(RandomImage(size, random), instructions);
}

// A routine at $FC00 in the last bank after a table (nothing before it reads as code), reached
// from the reset vector or, with reached false, from nowhere.
Image RoutineAfterData(std::size_t size, std::vector<std::uint8_t> routine, bool reached) {
    Image image = DataImage(size);
    const std::size_t start = size - 0x400;
    routine.push_back(0x4C); // JMP $FC00: the routine loops
    routine.push_back(0x00);
    routine.push_back(0xFC);
    std::copy(routine.begin(), routine.end(), image.begin() + std::ptrdiff_t(start));
    image[size - 4] = reached ? 0x00 : 0xF0; // reset vector: $FC00, or $F0F0 in the table
    image[size - 3] = reached ? 0xFC : 0xF0;
    image[size - 2] = image[size - 4];
    image[size - 1] = image[size - 3];
    return image;
}

std::string DetectedType(const Image& image) {
    const SchemeDetection detection = DetectScheme(image);
    EXPECT_FALSE(detection.rule.empty());
    return detection.position ? std::string(SchemeCatalogue::TypeStringFor(*detection.position)) : "unknown";
}

struct Case {
    std::string name;
    Image image;
    std::string type;
};

TEST(DetectScheme, EachRuleFiresOnItsSignsAndNotOnNearMisses) {
    const std::vector<Case> cases = {
        // Supercharger: by size alone.
        {"6 KiB load", PlainImage(6 * KiB), "AR"},
        {"one 8448-byte load", PlainImage(8448), "AR"},
        {"three 8448-byte loads", PlainImage(3 * 8448), "AR"},
        {"18 KiB", PlainImage(18 * KiB), "AR"},
        {"12 KiB is FA, not three Supercharger loads", PlainImage(12 * KiB), "FA"},

        // CommaVid: a store into the RAM's write window.
        {"2K CV, STA $F3FF,X", With(PlainImage(2 * KiB), {{0x9D, 0xFF, 0xF3}}), "CV"},
        {"2K CV, STA $1400,Y", With(PlainImage(2 * KiB), {{0x99, 0x00, 0x14}}), "CV"},
        {"4K CV with its RAM image, STA $F400", With(PlainImage(4 * KiB), {{0x8D, 0x00, 0xF4}}), "CV"},
        {"2K game", PlainImage(2 * KiB), "unknown"},
        {"2K game reading $F3FF,X", With(PlainImage(2 * KiB), {{0xBD, 0xFF, 0xF3}}), "unknown"},
        {"8K image with a CV store", With(PlainImage(8 * KiB), {{0x9D, 0xFF, 0xF3}}), "unknown"},

        // Superchip: the RAM image in every bank.
        {"8K Superchip", SuperchipImage(8 * KiB), "F8SC"},
        {"16K Superchip", SuperchipImage(16 * KiB), "F6SC"},
        {"32K Superchip", SuperchipImage(32 * KiB), "F4SC"},
        {"8K Superchip but for one byte in bank 1",
         [] {
             Image image = SuperchipImage(8 * KiB);
             image[4 * KiB + 200] = 0x00;
             return image;
         }(),
         "unknown"},
        {"8K of one byte throughout", Image(8 * KiB, 0xFF), "unknown"},
        {"16K with the RAM image in bank 0 only",
         [] {
             Image image = PlainImage(16 * KiB);
             std::fill_n(image.begin(), 256, 0x00);
             return image;
         }(),
         "unknown"},

        // 3E and 3F: stores to $3E/$3F, zero page or absolute.
        {"8K 3E", With(PlainImage(8 * KiB), {{0x85, 0x3E}, {0x85, 0x3F}, {0x85, 0x3F}}), "3E"},
        {"32K 3E, STX and absolute STA",
         With(PlainImage(32 * KiB), {{0x85, 0x3E}, {0x86, 0x3F}, {0x8D, 0x3F, 0x00}}), "3E"},
        {"8K 3F", With(PlainImage(8 * KiB), {{0x85, 0x3F}, {0x85, 0x3F}}), "3F"},
        {"512K 3F, STY and absolute STX", With(PlainImage(512 * KiB), {{0x84, 0x3F}, {0x8E, 0x3F, 0x00}}),
         "3F"},
        {"8K with one store to $3F", With(PlainImage(8 * KiB), {{0x85, 0x3F}}), "unknown"},
        {"8K F8 game with two stores to $3F",
         With(PlainImage(8 * KiB), {{0x85, 0x3F}, {0x85, 0x3F}, {0xAD, 0xF9, 0x1F}}), "unknown"},
        {"8K with loads from $3F", With(PlainImage(8 * KiB), {{0xA5, 0x3F}, {0xA5, 0x3F}}), "unknown"},
        {"4K game with two stores to $3F", With(PlainImage(4 * KiB), {{0x85, 0x3F}, {0x85, 0x3F}}),
         "unknown"},

        // E0: accesses to its slice hotspots, at any mirror.
        {"8K E0", With(PlainImage(8 * KiB), {{0xAD, 0xE0, 0x1F}, {0x8D, 0xE9, 0xFF}, {0xAD, 0xF3, 0xBF}}),
         "E0"},
        {"8K E0 by NOP and BIT", With(PlainImage(8 * KiB), {{0x0C, 0xE7, 0x5F}, {0x2C, 0xF7, 0x1F}}), "E0"},
        {"8K with one hotspot-like data triple", With(PlainImage(8 * KiB), {{0x8D, 0xE5, 0x1F}}), "unknown"},
        {"8K F8 game with a table like E0 accesses",
         With(PlainImage(8 * KiB), {{0xAD, 0xE0, 0x1F}, {0xAD, 0xE9, 0x1F}, {0x8D, 0xF9, 0x1F}}), "unknown"},
        {"8K E0-like accesses as JSR targets",
         With(PlainImage(8 * KiB), {{0x20, 0xE0, 0x1F}, {0x20, 0xE9, 0x1F}}), "unknown"},

        // UA: $0220 and $0240.
        {"8K UA, STA $0240", With(PlainImage(8 * KiB), {{0x8D, 0x40, 0x02}}), "UA"},
        {"8K UA, LDA $0220", With(PlainImage(8 * KiB), {{0xAD, 0x20, 0x02}}), "UA"},
        {"8K UA, LDA $021F,X", With(PlainImage(8 * KiB), {{0xBD, 0x1F, 0x02}}), "UA"},
        {"8K with LDA $021F (not indexed)", With(PlainImage(8 * KiB), {{0xAD, 0x1F, 0x02}}), "unknown"},
        {"8K with STA $0241", With(PlainImage(8 * KiB), {{0x8D, 0x41, 0x02}}), "unknown"},
        {"8K F8 game touching $0240", With(PlainImage(8 * KiB), {{0x8D, 0x40, 0x02}, {0xAD, 0xF8, 0x1F}}),
         "unknown"},

        // FE: code in both the $D000 and the $F000 bank.
        {"8K FE", With(PlainImage(8 * KiB), {{0x20, 0x00, 0xD0}, {0x20, 0xC3, 0xF8}}), "FE"},
        {"8K calling only into $F000", With(PlainImage(8 * KiB), {{0x20, 0x00, 0xF0}, {0x20, 0xC3, 0xF8}}),
         "unknown"},
        {"8K FE calls whose targets in the bank they select are data",
         [] {
             Image image = With(PlainImage(8 * KiB), {{0x20, 0x00, 0xD0}, {0x20, 0xC3, 0xF8}});
             std::fill_n(image.begin() + 4 * KiB, 16, 0xFF); // $D000 is the second bank's start
             return image;
         }(),
         "unknown"},
        {"8K F8 game assembled at $D000 and $F000",
         With(PlainImage(8 * KiB), {{0x20, 0x00, 0xD0}, {0x20, 0xC3, 0xF8}, {0x2C, 0xF9, 0xFF}}), "unknown"},

        // E7: 16 and 12 KiB.
        {"16K E7", With(PlainImage(16 * KiB), {{0xAD, 0xE2, 0xFF}, {0xAD, 0xE7, 0x1F}, {0x8D, 0xE8, 0x1F}}),
         "E7"},
        {"12K E7", With(PlainImage(12 * KiB), {{0xAD, 0xE5, 0x1F}, {0xAD, 0xE7, 0x1F}}), "E7"},
        {"16K F6 game with E7-like accesses",
         With(PlainImage(16 * KiB), {{0xAD, 0xE2, 0xFF}, {0xAD, 0xE7, 0x1F}, {0xAD, 0xF6, 0x1F}}), "unknown"},
        {"16K with one E7-like access", With(PlainImage(16 * KiB), {{0xAD, 0xE5, 0xFF}}), "unknown"},
        {"16K E7 by one hotspot and its 256-byte RAM",
         With(PlainImage(16 * KiB), {{0xAD, 0xE8, 0x1F}, {0x9D, 0x00, 0xF8}, {0x8D, 0x42, 0x18}}), "E7"},
        {"16K E7 by one hotspot and its 1 KiB RAM",
         With(PlainImage(16 * KiB), {{0xAD, 0xE7, 0xFF}, {0x8D, 0x10, 0x10}, {0x99, 0x00, 0x12}}), "E7"},
        {"16K with one hotspot and one store into E7's RAM",
         With(PlainImage(16 * KiB), {{0xAD, 0xE8, 0x1F}, {0x9D, 0x00, 0xF8}}), "unknown"},
        {"16K storing into E7's RAM without a hotspot",
         With(PlainImage(16 * KiB), {{0x9D, 0x00, 0xF8}, {0x8D, 0x42, 0x18}}), "unknown"},
        {"16K with accesses at $1FEC-$1FEF only",
         With(PlainImage(16 * KiB), {{0xAD, 0xEC, 0x1F}, {0xAD, 0xEF, 0x1F}}), "unknown"},
        {"12K FA game with E7-like accesses",
         With(PlainImage(12 * KiB), {{0xAD, 0xE5, 0x1F}, {0xAD, 0xE7, 0x1F}, {0x8D, 0xFA, 0x1F}}), "FA"},

        // 64 KiB: EF or F0.
        {"64K EF", With(PlainImage(64 * KiB), {{0x0C, 0xE0, 0xFF}, {0xAD, 0xEF, 0x1F}}), "EF"},
        {"64K F0", With(PlainImage(64 * KiB), {{0xAD, 0xF0, 0x1F}}), "F0"},
        {"64K with one EF-like access", With(PlainImage(64 * KiB), {{0xAD, 0xE5, 0x1F}}), "unknown"},
        {"64K EF by NOP $FFE0 alone", With(PlainImage(64 * KiB), {{0x0C, 0xE0, 0xFF}}), "EF"},
        {"64K EF by LDA $1FE0 alone", With(PlainImage(64 * KiB), {{0xAD, 0xE0, 0x1F}}), "EF"},
        {"64K with STA $1FE0 alone", With(PlainImage(64 * KiB), {{0x8D, 0xE0, 0x1F}}), "unknown"},
        {"64K EF named EFEF before the vectors",
         [] {
             Image image = PlainImage(64 * KiB);
             std::copy_n("EFEF", 4, image.end() - 8);
             return image;
         }(),
         "EF"},
        {"64K named EFSC (not in the catalogue)",
         [] {
             Image image = PlainImage(64 * KiB);
             std::copy_n("EFSC", 4, image.end() - 8);
             return image;
         }(),
         "unknown"},
        {"64K plain", PlainImage(64 * KiB), "unknown"},

        // What only the size speaks for stays unknown: the size rule decides.
        {"empty", Image{}, "unknown"},
        {"4K game containing $1FF8", With(PlainImage(4 * KiB), {{0xAD, 0xF8, 0x1F}}), "unknown"},
        {"8K F8", With(PlainImage(8 * KiB), {{0x8D, 0xF9, 0x1F}}), "unknown"},
        {"16K F6", With(PlainImage(16 * KiB), {{0xAD, 0xF6, 0x1F}}), "unknown"},
        {"32K F4", With(PlainImage(32 * KiB), {{0xAD, 0xF4, 0x1F}}), "unknown"},
        {"128K", PlainImage(128 * KiB), "unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectedType(c.image), c.type) << c.name;
}

TEST(DetectScheme, CountsEvidenceOnlyWhereItIsCode) {
    // Each rule's evidence three ways: in a routine the reset vector leads to (right after a table,
    // so only the vector makes it code), in the same routine that nothing leads to, and written
    // over random bytes as a table would hold it.
    struct Evidence {
        std::string name;
        std::size_t size;
        std::vector<std::uint8_t> routine;
        std::string type;
    };
    const std::vector<Evidence> cases = {
        {"CV", 2 * KiB, {0x9D, 0xFF, 0xF3}, "CV"},
        {"3E", 32 * KiB, {0xA9, 0x00, 0x85, 0x3E, 0xA9, 0x01, 0x85, 0x3F, 0xA9, 0x02, 0x85, 0x3F}, "3E"},
        {"3F", 8 * KiB, {0xA9, 0x00, 0x85, 0x3F, 0xA9, 0x01, 0x85, 0x3F}, "3F"},
        {"E0", 8 * KiB, {0x78, 0xAD, 0xE0, 0x1F, 0xAD, 0xE9, 0x1F}, "E0"},
        {"UA", 8 * KiB, {0x8D, 0x40, 0x02}, "UA"},
        {"E7", 16 * KiB, {0xAD, 0xE2, 0x1F, 0xAD, 0xE5, 0x1F}, "E7"},
        {"EF", 64 * KiB, {0x0C, 0xE0, 0xFF}, "EF"},
        {"F0", 64 * KiB, {0xAD, 0xF0, 0x1F}, "F0"},
    };
    for (const Evidence& c : cases) {
        EXPECT_EQ(DetectedType(RoutineAfterData(c.size, c.routine, true)), c.type) << c.name << " reached";
        EXPECT_EQ(DetectedType(RoutineAfterData(c.size, c.routine, false)), "unknown")
            << c.name << " unreached";
        std::mt19937 random(2600);
        Image data = RandomImage(c.size, random);
        std::copy(c.routine.begin(), c.routine.end(), data.begin() + 0x300);
        EXPECT_EQ(DetectedType(data), "unknown") << c.name << " in random data";
    }
    // Activision's calls and the two-hotspot form of the others, each instruction on its own in data.
    EXPECT_EQ(
        DetectedType(InRandomData(8 * KiB, {{0x20, 0x00, 0xD0, 0xC6, 0xC5}, {0x20, 0xC3, 0xF8, 0xA5, 0x82}})),
        "unknown");
    EXPECT_EQ(
        DetectedType(InRandomData(8 * KiB, {{0x8D, 0xE0, 0x1F}, {0xAD, 0xE9, 0xFF}, {0xAD, 0xF3, 0xBF}})),
        "unknown");
    EXPECT_EQ(DetectedType(InRandomData(64 * KiB, {{0x0C, 0xE0, 0x1F}, {0xAD, 0xE5, 0x1F}})), "unknown");
}

TEST(DetectScheme, RandomBytesOfEverySizeShowNoScheme) {
    // Random bytes stand in for graphics and tables. No rule needs an allowance here: evidence
    // counts only as code, and random bytes rarely run six plausible instructions either side of
    // an access. Sizes whose scheme the size alone names answer that: FA at 12 KiB (checked here so
    // that E7 stays out), AR at its sizes (not drawn).
    struct Size {
        std::size_t bytes;
        int images;
        std::string type;
    };
    const std::vector<Size> sizes = {
        {2 * KiB, 300, "unknown"},  {4 * KiB, 300, "unknown"},  {8 * KiB, 300, "unknown"},
        {12 * KiB, 100, "FA"},      {16 * KiB, 300, "unknown"}, {32 * KiB, 200, "unknown"},
        {64 * KiB, 50, "unknown"},  {128 * KiB, 20, "unknown"}, {256 * KiB, 10, "unknown"},
        {512 * KiB, 10, "unknown"},
    };
    std::mt19937 random(2600);
    for (const Size& size : sizes) {
        std::map<std::string, int> answers;
        for (int i = 0; i < size.images; ++i)
            ++answers[DetectedType(RandomImage(size.bytes, random))];
        EXPECT_EQ(answers, (std::map<std::string, int>{{size.type, size.images}})) << size.bytes << " bytes";
    }
}

TEST(DetectScheme, InstructionsCutOffAtTheEndAreReadSafely) {
    // A store to $3F in the last two bytes is followed by nothing a program could run and does not
    // count; an absolute access missing its last byte does not either.
    Image image = With(PlainImage(8 * KiB), {{0x85, 0x3F}});
    image[image.size() - 2] = 0x85;
    image[image.size() - 1] = 0x3F;
    EXPECT_EQ(DetectedType(image), "unknown");
    image[image.size() - 0x100] = 0x85;
    image[image.size() - 0xFF] = 0x3F;
    EXPECT_EQ(DetectedType(image), "3F");

    Image cut = PlainImage(8 * KiB);
    cut[cut.size() - 2] = 0x8D;
    cut[cut.size() - 1] = 0x40;
    EXPECT_EQ(DetectedType(cut), "unknown");
}

TEST(DetectScheme, NamesTheRuleThatFired) {
    const SchemeDetection e0 =
        DetectScheme(With(PlainImage(8 * KiB), {{0xAD, 0xE0, 0x1F}, {0xAD, 0xF0, 0x1F}}));
    ASSERT_EQ(e0.position, 18); // "E0 (Parker Brothers)"
    EXPECT_NE(e0.rule.find("$1FE0-$1FF7"), std::string_view::npos) << e0.rule;

    const SchemeDetection none = DetectScheme(PlainImage(8 * KiB));
    EXPECT_EQ(none.position, std::nullopt);
    EXPECT_NE(none.rule.find("size"), std::string_view::npos) << none.rule;
}

TEST(DetectFileScheme, ReadsTheFileIgnoresWhatTheCartridgeCannotHoldAndThrowsForTheUnreadable) {
    TempDir dir;
    const std::string e0 = dir.File("e0.bin");
    WriteFile(e0, With(PlainImage(8 * KiB), {{0xAD, 0xE0, 0x1F}, {0xAD, 0xF0, 0x1F}}));
    EXPECT_EQ(DetectFileScheme(e0).position, 18);

    // 3F signs in a file one sector larger than the flash: nothing can be sent, nothing is detected.
    const std::string large = dir.File("large.bin");
    WriteFile(large, With(PlainImage(512 * KiB + 256), {{0x85, 0x3F}, {0x85, 0x3F}}));
    EXPECT_EQ(DetectFileScheme(large).position, std::nullopt);

    EXPECT_THROW(DetectFileScheme(dir.File("missing.bin")), FileError);
    EXPECT_THROW(DetectFileScheme(dir.Path().string()), FileError);
}

} // namespace
