// Building multicart images from real ROM files, registered in a real database and identified.
#include "multicart/BuildMulticartImage.h"

#include "catalogue/RomFingerprint.h"
#include "database/SqliteConnection.h"
#include "multicart/MenuName.h"
#include "multicart/MenuTemplateFile.h"
#include "multicart/MenuTemplates.h"
#include "multicart/MulticartImage.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds complete multicart images from ROM files on disk and checks the bytes, the messages, the
// database record and the identification that follows. The selection supplies type, rows and
// paths; Build writes the menu slot followed by one slot for each usable ROM, then registers the
// file by its fingerprint and identifies it. The rules passed to Build decide what happens with
// missing ROMs and an existing file. Answers must be queued before the Build that asks, and
// NewMessages takes away what it returns, so tests call it to clear earlier messages.
class BuildImage : public ::testing::Test, public MulticartRig {
protected:
    void SetUp() override { OpenDatabase(); }

    // The range must lie inside the bytes, as nothing checks it here; the tests assert the image's
    // size first.
    static Bytes Slice(const Bytes& bytes, std::size_t offset, std::size_t length) {
        return Bytes(bytes.begin() + std::ptrdiff_t(offset), bytes.begin() + std::ptrdiff_t(offset + length));
    }
    // Works out what a slot should hold: whole copies of the ROM, with the last one cut where the
    // slot ends. 2048 bytes in a slot of 8192 give four copies. The ROM must not be empty, or the
    // loop would add nothing and never end.
    static Bytes Repeated(const Bytes& rom, std::size_t length) {
        Bytes slot;
        while (slot.size() < length)
            slot.insert(slot.end(), rom.begin(),
                        rom.begin() + std::ptrdiff_t(std::min(rom.size(), length - slot.size())));
        return slot;
    }
    // Returns name and type in that order, or no value when the lookup finds no single matching
    // row.
    std::optional<std::vector<std::string>> Registered(const std::string& fingerprint) {
        const std::array columns{RomColumn::Name, RomColumn::Type};
        return database.Lookup(fingerprint, columns);
    }
};

TEST_F(BuildImage, F8ImageHoldsEachRomRepeatedInItsSlotNamesCountAndRegistration) {
    Type(1);
    selection.AssignRom(1, Rom("Duel.bin", 8192, 1));
    selection.AssignRom(2, Rom("sky-hop.bin", 2048, 2));
    selection.AssignRom(3, Rom("garden maze runner.bin", 4096, 3));

    const MulticartBuildResult result = Build();
    ASSERT_TRUE(result.written);
    const Bytes image = Image();
    // Four slots of 8192 bytes: the menu and three ROMs. ROM k therefore starts at k * 8192.
    ASSERT_EQ(image.size(), 32768u);
    EXPECT_EQ(result.size, 32768u);
    EXPECT_EQ(result.fingerprint, FingerprintFile(selection.ImagePath()));

    EXPECT_EQ(Slice(image, 8192, 8192), RomBytes(8192, 1));
    EXPECT_EQ(Slice(image, 16384, 8192), Repeated(RomBytes(2048, 2), 8192));
    EXPECT_EQ(Slice(image, 24576, 8192), Repeated(RomBytes(4096, 3), 8192));

    // The menu data lies in the last 4096 bytes of the first slot. The number of ROMs is at 0x7FF
    // from there and the TV standard at 0x7FE.
    const std::size_t menu = 0x1000;
    EXPECT_EQ(image[0x17FF], 3);
    EXPECT_EQ(image[0x17FE], 0x00);
    // Names take 13 bytes apiece and are counted from 1, so the first one starts at 0x100D.
    const auto name = [&](std::size_t k) { return Slice(image, menu + 13 * k, 13); };
    const auto encoded = [](std::string_view text) {
        const EncodedMenuName codes = EncodeMenuName(text);
        return Bytes(codes.begin(), codes.end());
    };
    EXPECT_EQ(name(1), encoded("DUEL"));
    EXPECT_EQ(name(2), encoded("SKY-HOP"));
    // The name is cut after 13 characters, spaces included.
    EXPECT_EQ(name(3), encoded("GARDEN MAZE R"));
    // 0x1034 is 0x1000 + 13 * 4 and 0x1673 is 0x1000 + 13 * 127, so this covers names 4 to 126.
    // Name 127 is not cleared.
    EXPECT_TRUE(std::ranges::all_of(Slice(image, 0x1034, 0x1673 - 0x1034), [](auto b) { return b == 0; }));
    // Everything else of the first slot is the built-in template's.
    Bytes expectedTemplate(BuiltInMenuTemplate(8192).begin(), BuiltInMenuTemplate(8192).end());
    Bytes firstSlot = Slice(image, 0, 8192);
    // Names 1 to 3 were checked above, so their 39 bytes are taken over from the image. What
    // remains in the comparison is the template, the cleared names and the two bytes at the end.
    std::copy_n(image.begin() + 0x100D, 0x1034 - 0x100D, expectedTemplate.begin() + 0x100D);
    std::fill(expectedTemplate.begin() + 0x1034, expectedTemplate.begin() + 0x1673, 0);
    expectedTemplate[0x17FE] = 0;
    expectedTemplate[0x17FF] = 3;
    EXPECT_EQ(firstSlot, expectedTemplate);

    EXPECT_EQ(NewMessages(),
              (std::vector<std::string>{":-)|The multicart image was created and registered in database !"}));
    EXPECT_EQ(Registered(result.fingerprint), (std::vector<std::string>{"F8 Morravine Multi-Cart", "MCF8"}));
    // Identified: the image is the current ROM with the F8 multicart scheme.
    EXPECT_EQ(pages.romPath, selection.ImagePath());
    EXPECT_EQ(pages.scheme, 4); // "F8 Multicart   (16K-512K)"
    EXPECT_EQ(pages.record[RomColumn::Name], "F8 Morravine Multi-Cart");
    // The image must not leave its temporary neighbour behind after success.
    EXPECT_FALSE(std::filesystem::exists(selection.ImagePath() + ".new"));
}

TEST_F(BuildImage, EntriesAreNumberedInTableOrderWithoutGaps) {
    Type(0);
    selection.AssignRom(1, Rom("a.bin", 4096, 1));
    selection.AssignRom(5, Rom("b.bin", 2048, 2));
    selection.AssignRom(9, Rom("c.bin", 3000, 3));
    // A row with a name but no file takes no slot and is not counted.
    selection.SetEntry(7, "ONLY A NAME", "");
    ASSERT_TRUE(Build().written);
    const Bytes image = Image();
    // Rows 1, 5 and 9 become slots 1, 2 and 3 behind the menu, which makes 4 * 4096 bytes.
    ASSERT_EQ(image.size(), 16384u);
    // For this type the slot is 4096 bytes long, so the menu data starts at 0 and the count is at
    // 0x7FF itself.
    EXPECT_EQ(image[0x7FF], 3);
    EXPECT_EQ(Slice(image, 4096, 4096), RomBytes(4096, 1));
    EXPECT_EQ(Slice(image, 8192, 4096), Repeated(RomBytes(2048, 2), 4096));
    // 3000 bytes: once whole, then its first 1096 bytes.
    EXPECT_EQ(Slice(image, 12288, 4096), Repeated(RomBytes(3000, 3), 4096));
    EXPECT_EQ(pages.scheme, 1); // "4K Multicart   (8K-512K)"
}

TEST_F(BuildImage, UnreadableAndOversizedEntriesAreLeftOutWhenTheUserSaysSo) {
    Type(0);
    const std::string gone = Rom("gone.bin", 4096, 1);
    selection.AssignRom(1, gone);
    // The file has to exist while it is assigned and be gone when the image is built.
    std::filesystem::remove(gone);
    selection.AssignRom(2, Rom("empty.bin", 0));
    selection.SetEntry(3, "BIG", Rom("big.bin", 8192, 3)); // an info file can name any file
    selection.AssignRom(4, Rom("fits.bin", 4096, 4));
    messages.AnswerNext(MessageAnswer::Yes);
    ASSERT_TRUE(Build().written);
    const Bytes image = Image();
    // Only row 4 is usable, so the image is the menu and one slot, and that ROM moves up to slot
    // 1.
    ASSERT_EQ(image.size(), 8192u);
    EXPECT_EQ(image[0x7FF], 1);
    EXPECT_EQ(Slice(image, 4096, 4096), RomBytes(4096, 4));
    // The oversized file is reported without a question, and before it. The empty file counts as
    // not found, which makes two with the deleted one.
    EXPECT_EQ(NewMessages(),
              (std::vector<std::string>{
                  "Error.|The Image " + dir.File("big.bin") +
                      " is larger than a slot of this multicart type (4096 Bytes). It was left out.",
                  "File not found.|Could not find Image " + gone + "\nCould not find Image " +
                      dir.File("empty.bin") + "\n2 ROMs could not be found. Build the image without them?",
                  ":-)|The multicart image was created and registered in database !"}));
}

// A .mul from another folder names ROMs that are not there: the good image built before stays.
TEST_F(BuildImage, MissingRomsKeepTheOldImageUnlessTheUserBuildsWithoutThem) {
    Type(0);
    selection.AssignRom(1, Rom("a.bin", 4096, 1));
    ASSERT_TRUE(Build().written);
    // Kept to show that neither a No nor the rule Refuse touches the image already on disk.
    const Bytes good = Image();
    NewMessages();
    selection.SetEntry(2, "ROM2", "roms/b.bin"); // relative, from another working folder
    selection.SetEntry(3, "ROM3", dir.File("c.bin"));

    const std::string question = "File not found.|Could not find Image roms/b.bin\nCould not find Image " +
                                 dir.File("c.bin") +
                                 "\n2 ROMs could not be found. Build the image without them?";
    messages.AnswerNext(MessageAnswer::No);
    EXPECT_FALSE(Build().written);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{question});
    EXPECT_EQ(Image(), good);

    // Refuse turns the question into an error. Replace concerns the existing image alone and does
    // not help against missing ROMs.
    EXPECT_FALSE(Build({MissingRomRule::Refuse, ExistingImageRule::Replace, {}}).written);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{
                                 "File not found.|Could not find Image roms/b.bin\nCould not find Image " +
                                 dir.File("c.bin") +
                                 "\n2 ROMs could not be found; no multicart image was "
                                 "written."});
    EXPECT_EQ(Image(), good);
    EXPECT_EQ(pages.romPath, selection.ImagePath()); // from the first build only

    // Yes: built without them, replacing the image this selection wrote before without asking.
    messages.AnswerNext(MessageAnswer::Yes);
    const MulticartBuildResult first = Build();
    NewMessages();
    messages.AnswerNext(MessageAnswer::Yes);
    // writtenFile identifies the image written by the build before, which is why just the question
    // about missing ROMs appears.
    ASSERT_TRUE(Build({MissingRomRule::Ask, ExistingImageRule::Ask, first.writtenFile}).written);
    EXPECT_EQ(NewMessages(), (std::vector<std::string>{question, ":-)|The multicart image was created and "
                                                                 "registered in database !"}));
}

// Sixteen or more missing ROMs: the question names fifteen and counts the rest.
TEST_F(BuildImage, TheQuestionAboutManyMissingRomsStaysShort) {
    Type(0);
    for (int row = 1; row <= 20; ++row)
        selection.SetEntry(row, "GONE", dir.File("gone" + std::to_string(row) + ".bin"));
    messages.AnswerNext(MessageAnswer::No);
    EXPECT_FALSE(Build().written);
    const std::vector<std::string> shown = NewMessages();
    ASSERT_EQ(shown.size(), 1u);
    // Fifteen lines with a file name and the line "... and 5 more" each end in a newline.
    EXPECT_EQ(std::ranges::count(shown[0], '\n'), 16);
    EXPECT_NE(shown[0].find("gone15.bin\n... and 5 more\n20 ROMs could not be found."), std::string::npos);
}

TEST_F(BuildImage, OnlyMenuNamesGiveTheTemplateAloneWithSlot127Kept) {
    Type(0);
    selection.SetEntry(1, "NAME", "");
    selection.SetEntry(127, "LAST", "");
    ASSERT_TRUE(Build().written);
    const Bytes image = Image();
    // With no ROM to add, the image is the menu slot and nothing else.
    ASSERT_EQ(image.size(), 4096u);
    EXPECT_EQ(image[0x7FF], 0);
    // The name typed in row 1 does not reach the image, because that row has no file. These are
    // names 1 to 126.
    EXPECT_TRUE(std::ranges::all_of(Slice(image, 13, 13 * 126), [](auto b) { return b == 0; }));
    const auto builtIn = BuiltInMenuTemplate(4096);
    // Name 127 keeps the template's bytes; the "LAST" typed into that row is not written.
    EXPECT_TRUE(std::equal(image.begin() + 13 * 127, image.begin() + 13 * 128, builtIn.begin() + 13 * 127));
}

TEST_F(BuildImage, TvStandardByte) {
    for (const auto& [tv, expected] : {std::pair{TvStandard::Pal, 0x00}, std::pair{TvStandard::Ntsc, 0x80}}) {
        Type(2);
        selection.AssignRom(1, Rom("a.bin", 16384, 1));
        selection.SetTv(tv);
        ASSERT_TRUE(Build().written);
        // A slot of this type has 16384 bytes, so its last 4096 start at 0x3000. Using at() makes
        // a too short image throw instead of being read past its end.
        EXPECT_EQ(Image().at(0x3000 + 0x7FE), expected);
    }
}

TEST_F(BuildImage, TemplateFileReplacesTheBuiltInOneAndIsExportedAsHeader) {
    Type(2);
    selection.AssignRom(1, Rom("a.bin", 2048, 1));
    const std::string header = dir.File("MULTICART.H");

    // Without a template file no header is written and an existing one stays.
    WriteFile(header, std::string_view("keep me"));
    ASSERT_TRUE(Build().written);
    EXPECT_EQ(ReadFileBytes(header), Bytes({'k', 'e', 'e', 'p', ' ', 'm', 'e'}));

    const Bytes menuTemplate = RomBytes(16384, 9);
    // The template is looked for by a name that depends on the multicart type, and it must be as
    // long as one slot, 16384 bytes here.
    WriteFile(dir.File("MultiCartF6.bin"), menuTemplate);
    ASSERT_TRUE(Build().written);
    const Bytes image = Image();
    // The image's first slot must equal the template outside 0x3000 to 0x37FF. That part holds
    // names, TV standard and count, which the build fills in, so it is left out of both
    // comparisons.
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + 0x3000, menuTemplate.begin()));
    EXPECT_TRUE(std::equal(image.begin() + 0x3800, image.begin() + 0x4000, menuTemplate.begin() + 0x3800));

    const Bytes text = ReadFileBytes(header);
    const std::string headerText(text.begin(), text.end());
    // The header shows the template as it was read, without the names and counts of this image.
    EXPECT_EQ(headerText, TemplateHeaderText(menuTemplate));
    // 16384 bytes at 16 to a line give 1024 lines, and equal counts of both characters fit lines
    // ending in "\r\n".
    EXPECT_EQ(std::ranges::count(headerText, '\n'), 1024);
    EXPECT_EQ(std::ranges::count(headerText, '\r'), 1024);
    // The line needs 16 * 6 + 2 = 98 characters and the closing zero, so 128 are enough.
    char firstLine[128];
    std::snprintf(firstLine, sizeof firstLine,
                  "0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, "
                  "0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, \r\n",
                  menuTemplate[0], menuTemplate[1], menuTemplate[2], menuTemplate[3], menuTemplate[4],
                  menuTemplate[5], menuTemplate[6], menuTemplate[7], menuTemplate[8], menuTemplate[9],
                  menuTemplate[10], menuTemplate[11], menuTemplate[12], menuTemplate[13], menuTemplate[14],
                  menuTemplate[15]);
    EXPECT_EQ(headerText.substr(0, std::strlen(firstLine)), firstLine);
}

TEST(TemplateHeader, LastLineHoldsTheRemainingBytes) {
    // A short last line keeps the comma and space after its final value, and the digits are
    // capitals.
    EXPECT_EQ(TemplateHeaderText(Bytes{0x00, 0xAB, 0xff}), "0x00, 0xAB, 0xFF, \r\n");
    // 17 bytes make one full line of 16 and a second with the remaining one.
    EXPECT_EQ(
        TemplateHeaderText(Bytes(17, 0x0f)),
        "0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, \r\n"
        "0x0F, \r\n");
}

TEST_F(BuildImage, TemplateFileOfTheWrongLengthIsRefusedAndNothingIsWritten) {
    Type(1);
    selection.AssignRom(1, Rom("a.bin", 4096, 1));
    // The length of a 4K menu, where type 1 needs 8192 bytes.
    WriteFile(dir.File("MultiCartF8.bin"), RomBytes(4096, 2));
    EXPECT_FALSE(Build().written);
    EXPECT_EQ(NewMessages(),
              (std::vector<std::string>{
                  "Error.|The menu template " + dir.File("MultiCartF8.bin") +
                  " holds 4096 bytes, but a F8 multicart needs one of 8192 bytes. No multicart "
                  "image was created."}));
    EXPECT_FALSE(std::filesystem::exists(selection.ImagePath()));
    // Neither output exists, so the template's length has to be checked before the image or the
    // header is written.
    EXPECT_FALSE(std::filesystem::exists(dir.File("MULTICART.H")));
}

TEST_F(BuildImage, SameSelectionTwiceGivesTheSameImageAndOneRow) {
    Type(0);
    selection.AssignRom(1, Rom("a.bin", 4096, 1));
    const MulticartBuildResult first = Build();
    // Passing the first build's writtenFile lets the second one replace that image without a
    // question.
    const MulticartBuildResult second =
        Build({MissingRomRule::Ask, ExistingImageRule::Ask, first.writtenFile});
    ASSERT_TRUE(first.written && second.written);
    // Equal fingerprints mean equal content: nothing that changes from one build to the next, such
    // as a time, may go into the image.
    EXPECT_EQ(first.fingerprint, second.fingerprint);
    // Lookup finds a row only when there is exactly one.
    EXPECT_EQ(Registered(first.fingerprint), (std::vector<std::string>{"2K/4K Morravine Multi-Cart", "MC"}));
}

TEST_F(BuildImage, RefusalsBeforeWriting) {
    struct Case {
        int type;
        std::string imagePath;
        std::string message; // empty: nothing shown
    };
    const std::vector<Case> cases{
        {kNoMulticartType, dir.File("multi.bin"), "Error.|Please select a multicart type !"},
        {0, "", ""},
        {0, dir.File("missing/multi.bin"),
         "Invalid Path|The Path for the Multicart Image is not valid. Binary could not be written."},
        {0, "missing/multi.bin",
         "Invalid Path|The Path for the Multicart Image is not valid. Binary could not be written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.imagePath);
        // Each round starts from a usable selection with one ROM, so the case's own type or path
        // is what causes the refusal.
        selection.SelectType(0);
        selection.RebuildEntryTable();
        selection.AssignRom(1, Rom("a.bin", 4096, 1));
        if (c.type == kNoMulticartType) {
            FakeMessageBox answers;
            // The table holds a ROM, so the change of type may ask before it goes on; the Yes is
            // ready for that.
            answers.AnswerNext(MessageAnswer::Yes);
            selection.ChangeMulticartType(kNoMulticartType, answers);
        }
        selection.SetImagePath(c.imagePath);
        // This places the relative "missing/multi.bin" in the test's folder, where no folder
        // "missing" exists.
        selection.SetInfoFilePath(dir.File("games.mul"));
        EXPECT_FALSE(Build().written);
        EXPECT_EQ(NewMessages(),
                  c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        // A refused build must not make its target the current ROM.
        EXPECT_EQ(pages.romPath, "");
    }
}

// A relative BINPATH is taken in the info file's folder, whatever the working directory.
TEST_F(BuildImage, ARelativeImagePathLiesInTheInfoFilesFolder) {
    std::filesystem::create_directories(dir.File("carts/sub"));
    std::filesystem::create_directories(dir.File("out"));
    // From carts/sub, "../../out" climbs two levels and arrives at out, next to carts.
    for (const auto& [typed, inDir] :
         {std::pair{"multi.bin", "carts/sub/multi.bin"}, std::pair{"../../out/multi.bin", "out/multi.bin"}}) {
        SCOPED_TRACE(typed);
        // In the platform's own spelling of the path (backslashes on Windows).
        const std::string expected = std::filesystem::path(dir.File(inDir)).make_preferred().string();
        Type(0);
        selection.AssignRom(1, Rom("a.bin", 4096, 1));
        selection.SetInfoFilePath(dir.File("carts/sub/games.mul"));
        selection.SetImagePath(typed);
        // The target comes back with its ".." parts resolved, since the expected path has none.
        EXPECT_EQ(MulticartImageTarget(selection), expected);
        const MulticartBuildResult result = Build();
        ASSERT_TRUE(result.written) << NewMessages().front();
        EXPECT_EQ(result.imagePath, expected);
        // The menu and one ROM, 4096 bytes each, were written at the resolved place.
        EXPECT_EQ(ReadFileBytes(expected).size(), 8192u);
        EXPECT_EQ(pages.romPath, expected);
        EXPECT_EQ(selection.ImagePath(), typed); // the selection keeps what the file says
    }
}

// An existing file that this selection's Create did not write: the window asks, the command line
// replaces it only when forced.
TEST_F(BuildImage, AnExistingFileIsReplacedOnlyWhenTheRulesOrTheUserSaySo) {
    Type(0);
    selection.AssignRom(1, Rom("a.bin", 4096, 1));
    const std::string other = Rom("multi.bin", 300, 9); // someone else's file at the image path
    const std::string question =
        std::string(kInfoFileQuestionCaption) + "|Replace the existing file " + other + "?";

    messages.AnswerNext(MessageAnswer::No);
    EXPECT_FALSE(Build().written);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{question});
    MulticartBuildResult refused = Build({MissingRomRule::Refuse, ExistingImageRule::Refuse, {}});
    EXPECT_FALSE(refused.written);
    // keptExisting tells the caller that the existing file was the reason, which written alone
    // does not show.
    EXPECT_TRUE(refused.keptExisting);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{"Error.|The file " + other +
                                                      " exists already; no multicart image was written."});
    // Neither the No nor the refusal may have touched the other file's bytes.
    EXPECT_EQ(ReadFileBytes(other), RomBytes(300, 9));

    messages.AnswerNext(MessageAnswer::Yes);
    const MulticartBuildResult first = Build();
    ASSERT_TRUE(first.written);
    EXPECT_EQ(NewMessages().front(), question);
    // The file it wrote is replaced without asking; once changed by anyone else, it is asked again.
    ASSERT_TRUE(Build({MissingRomRule::Ask, ExistingImageRule::Ask, first.writtenFile}).written);
    EXPECT_EQ(NewMessages(),
              std::vector<std::string>{":-)|The multicart image was created and registered in database !"});
    // This build replaces the file once more, so from here on its own writtenFile describes what
    // is on disk.
    const MulticartBuildResult second =
        Build({MissingRomRule::Ask, ExistingImageRule::Ask, first.writtenFile});
    NewMessages();
    // The path is the same but the content is not the build's any more, so second.writtenFile no
    // longer matches and the question returns.
    WriteFile(other, RomBytes(300, 9));
    messages.AnswerNext(MessageAnswer::No);
    EXPECT_FALSE(Build({MissingRomRule::Ask, ExistingImageRule::Ask, second.writtenFile}).written);
    EXPECT_EQ(NewMessages(), std::vector<std::string>{question});
    // Replace goes ahead over the foreign file without an answer being queued.
    EXPECT_TRUE(Build({MissingRomRule::Refuse, ExistingImageRule::Replace, {}}).written);
}

// Uses no fixture, because each block has to alter the database file before OpenDatabase runs. In
// both blocks the image is written and becomes the current ROM although it cannot be registered.
TEST(BuildImageRegistration, ReadOnlyOrFailingDatabase) {
    {
        MulticartRig rig;
        // With the file gone, opening asks whether to go on, and the Yes queued next leads to the
        // read-only state asserted below.
        std::filesystem::remove(rig.databasePath);
        rig.messages.AnswerNext(MessageAnswer::Yes); // go on without the database
        rig.OpenDatabase();
        ASSERT_TRUE(rig.database.DatabaseReadOnly());
        // Drops what opening the database showed, leaving the build's own message for the
        // comparison.
        rig.NewMessages();
        rig.selection.AssignRom(1, rig.Rom("a.bin", 4096, 1));
        rig.selection.SetImagePath(rig.dir.File("multi.bin"));
        IdentificationContext identification = rig.Identification();
        EXPECT_TRUE(BuildMulticartImage(rig.selection, rig.dir.Path().string(), identification).written);
        EXPECT_EQ(rig.NewMessages(),
                  (std::vector<std::string>{
                      ":-||Database is in Read Only Mode. The multicart image was created but "
                      "could not be registered. Choose the correct bankswitching mode on the "
                      "ROM Tab by hand !"}));
        EXPECT_EQ(rig.pages.romPath, rig.dir.File("multi.bin"));
    }
    {
        MulticartRig rig;
        // The connection is a temporary that ends with this statement, so the trigger is in place
        // and the file released before the rig opens it. RAISE(ABORT) makes an insert into
        // ROMIMAGES fail with the given text.
        SqliteConnection(rig.databasePath, SqliteConnection::Mode::ReadWrite)
            .Execute("CREATE TRIGGER refuse BEFORE INSERT ON ROMIMAGES BEGIN SELECT RAISE(ABORT, 'the disk "
                     "is full'); END");
        rig.OpenDatabase();
        rig.selection.AssignRom(1, rig.Rom("a.bin", 4096, 1));
        rig.selection.SetImagePath(rig.dir.File("multi.bin"));
        IdentificationContext identification = rig.Identification();
        EXPECT_TRUE(BuildMulticartImage(rig.selection, rig.dir.Path().string(), identification).written);
        const std::vector<std::string> shown = rig.NewMessages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with("Info.|")) << shown[0];
        // The database's own reason must reach the user, inside an "Info." message and not an
        // error, as the image was written.
        EXPECT_NE(shown[0].find("the disk is full"), std::string::npos);
        EXPECT_EQ(rig.pages.romPath, rig.dir.File("multi.bin"));
        // Not registered: identification goes by the size, and 8192 bytes say F8.
        EXPECT_EQ(rig.pages.scheme, 2);
    }
}

} // namespace
