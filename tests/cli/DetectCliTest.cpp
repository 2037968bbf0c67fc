// tessaland-cli detect on small 2600 programs of our own, assembled with dasm as a homebrew game is.
#include "support/RunProgram.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Two 4 KiB banks at $D000 and $F000 that switch by BIT $1FF9 / $1FF8 and call subroutines in
// both: the FE rule must not take it.
constexpr std::string_view kF8Program = R"(
        processor 6502
        seg code
        org $0000
        rorg $D000
Main0:  sei
        cld
        ldx #$FF
        txs
        jsr Colour0
        bit $1FF9
        jmp Main0
Colour0: lda #$0E
        sta $09
        rts
        org $0FFC
        rorg $DFFC
        .word Main0, Main0
        org $1000
        rorg $F000
Main1:  jsr Colour1
        bit $1FF8
        jmp Main1
Colour1: lda #$44
        sta $09
        rts
        org $1FFC
        rorg $FFFC
        .word Main1, Main1
)";

// The same two banks switched the Activision way: a JSR from the $F000 bank (the first 4 KiB) into
// the $D000 bank (the second) and the RTS back, with the return address on the stack at $01FE.
constexpr std::string_view kFEProgram = R"(
        processor 6502
        seg code
        org $0000
        rorg $F000
Reset:  sei
        cld
        ldx #$FF
        txs
Loop:   jsr Colour
        jsr Wait
        jmp Loop
Wait:   sta $02
        rts
        org $0FFC
        rorg $FFFC
        .word Reset, Reset
        org $1000
        rorg $D000
Colour: lda #$0E
        sta $09
        rts
        org $1FFC
        rorg $DFFC
        .word Reset, Reset
)";

// Eight 1 KiB slices; the fixed last one pages banks 0, 1 and 2 into the other three slices.
constexpr std::string_view kE0Program = R"(
        processor 6502
        seg code
        org $0000
        rorg $F000
        REPEAT 7
        .byte "SLICE DATA"
        ds 1014, $FF
        REPEND
        org $1C00
        rorg $FC00
Reset:  sei
        cld
        ldx #$FF
        txs
        lda $1FE0
        lda $1FE9
        lda $1FF2
        jsr $F000
        jmp Reset
        org $1FFC
        rorg $FFFC
        .word Reset, Reset
)";

// Four 2 KiB banks; the fixed last one selects banks 0 and 1 by a store to $3F.
constexpr std::string_view k3FProgram = R"(
        processor 6502
        seg code
        org $0000
        rorg $F000
Colour: lda #$22
        sta $09
        rts
        org $1800
        rorg $F800
Reset:  sei
        cld
        ldx #$FF
        txs
        lda #0
        sta $3F
        jsr $F000
        lda #1
        sta $3F
        jsr $F000
        jmp Reset
        org $1FFC
        rorg $FFFC
        .word Reset, Reset
)";

// Two banks that hand over to each other through $0240 and $0220.
constexpr std::string_view kUAProgram = R"(
        processor 6502
        seg code
        org $0000
        rorg $F000
Reset0: sei
        cld
        ldx #$FF
        txs
        sta $0240
        jmp Reset0
        org $0FFC
        rorg $FFFC
        .word Reset0, Reset0
        org $1000
        rorg $F000
Reset1: lda #$0E
        sta $09
        sta $0220
        jmp Reset1
        org $1FFC
        rorg $FFFC
        .word Reset1, Reset1
)";

std::string Assemble(const TempDir& dir, const std::string& name, std::string_view source) {
    const std::string asmPath = dir.File(name + ".asm");
    const std::string binPath = dir.File(name + ".bin");
    WriteFile(asmPath, source);
    const ProgramResult result = RunProgram(TESSALAND_DASM_PATH, {asmPath, "-f3", "-o" + binPath});
    EXPECT_EQ(result.exitStatus, 0) << name << ": " << result.out << result.err;
    return binPath;
}

TEST(DetectCli, NamesTheSchemeOfEachAssembledProgramAndGoesOnAfterAnUnreadableFile) {
    if (std::string_view(TESSALAND_DASM_PATH).empty())
        GTEST_SKIP() << "dasm is not installed";
    TempDir dir;
    const std::string f8 = Assemble(dir, "f8", kF8Program);
    const std::string fe = Assemble(dir, "fe", kFEProgram);
    const std::string e0 = Assemble(dir, "e0", kE0Program);
    const std::string tigervision = Assemble(dir, "3f", k3FProgram);
    const std::string ua = Assemble(dir, "ua", kUAProgram);
    const std::string missing = dir.File("missing.bin");

    const ProgramResult result =
        RunProgram(TESSALAND_CLI_PATH, {"detect", f8, fe, missing, e0, tigervision, ua});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(SplitLines(result.out),
              (std::vector<std::string>{
                  f8 + ": unknown (no rule fits; the size decides)",
                  fe + ": FE (Activision: calls into both $D000 and $F000 through the stack at $01FE)",
                  e0 + ": E0 (Parker Brothers: code accesses two or more of $1FE0-$1FF7)",
                  tigervision + ": 3F (Tigervision: two or more code stores to $3F)",
                  ua + ": UA (UA Limited: code accesses $0220 or $0240)",
              }));
    EXPECT_EQ(result.err, "tessaland-cli: cannot read " + missing + ": No such file or directory\n");
}

} // namespace
