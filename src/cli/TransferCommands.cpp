#include "cli/TransferCommands.h"

#include "cart/CartridgeJobState.h"
#include "cart/CartridgeLink.h"
#include "cart/DownloadJob.h"
#include "cart/JobOptionsSource.h"
#include "cart/VerifyJob.h"
#include "catalogue/SchemeCatalogue.h"
#include "cli/CartCommands.h"
#include "cli/InterruptGuard.h"
#include "cli/TerminalCatalogue.h"
#include "cli/TerminalMessageBox.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalRomPage.h"
#include "platform/FileError.h"
#include "platform/ProcessPaths.h"
#include "platform/RegularFile.h"
#include "platform/TerminalEscapes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

/// The command line's options in place of the settings.
class CommandLineOptions : public JobOptionsSource {
public:
    CommandLineOptions(bool incremental, bool autoVerify, int retryCount)
        : m_incremental(incremental), m_autoVerify(autoVerify), m_retryCount(retryCount) {}
    bool IncrementalDownload() const override { return m_incremental; }
    bool AutoVerify() const override { return m_autoVerify; }
    int RetryCount() const override { return m_retryCount; }
    void SwitchIncrementalDownloadOff() override { m_incremental = false; }

private:
    bool m_incremental;
    bool m_autoVerify;
    int m_retryCount;
};

// --database comes last: a build without the database knows every option but that one.
constexpr std::array<std::string_view, 4> kDownloadValues{"--scheme", "--retries", "--port", "--database"};
constexpr std::array<std::string_view, 2> kDownloadFlags{"--incremental", "--verify"};
constexpr std::array<std::string_view, 3> kVerifyValues{"--scheme", "--port", "--database"};
constexpr std::size_t kDatabaseOptions = kBuildHasDatabase ? 1 : 0;
constexpr auto kDownloadValueOptions =
    std::span(kDownloadValues).first(kDownloadValues.size() - 1 + kDatabaseOptions);
constexpr auto kVerifyValueOptions =
    std::span(kVerifyValues).first(kVerifyValues.size() - 1 + kDatabaseOptions);

std::string UpperCase(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The scheme of the job: the type string when given ("size": the size rule); else identification's
// choice (the database's Type, else the content, else the size), so that a registered multicart
// image goes with its multicart scheme; the size when identification could not choose. A type
// string no scheme has is a usage error: a silent 4K would send the image with the wrong code.
std::optional<int> JobScheme(const std::optional<std::string>& scheme, int identified,
                             const std::string& path, CliStreams& streams) {
    if (scheme && UpperCase(*scheme) == "SIZE")
        return SchemeCatalogue::PositionForSize(FileSizeOf(path));
    if (scheme) {
        if (const std::optional<int> position = SchemeCatalogue::PositionNamedBy(UpperCase(*scheme)))
            return position;
        streams.err << kCliName << ": --scheme: no scheme has the type '" << *scheme << "'\n";
        return std::nullopt;
    }
    if (identified != SchemeCatalogue::kNoSelection)
        return identified;
    return SchemeCatalogue::PositionForSize(FileSizeOf(path));
}

/// One run of a job from the terminal: database, identification, cartridge link, ports and jobs.
class TerminalSession {
public:
    TerminalSession(const ParsedArguments& parsed, CliStreams& streams, JobOptionsSource& options)
        : m_streams(streams), m_messages(streams.err),
          m_progress(streams.out, IsTerminal(streams.out),
                     IsTerminal(streams.out) && EnableTerminalEscapes()),
          m_link(
              CommandLinePorts(parsed), m_progress, [this] { return PumpMessages(); }, m_stopwatch),
          m_catalogue(MakeTerminalCatalogue(parsed.Value("--database"), m_page, m_progress, m_messages)),
          m_verify(Context(options)), m_download(Context(options), *m_catalogue, m_verify) {}

    /// Identifies the file (with the database when the build has it); false when the user chose to quit.
    bool Identify(const std::string& path) {
        try {
            return m_catalogue->Identify(path);
        } catch (const FileError& error) {
            // Path and size are on the page; the job reports the file as not found.
            m_streams.err << kCliName << ": cannot read " << path << ": " << error.Cause() << '\n';
            return true;
        }
    }

    TerminalRomPage& Page() { return m_page; }
    DownloadJob& Download() { return m_download; }
    VerifyJob& Verify() { return m_verify; }

    /// Discovery as at start-up: no cartridge, no job.
    bool FindCartridge() {
        if (m_link.Probe())
            return true;
        ReportNotFound(m_link, m_streams);
        return false;
    }

    /// Takes the job's scheme (see JobScheme); false after a usage error.
    bool SelectScheme(const ParsedArguments& parsed, const std::string& path) {
        const std::optional<int> scheme =
            JobScheme(parsed.Value("--scheme"), m_page.SelectedScheme(), path, m_streams);
        if (scheme)
            m_page.SelectScheme(*scheme);
        return scheme.has_value();
    }

    int Finish(JobOutcome outcome) {
        // The last line is the job's final status: a refusal told in a message box is repeated.
        if (outcome == JobOutcome::Refused && !m_messages.LastError().empty())
            m_progress.SetText(m_messages.LastError());
        m_progress.Finish();
        const int status = ExitStatusFor(outcome, m_state.FrameSent);
        // Done, but with the scheme chosen without the database's knowledge.
        return status == kExitSuccess && m_catalogue->DatabaseMissing() ? kExitNoDatabase : status;
    }

private:
    static bool IsTerminal(std::ostream& stream) { return &stream == &std::cout && isatty(STDOUT_FILENO); }

    CartridgeJobContext Context(JobOptionsSource& options) {
        return {m_state,
                m_link,
                m_page,
                m_progress,
                m_messages,
                options,
                [this] { return PumpMessages(); },
                ProcessPaths::CurrentDirectory()};
    }

    // The terminal's message pump: paints the bar a job asked to repaint; Ctrl+C or a closed
    // terminal ends the job as closing the window would.
    bool PumpMessages() {
        m_progress.PaintDue();
        return !InterruptGuard::Interrupted();
    }

    CliStreams& m_streams;
    TerminalMessageBox m_messages;
    TerminalProgress m_progress;
    Stopwatch m_stopwatch;
    CartridgeLink m_link;
    TerminalRomPage m_page;
    CartridgeJobState m_state;
    std::unique_ptr<TerminalCatalogue> m_catalogue;
    VerifyJob m_verify;
    DownloadJob m_download;
};

std::optional<ParsedArguments> Parse(std::span<const std::string> arguments,
                                     std::span<const std::string_view> values,
                                     std::span<const std::string_view> flags, CliStreams& streams) {
    std::string error;
    std::optional<ParsedArguments> parsed = ParseArguments(arguments, values, flags, error);
    if (parsed && parsed->positional.size() != 1) {
        error = "one ROM file is needed";
        parsed.reset();
    }
    if (parsed && !NoEmptyPath(*parsed, error))
        parsed.reset();
    if (!parsed)
        streams.err << kCliName << ": " << error << '\n';
    return parsed;
}

std::optional<int> RetryCount(const ParsedArguments& parsed, CliStreams& streams) {
    const std::optional<std::string> text = parsed.Value("--retries");
    if (!text)
        return 0;
    if (text->size() == 1 && (*text)[0] >= '0' && (*text)[0] <= '3')
        return (*text)[0] - '0';
    streams.err << kCliName << ": --retries takes 0 to 3, not '" << *text << "'\n";
    return std::nullopt;
}

int RunDownloadCommand(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed =
        Parse(arguments, kDownloadValueOptions, kDownloadFlags, streams);
    if (!parsed)
        return kExitUsage;
    const std::optional<int> retries = RetryCount(*parsed, streams);
    if (!retries)
        return kExitUsage;
    const std::string& path = parsed->positional.front();

    CommandLineOptions options(parsed->Flag("--incremental"), parsed->Flag("--verify"), *retries);
    auto session = std::make_unique<TerminalSession>(*parsed, streams, options);
    if (!session->Identify(path))
        return kExitFailure;
    if (!session->SelectScheme(*parsed, path))
        return kExitUsage;
    if (!session->FindCartridge())
        return kExitNoCartridge;
    InterruptGuard interrupts;
    return session->Finish(session->Download().DownloadButtonClicked());
}

int RunVerifyCommand(std::span<const std::string> arguments, CliStreams& streams) {
    const std::optional<ParsedArguments> parsed = Parse(arguments, kVerifyValueOptions, {}, streams);
    if (!parsed)
        return kExitUsage;
    CommandLineOptions options(false, false, 0);
    auto session = std::make_unique<TerminalSession>(*parsed, streams, options);
    const std::string& path = parsed->positional.front();
    if (!session->Identify(path))
        return kExitFailure;
    if (!session->SelectScheme(*parsed, path))
        return kExitUsage;
    if (!session->FindCartridge())
        return kExitNoCartridge;
    InterruptGuard interrupts;
    return session->Finish(session->Verify().RunVerify());
}

constexpr std::string_view kDownloadUsage =
    kBuildHasDatabase
        ? "FILE [--scheme TYPE] [--incremental] [--verify] [--retries N] [--port DEVICE] [--database PATH]"
        : "FILE [--scheme TYPE] [--incremental] [--verify] [--retries N] [--port DEVICE]";
constexpr std::string_view kVerifyUsage = kBuildHasDatabase
                                              ? "FILE [--scheme TYPE] [--port DEVICE] [--database PATH]"
                                              : "FILE [--scheme TYPE] [--port DEVICE]";

constexpr std::array kCommands{
    CliCommand{
        "download", kDownloadUsage,
        "send FILE to the cartridge (scheme by TYPE, by the size rule for 'size', else as identify "
        "chooses it: the database's Type, the content, the size); --incremental sends only what differs "
        "from LastImage.bin in the working directory, --verify reads it back, --retries 0-3 downloads "
        "again after a verify error",
        RunDownloadCommand},
    CliCommand{"verify", kVerifyUsage,
               "read the cartridge back and compare it with FILE: every sector the download writes for it, "
               "the copies its size and scheme need too (scheme as for download)",
               RunVerifyCommand},
};

} // namespace

std::span<const CliCommand> TransferCommands() {
    return kCommands;
}
