/*
 * Runs the multicart command, whose first argument picks one of four jobs: create, show, build or
 * preview. They share a MulticartSelection as their working state: create fills it from the
 * options and ROM names and saves it as an info file, while the others load it from such a file.
 * Build then writes the image and preview draws its menu as a picture. Results go to the output
 * stream and causes of failure to the error stream, and each job returns an exit code that sets
 * wrong usage apart from failed work.
 */
#include "cli/MulticartCommands.h"

#include "catalogue/IdentifyRom.h"
#include "catalogue/RomFingerprint.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/TerminalIdentification.h"
#include "database/RomDatabase.h"
#include "multicart/AddRomFiles.h"
#include "multicart/BuildMulticartImage.h"
#include "multicart/MenuPreview.h"
#include "multicart/MenuTemplateFile.h"
#include "multicart/MulticartInfoFile.h"
#include "multicart/MulticartSelection.h"
#include "multicart/NormaliseFilePath.h"
#include "platform/FileError.h"
#include "platform/ProcessPaths.h"
#include "platform/RegularFile.h"

#include "shell/DatabaseLocation.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

// Each job hands ParseArguments its own tables: the names that take a value, and the flags that
// stand alone. A new option has to be entered here before its job can ask for it.
constexpr std::array<std::string_view, 4> kCreateValues{"--type", "--image", "--tv", "--database"};
constexpr std::array<std::string_view, 1> kCreateFlags{"--force"};
constexpr std::array<std::string_view, 1> kBuildValues{"--database"};
constexpr std::array<std::string_view, 1> kBuildFlags{"--force"};
constexpr std::array<std::string_view, 3> kPreviewValues{"--out", "--down", "--tv"};

std::optional<ParsedArguments> Parse(std::span<const std::string> arguments,
                                     std::span<const std::string_view> values,
                                     std::span<const std::string_view> flags, CliStreams& streams) {
    std::string error;
    std::optional<ParsedArguments> parsed = ParseArguments(arguments, values, flags, error);
    // The parser's reason is printed here, so a caller that gets nothing back only has to return
    // kExitUsage.
    if (!parsed)
        streams.err << kCliName << ": " << error << '\n';
    return parsed;
}

std::string DatabasePath(const ParsedArguments& parsed) {
    return parsed.Value("--database").value_or(DatabaseLocation::DefaultDatabasePath());
}

// An option that was not given counts as PAL; a text that is neither name gives nothing. Only all
// capitals or all small letters match, so "Pal" is refused.
std::optional<TvStandard> TvNamed(const std::optional<std::string>& text) {
    if (!text || *text == "PAL" || *text == "pal")
        return TvStandard::Pal;
    if (*text == "NTSC" || *text == "ntsc")
        return TvStandard::Ntsc;
    return std::nullopt;
}

// Why a ROM named on the command line cannot be added, or nothing when it can be read. A dropped
// file that cannot be read is passed over without a word; a typed name (a glob that matched
// nothing, a folder) is told.
std::optional<std::string> UnreadableCause(const std::string& path) {
    // The fingerprint itself is thrown away: working it out is the test of whether the file can be
    // read.
    try {
        (void)FingerprintFile(path);
    } catch (const FileError& error) {
        return error.Cause();
    }
    // An empty file need not fail to read, so it is told apart by its size.
    if (FileSizeOf(path) == 0)
        return "the file is empty";
    return std::nullopt;
}

// A path as the terminal can show it: a line break in it is written as \n or \r.
std::string Printable(const std::string& path) {
    std::string text;
    for (const char c : path)
        text += c == '\n' ? std::string("\\n") : c == '\r' ? std::string("\\r") : std::string(1, c);
    return text;
}

// Adds the readable ROMs as dropped files are added; names the others. False when any was left out
// for not being readable or for want of a row.
bool AddNamedRoms(MulticartSelection& selection, std::span<const std::string> roms, RomDatabase& database,
                  MessageBoxes& messages, CliStreams& streams) {
    std::vector<std::string> readable;
    long unreadable = 0;
    for (const std::string& path : roms) {
        // A path with a line break is turned away before its file is touched, and only this
        // message needs Printable.
        if (!RomPathFitsInfoFile(path)) {
            streams.err << kCliName << ": cannot add " << Printable(path) << ": " << kLineBreakInPathCause
                        << '\n';
            ++unreadable;
        } else if (const std::optional<std::string> cause = UnreadableCause(path)) {
            streams.err << kCliName << ": cannot read " << path << ": " << *cause << '\n';
            ++unreadable;
        } else {
            readable.push_back(path);
        }
    }
    const AddedRomFiles added = AddDroppedFiles(selection, readable, 1, database, messages);
    const std::vector<std::string>& left = added.withoutRow;
    for (const std::string& path : left)
        streams.err << kCliName << ": no free row for " << path << '\n';
    // The summary text is left out when files were unreadable or found no row, since the counts
    // below tell that, but it is printed whenever a size or mode was refused. With three names,
    // one of them unreadable and the other two added, only the line "Could not add 1 File(s) that
    // cannot be read." ends the report.
    const bool refused = !added.wrongSize.empty() || !added.wrongMode.empty();
    if ((unreadable == 0 && left.empty()) || refused)
        streams.err << added.text << '\n';
    if (unreadable > 0)
        streams.err << "Could not add " << unreadable << " File(s) that cannot be read.\n";
    if (!left.empty())
        streams.err << "Could not add " << left.size() << " File(s): every row is taken.\n";
    // ROMs refused for their size or mode do not count here: they are named by the summary text,
    // and create still ends with success.
    return unreadable == 0 && left.empty();
}

int RunCreate(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed = Parse(arguments, kCreateValues, kCreateFlags, streams);
    if (!parsed || parsed->positional.empty())
        return kExitUsage;
    // All three options are looked up before any is judged, so one message serves for each of
    // them. A missing --tv is no error, as TvNamed then gives PAL.
    const std::optional<int> type = MulticartTypeNamed(parsed->Value("--type").value_or(""));
    const std::optional<TvStandard> tv = TvNamed(parsed->Value("--tv"));
    const std::optional<std::string> image = parsed->Value("--image");
    if (!type || !tv || !image) {
        streams.err << kCliName
                    << ": multicart create needs --type 4K|F8|F6|F4 and --image IMAGE; --tv is PAL or NTSC\n";
        return kExitUsage;
    }

    MulticartSelection selection;
    // The type is chosen and the entry table rebuilt before any ROM is added, because the ROMs are
    // placed in the rows of that table.
    selection.SelectType(*type);
    selection.RebuildEntryTable();
    selection.SetImagePath(NormaliseFilePath(*image, ".BIN")); // as the page's image box takes it
    selection.SetTv(*tv);
    selection.SetInfoFilePath(NormaliseFilePath(parsed->positional.front(), ".MUL"));
    std::error_code ignored;
    // The test uses the normalised path, which is the one that will be written, not the text as
    // typed. It comes before the database is opened, so a refusal leaves everything as it was.
    if (std::filesystem::exists(selection.InfoFilePath(), ignored) && !parsed->Flag("--force")) {
        streams.err << kCliName << ": will not overwrite " << selection.InfoFilePath() << " (use --force)\n";
        return kExitFailure;
    }

    TerminalMessageBox messages(streams.err);
    RomDatabase database;
    if (database.Open(DatabasePath(*parsed), messages) == DatabaseOpenOutcome::Quit)
        return kExitFailure;
    // Stored as full paths, as the page's chooser stores them: the info file is read from other folders.
    std::vector<std::string> roms;
    // The first positional argument is the info file; the ROMs start at the second.
    for (const std::string& rom : std::span(parsed->positional).subspan(1)) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(rom, error);
        // An empty name, or one that cannot be made absolute, is kept as typed, so that
        // AddNamedRoms reports it under the name the user gave.
        roms.push_back(error || rom.empty() ? rom : absolute.string());
    }
    // Without ROM names there is nothing to add and nothing that could fail, so an info file with
    // no entries is still made and counts as success.
    const bool allReadable = roms.empty() || AddNamedRoms(selection, roms, database, messages, streams);

    // Forced, the file is made anew: rows of an earlier, larger selection must not come back.
    const InfoFileSave saved = SaveInfoFile(selection, messages, InfoFileWrite::Fresh);
    if (saved.outcome != InfoFileSaveOutcome::Saved) {
        streams.err << kCliName << ": cannot write " << selection.InfoFilePath() << ": " << saved.cause
                    << '\n';
        return kExitFailure;
    }
    streams.out << selection.InfoFilePath() << '\n';
    // Saved all the same: the rows can be filled on the Multicart page later.
    if (!selection.HasContent())
        streams.err << kCliName << ": " << selection.InfoFilePath() << " has no ROMs yet. "
                    << selection.Readiness().statusText << '\n';
    // The file is written and its path printed by now; the exit code still tells a script that
    // some ROM was left out.
    return allReadable ? kExitSuccess : kExitFailure;
}

// Loads an info file into the selection. The path is set only once it proves to be a regular file,
// so a folder or a missing name leaves the selection untouched. It must be set before
// LoadInfoFile, which is given nothing but the selection.
bool LoadExisting(MulticartSelection& selection, const std::string& path, CliStreams& streams) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        streams.err << kCliName << ": no info file " << path << '\n';
        return false;
    }
    selection.SetInfoFilePath(path);
    LoadInfoFile(selection);
    return true;
}

int RunShow(std::span<const std::string> arguments, CliStreams& streams) {
    if (arguments.size() != 1)
        return kExitUsage;
    MulticartSelection selection;
    if (!LoadExisting(selection, arguments.front(), streams))
        return kExitFailure;
    // The type may be null, in which case the line is printed with no text after its label.
    const MulticartType* type = selection.Type();
    streams.out << "Type: " << (type ? type->listText : "") << '\n'
                << "Image: " << selection.ImagePath() << '\n'
                << "TV: " << (selection.Tv() == TvStandard::Ntsc ? "NTSC" : "PAL") << '\n';
    // Rows count from 1, and LastEntryRow is included. Empty rows are skipped but the numbers are
    // kept, so with rows 1 and 3 in use the output shows 1 and 3.
    for (int row = 1; row <= selection.LastEntryRow(); ++row) {
        const MulticartEntry& entry = selection.Entry(row);
        if (!entry.filePath.empty())
            streams.out << row << '\t' << entry.menuName << '\t' << entry.filePath << '\n';
    }
    return kExitSuccess;
}

int RunBuild(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed = Parse(arguments, kBuildValues, kBuildFlags, streams);
    if (!parsed || parsed->positional.size() != 1)
        return kExitUsage;
    MulticartSelection selection;
    if (!LoadExisting(selection, parsed->positional.front(), streams))
        return kExitFailure;

    if (selection.ImagePath().empty()) {
        streams.err << kCliName << ": the info file names no image path\n";
        return kExitFailure;
    }
    // Refused where the page disables Create, with the text its status strip shows.
    if (const MulticartReadiness readiness = selection.Readiness(); !readiness.createEnabled) {
        streams.err << kCliName << ": " << readiness.statusText << '\n';
        return kExitFailure;
    }

    // The context refers to the database, page and message box inside this object, so it has to
    // live until the build is over. The database is opened first, before the context is used.
    TerminalIdentification identification(streams.err);
    if (!identification.OpenDatabase(DatabasePath(*parsed)))
        return kExitFailure;
    // Nobody is asked: a ROM that cannot be read stops the build, and a file at the image path is
    // replaced only when --force says so.
    const MulticartBuildRules rules{
        MissingRomRule::Refuse,
        parsed->Flag("--force") ? ExistingImageRule::Replace : ExistingImageRule::Refuse, std::nullopt};
    const MulticartBuildResult result =
        BuildMulticartImage(selection, ProcessPaths::CurrentDirectory(), identification.Context(), rules);
    // Adds the name of the option that would have let the build replace the file it kept.
    if (result.keptExisting)
        streams.err << kCliName << ": --force replaces it\n";
    if (!result.written)
        return kExitFailure;
    streams.out << "MD5: " << result.fingerprint << '\n' << "Size: " << result.size << " Bytes.\n";
    return kExitSuccess;
}

// The menu of an info file as the console shows it, written as a PNG picture.
int RunPreview(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed = Parse(arguments, kPreviewValues, {}, streams);
    // Unlike the other options, --out is required, as the picture has no default place.
    if (!parsed || parsed->positional.size() != 1 || !parsed->Value("--out"))
        return kExitUsage;
    int downs = 0;
    if (const std::optional<std::string> text = parsed->Value("--down")) {
        char* end = nullptr;
        const long value = std::strtol(text->c_str(), &end, 10);
        // The end pointer catches trailing text: "12x" stops at the x and is refused. An empty
        // text would leave the pointer on the closing zero and pass as 0, so it is tested by
        // itself. A number too large for long comes back as the largest one and fails the upper
        // limit, which also keeps the cast to int within range.
        if (text->empty() || *end != '\0' || value < 0 || value > 1000) {
            streams.err << kCliName << ": --down takes a number of cursor moves from 0 to 1000\n";
            return kExitUsage;
        }
        downs = static_cast<int>(value);
    }
    MulticartSelection selection;
    if (!LoadExisting(selection, parsed->positional.front(), streams))
        return kExitFailure;
    // Asked only when --tv was given: TvNamed turns a missing option into PAL, which would
    // override an info file set to NTSC. The change stays in memory, as the info file is not saved
    // here.
    if (parsed->Value("--tv")) {
        const std::optional<TvStandard> tv = TvNamed(parsed->Value("--tv"));
        if (!tv) {
            streams.err << kCliName << ": --tv is PAL or NTSC\n";
            return kExitUsage;
        }
        selection.SetTv(*tv);
    }
    const MulticartType* type = selection.Type();
    // The template choice and the slot size both come from the type, so without one there is no
    // menu to draw.
    if (!type) {
        streams.err << kCliName << ": " << kSelectTypeText << '\n';
        return kExitFailure;
    }
    // The template Create would use: a template file in the working folder, else the built-in one.
    const MenuTemplateChoice menu = ChooseMenuTemplate(*type, ProcessPaths::CurrentDirectory());
    if (!menu.refusal.empty()) {
        streams.err << kCliName << ": " << menu.refusal << '\n';
        return kExitFailure;
    }
    MenuPreview preview(MenuImageFor(selection, menu.bytes), type->slotSize, selection.Tv());
    // The cursor moves come before the picture is taken, so that it shows the menu after them; 0
    // leaves the cursor where the menu starts.
    preview.MoveCursor(downs);
    const RgbPicture picture = preview.Picture();
    // A picture without pixels is refused here, so no PNG file is begun for it.
    if (picture.pixels.empty()) {
        streams.err << kCliName << ": the menu program drew no picture\n";
        return kExitFailure;
    }
    std::string cause;
    if (!WritePngFile(*parsed->Value("--out"), picture, cause)) {
        streams.err << kCliName << ": cannot write " << *parsed->Value("--out") << ": " << cause << '\n';
        return kExitFailure;
    }
    streams.out << *parsed->Value("--out") << '\n';
    return kExitSuccess;
}

// Passes control to the job named first and cuts that name off. For "create a.mul --type F8",
// RunCreate sees "a.mul" as its first positional argument.
int RunMulticart(std::span<const std::string> arguments, CliStreams& streams) {
    if (arguments.empty())
        return kExitUsage;
    const std::string& sub = arguments.front();
    if (sub == "create")
        return RunCreate(arguments.subspan(1), streams);
    if (sub == "show")
        return RunShow(arguments.subspan(1), streams);
    if (sub == "build")
        return RunBuild(arguments.subspan(1), streams);
    if (sub == "preview")
        return RunPreview(arguments.subspan(1), streams);
    streams.err << kCliName << ": unknown multicart command '" << sub << "'\n";
    return kExitUsage;
}

constexpr std::array kCommands{
    CliCommand{
        "multicart",
        "create INFO.mul --type 4K|F8|F6|F4 --image IMAGE [--tv PAL|NTSC] [--database PATH] [--force] ROM... "
        "| show INFO.mul | build INFO.mul [--database PATH] [--force] | preview INFO.mul --out PNG [--down "
        "N] "
        "[--tv PAL|NTSC]",
        "create: a new multicart info file with the ROMs that fit, in free rows in order; show: its type, "
        "image, TV standard and used rows; build: write, register and identify its image (menu templates "
        "from the working directory; an existing image file is replaced only with --force); preview: the "
        "menu as the console shows it after N cursor moves down, written as a PNG picture",
        RunMulticart},
};

} // namespace

// The span points into a constant table that lasts as long as the program, so callers may keep it.
std::span<const CliCommand> MulticartCommands() {
    return kCommands;
}
