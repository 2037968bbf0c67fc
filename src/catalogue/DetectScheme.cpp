#include "catalogue/DetectScheme.h"

#include "catalogue/ImageCode.h"
#include "catalogue/SchemeCatalogue.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;

// What a byte does when the 6502 runs it as an opcode, as far as the rules care.
enum OpcodeKind : std::uint8_t {
    kAbsoluteAccess = 1, // reads or writes the absolute address that follows (any mode with one)
    kIndexed = 2,        // ... plus X or Y: the address that follows is the base
    kStore = 4,          // ... and writes it
    kZeroPageStore = 8,  // STA/STX/STY to the zero-page address that follows
    kJumpToSubroutine = 16,
};

constexpr std::array<std::uint8_t, 256> OpcodeKinds() {
    std::array<std::uint8_t, 256> kinds{};
    // NOP, BIT, LDA, LDX, LDY, CMP, CPX, CPY absolute: what code uses to touch a hotspot by reading.
    for (std::uint8_t opcode : {0x0C, 0x2C, 0xAD, 0xAE, 0xAC, 0xCD, 0xEC, 0xCC})
        kinds[opcode] = kAbsoluteAccess;
    for (std::uint8_t opcode : {0x8D, 0x8E, 0x8C}) // STA, STX, STY absolute
        kinds[opcode] = kAbsoluteAccess | kStore;
    for (std::uint8_t opcode : {0xBD, 0xB9, 0xBC, 0xBE, 0xDD, 0xD9}) // LDA,X LDA,Y LDY,X LDX,Y CMP,X CMP,Y
        kinds[opcode] = kAbsoluteAccess | kIndexed;
    for (std::uint8_t opcode : {0x9D, 0x99}) // STA,X STA,Y
        kinds[opcode] = kAbsoluteAccess | kIndexed | kStore;
    for (std::uint8_t opcode : {0x85, 0x86, 0x84}) // STA, STX, STY zero page
        kinds[opcode] = kZeroPageStore;
    kinds[0x20] = kJumpToSubroutine;
    return kinds;
}

constexpr std::array<std::uint8_t, 256> kOpcodeKinds = OpcodeKinds();

// The top 32 bytes of the cartridge's 4 KiB window, where most schemes keep their hotspots. The
// console decodes 13 address lines, so $1FE0, $3FE0 ... $FFE0 are one address.
constexpr std::uint16_t kHotspotArea = 0x1FE0;

bool InHotspotArea(std::uint16_t address) {
    return (address & 0x1FE0) == kHotspotArea;
}

// Whether an access to address could be evidence for a rule: most are not, and need not be read
// as code at all.
bool MayMatter(std::uint8_t kind, std::uint16_t address) {
    if (InHotspotArea(address) || address == 0x0220 || address == 0x0240 ||
        ((kind & kIndexed) && (address == 0x021F || address == 0x023F)))
        return true;
    if (!(kind & kStore))
        return false;
    const std::uint16_t inWindow = address & 0x1FFF;
    return address == 0x003E || address == 0x003F || (inWindow & 0x1C00) == 0x1000 ||
           (inWindow & 0x1F00) == 0x1800 || inWindow == 0x1400 || inWindow == 0x13FF;
}

/// What the image's code does, for the rules to judge. Only instructions that are code count.
struct ImageFacts {
    std::size_t size = 0;
    std::array<unsigned, 32> absoluteAccesses{}; ///< absolute accesses to $1FE0 + i, any mirror
    std::array<unsigned, 32> indexedAccesses{};  ///< ... indexed from $1FE0 + i
    unsigned bankZeroSelects = 0;                ///< NOP or LDA $1FE0, any mirror: EF's first bank
    bool efSignature = false;                    ///< "EFEF" where newer EF games keep it
    unsigned storesTo3E = 0;
    unsigned storesTo3F = 0;
    unsigned uaAccesses = 0;
    unsigned commaVidRamWrites = 0;
    unsigned e7RamWrites = 0;   ///< stores into $1000-$13FF or $1800-$18FF
    bool callsIntoD000 = false; ///< JSR $Dxxx landing on code in the second bank
    bool callsIntoF000 = false; ///< JSR $Fxxx landing on code in the first bank
    bool superchipRam = false;

    /// Accesses to the hotspots first to last ($1FE0-$1FFF), absolute or indexed.
    unsigned Accesses(std::uint16_t first, std::uint16_t last) const {
        unsigned count = 0;
        for (std::uint16_t address = first; address <= last; ++address)
            count += absoluteAccesses[address - kHotspotArea] + indexedAccesses[address - kHotspotArea];
        return count;
    }
    /// How many of the hotspots first to last are accessed at all, by absolute addressing only or
    /// indexed as well.
    unsigned DistinctAccessed(std::uint16_t first, std::uint16_t last, bool indexedToo) const {
        unsigned count = 0;
        for (std::uint16_t address = first; address <= last; ++address) {
            const std::size_t i = address - kHotspotArea;
            count += absoluteAccesses[i] != 0 || (indexedToo && indexedAccesses[i] != 0);
        }
        return count;
    }
    /// Accesses to the hotspots of the scheme the size rule would pick (F8, F6, F4) or of FA at
    /// 12 KiB: code that uses them is that scheme's, whatever else its data looks like.
    unsigned UsualHotspotAccesses() const {
        switch (size) {
        case 8 * KiB:
            return Accesses(0x1FF8, 0x1FF9);
        case 12 * KiB:
            return Accesses(0x1FF8, 0x1FFA);
        case 16 * KiB:
            return Accesses(0x1FF6, 0x1FF9);
        case 32 * KiB:
            return Accesses(0x1FF4, 0x1FFB);
        default:
            return 0;
        }
    }
};

// A Superchip cartridge maps its 128 bytes of RAM over the first 256 bytes of every bank (write
// port, then read port), so a dump of one holds a filler there: the two halves alike in every bank.
bool HasSuperchipRamImage(std::span<const std::uint8_t> image) {
    if (image.size() % (4 * KiB) != 0)
        return false;
    for (std::size_t bank = 0; bank < image.size(); bank += 4 * KiB)
        if (std::memcmp(&image[bank], &image[bank + 128], 128) != 0)
            return false;
    // A blank or uniformly filled image is no game at all.
    return std::ranges::any_of(image, [&](std::uint8_t byte) { return byte != image[0]; });
}

// Activision's scheme picks the bank from the return address's high byte on the stack at $01FE:
// $Fxxx is the image's first 4 KiB, $Dxxx its second. A call counts when it lands on code there.
bool CallLandsOnCode(const ImageCode& code, std::uint16_t target, std::size_t size) {
    const std::size_t bank = (target & 0x2000) ? 0 : 4 * KiB;
    return size == 8 * KiB && code.StartsCode(bank + (target & 0x0FFF));
}

void CountAccess(ImageFacts& facts, std::uint8_t kind, std::uint16_t address) {
    if (InHotspotArea(address))
        ++((kind & kIndexed) ? facts.indexedAccesses : facts.absoluteAccesses)[address & 0x1F];
    if ((kind & kStore) && !(kind & kIndexed)) {
        facts.storesTo3E += address == 0x003E;
        facts.storesTo3F += address == 0x003F;
    }
    // UA's hotspots by address, or as the base one below them that an index of 1 reaches.
    if (address == 0x0220 || address == 0x0240 ||
        ((kind & kIndexed) && (address == 0x021F || address == 0x023F)))
        ++facts.uaAccesses;
    const std::uint16_t inWindow = address & 0x1FFF;
    if (kind & kStore) {
        // CommaVid's RAM is written at $1400-$17FF: stores to its start, or indexed from just below it.
        facts.commaVidRamWrites += inWindow == 0x1400 || ((kind & kIndexed) && inWindow == 0x13FF);
        // M-Network's RAM write ports: the 1 KiB at $1000 and the 256 bytes at $1800.
        facts.e7RamWrites += (inWindow >= 0x1000 && inWindow < 0x1400) || (inWindow & 0x1F00) == 0x1800;
    }
}

ImageFacts GatherFacts(std::span<const std::uint8_t> image) {
    ImageFacts facts;
    facts.size = image.size();
    const std::size_t size = image.size();
    const ImageCode code(image);
    // Every byte is looked at as a possible opcode; what it would access decides whether the
    // rules care, and only then is it asked whether the byte is code.
    for (std::size_t i = 0; i + 1 < size; ++i) {
        const std::uint8_t opcode = image[i];
        const std::uint8_t kind = kOpcodeKinds[opcode];
        if (kind == 0)
            continue;
        if (kind & kZeroPageStore) {
            if ((image[i + 1] == 0x3E || image[i + 1] == 0x3F) && code.IsCode(i))
                ++(image[i + 1] == 0x3E ? facts.storesTo3E : facts.storesTo3F);
            continue;
        }
        if (i + 2 >= size)
            break;
        const std::uint16_t address = std::uint16_t(image[i + 1] | (image[i + 2] << 8));
        if (kind & kJumpToSubroutine) {
            const unsigned page = address >> 12;
            if ((page == 0xD && !facts.callsIntoD000) || (page == 0xF && !facts.callsIntoF000))
                if (CallLandsOnCode(code, address, size) && code.IsCode(i))
                    (page == 0xD ? facts.callsIntoD000 : facts.callsIntoF000) = true;
            continue;
        }
        if (!MayMatter(kind, address) || !code.IsCode(i))
            continue;
        CountAccess(facts, kind, address);
        if ((opcode == 0x0C || opcode == 0xAD) && (address & 0x1FFF) == 0x1FE0)
            ++facts.bankZeroSelects;
    }
    // Newer EF games name their scheme in the last bank, just before the vectors.
    if (size >= 8) {
        constexpr std::array<std::uint8_t, 4> kEfName = {'E', 'F', 'E', 'F'};
        const auto tail = image.last(8);
        facts.efSignature =
            std::search(tail.begin(), tail.end(), kEfName.begin(), kEfName.end()) != tail.end();
    }
    facts.superchipRam = HasSuperchipRamImage(image);
    return facts;
}

bool IsSuperchargerSize(std::size_t size) {
    return size != 0 && (size % 8448 == 0 || (size % (6 * KiB) == 0 && size % (4 * KiB) != 0));
}

bool IsLargeMultiBank(std::size_t size) {
    return size >= 8 * KiB && size % (2 * KiB) == 0;
}

struct DetectionRule {
    std::string_view type;
    std::string_view rule;
    bool (*fits)(const ImageFacts&);
};

// In order: the first rule that fits decides. Beside each rule: what it cannot tell apart. Every
// count is of instructions that are code (ImageCode): the same bytes in a table do not count.
constexpr std::array kRules{
    // A 3F or 3E image of such a size would be read as AR (none are known).
    DetectionRule{"AR", "Supercharger size: 6 KiB multiple or whole 8448-byte loads",
                  [](const ImageFacts& f) { return IsSuperchargerSize(f.size); }},
    // 2 KiB, or 4 KiB with the RAM image before the game; plain 2K/4K code never stores there.
    DetectionRule{"CV", "CommaVid: code stores into the RAM write window at $1400",
                  [](const ImageFacts& f) { return f.size <= 4 * KiB && f.commaVidRamWrites > 0; }},
    // A plain F8/F6/F4 game whose every bank starts with 256 bytes of one filler is read as Superchip.
    DetectionRule{"F8SC", "Superchip: the first 128 bytes of every bank repeat in the next 128",
                  [](const ImageFacts& f) { return f.size == 8 * KiB && f.superchipRam; }},
    DetectionRule{"F6SC", "Superchip: the first 128 bytes of every bank repeat in the next 128",
                  [](const ImageFacts& f) { return f.size == 16 * KiB && f.superchipRam; }},
    DetectionRule{"F4SC", "Superchip: the first 128 bytes of every bank repeat in the next 128",
                  [](const ImageFacts& f) { return f.size == 32 * KiB && f.superchipRam; }},
    // 3E selects RAM through $3E and ROM through $3F; checked before 3F, which it contains.
    DetectionRule{"3E", "3E: code stores to $3E and two or more to $3F",
                  [](const ImageFacts& f) {
                      return IsLargeMultiBank(f.size) && f.storesTo3E > 0 && f.storesTo3F >= 2 &&
                             f.UsualHotspotAccesses() == 0;
                  }},
    // A 3F game with only one bank switch in its code is not seen.
    DetectionRule{"3F", "Tigervision: two or more code stores to $3F",
                  [](const ImageFacts& f) {
                      return IsLargeMultiBank(f.size) && f.storesTo3F >= 2 && f.UsualHotspotAccesses() == 0;
                  }},
    // E7's rare 8 KiB variant touches the same hotspots ($1FE4-$1FEB) and is read as E0.
    DetectionRule{"E0", "Parker Brothers: code accesses two or more of $1FE0-$1FF7",
                  [](const ImageFacts& f) {
                      return f.size == 8 * KiB && f.DistinctAccessed(0x1FE0, 0x1FF7, false) >= 2 &&
                             f.UsualHotspotAccesses() == 0;
                  }},
    // The swapped variant at $02C0 is not in the catalogue and stays unknown.
    DetectionRule{"UA", "UA Limited: code accesses $0220 or $0240",
                  [](const ImageFacts& f) {
                      return f.size == 8 * KiB && f.uaAccesses > 0 && f.UsualHotspotAccesses() == 0;
                  }},
    // An F8 game at $F000/$D000 whose code never names its hotspots would be read as FE.
    DetectionRule{"FE", "Activision: calls into both $D000 and $F000 through the stack at $01FE",
                  [](const ImageFacts& f) {
                      return f.size == 8 * KiB && f.callsIntoD000 && f.callsIntoF000 &&
                             f.UsualHotspotAccesses() == 0;
                  }},
    // 12 and 16 KiB; its 8 KiB variant is read as E0 (above).
    DetectionRule{"E7", "M-Network: code accesses two of $1FE0-$1FEB, or one and stores twice into its RAM",
                  [](const ImageFacts& f) {
                      const unsigned hotspots = f.DistinctAccessed(0x1FE0, 0x1FEB, false);
                      return (f.size == 12 * KiB || f.size == 16 * KiB) &&
                             (hotspots >= 2 || (hotspots == 1 && f.e7RamWrites >= 2)) &&
                             f.UsualHotspotAccesses() == 0;
                  }},
    // No other scheme of the catalogue comes in 12 KiB.
    DetectionRule{"FA", "CBS RAM Plus: 12 KiB", [](const ImageFacts& f) { return f.size == 12 * KiB; }},
    // EF with a Superchip RAM image (EFSC) is not in the catalogue and is read as EF.
    DetectionRule{"EF", "EF: \"EFEF\" before the vectors, or code accesses $1FE0 or two of $1FE0-$1FEF",
                  [](const ImageFacts& f) {
                      return f.size == 64 * KiB && (f.efSignature || f.bankZeroSelects > 0 ||
                                                    f.DistinctAccessed(0x1FE0, 0x1FEF, true) >= 2);
                  }},
    // After EF: a 64 KiB EF game that touches only $1FF0 of its hotspots would be read as F0.
    DetectionRule{"F0", "Megaboy: code accesses $1FF0",
                  [](const ImageFacts& f) { return f.size == 64 * KiB && f.Accesses(0x1FF0, 0x1FF0) > 0; }},
};

} // namespace

SchemeDetection DetectScheme(std::span<const std::uint8_t> image) {
    if (image.empty())
        return {std::nullopt, "empty image"};
    const ImageFacts facts = GatherFacts(image);
    for (const DetectionRule& rule : kRules)
        if (rule.fits(facts))
            return {SchemeCatalogue::PositionForType(rule.type), rule.rule};
    return {std::nullopt, "no rule fits; the size decides"};
}

std::string DetectionText(const SchemeDetection& detection) {
    const std::string type =
        detection.position ? std::string(SchemeCatalogue::TypeStringFor(*detection.position)) : "unknown";
    return type + " (" + std::string(detection.rule) + ")";
}

SchemeDetection DetectFileScheme(const std::string& path) {
    // The cartridge's flash: nothing larger can be downloaded, so there is no scheme to find for it.
    // One byte more than it takes tells a file that is too large.
    constexpr std::size_t kLargestImage = 524288;
    const std::vector<std::uint8_t> image = ReadRegularFile(path, kLargestImage + 1);
    if (image.size() > kLargestImage)
        return {std::nullopt, "larger than the cartridge"};
    return DetectScheme(image);
}
