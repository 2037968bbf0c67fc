// Times a full 512 KiB download, a full verify and an incremental download of the unchanged image
// against the line's own time at 115200 baud (10 bits a byte).
// usage: transfer_bench DEVICE FRAME_LOG   (DEVICE: a paced tessaland-cartsim logging to FRAME_LOG)
#include "cart/CartridgeJobState.h"
#include "cart/CartridgeLink.h"
#include "cart/DownloadJob.h"
#include "cart/JobOptionsSource.h"
#include "cart/RecordWriteBack.h"
#include "cart/RomPageView.h"
#include "cart/VerifyJob.h"
#include "ports/MessageBoxes.h"
#include "ports/ProgressSink.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// With 8N1 framing a byte takes ten bits on the line, so 115200 baud carries at most 11520 bytes a
// second.
constexpr double kLineBytesPerSecond = 115200.0 / 10.0;
// 2048 sectors of 256 bytes make the 524288 bytes that main writes; change the two together or the
// ratios lose their meaning.
constexpr int kSectors = 2048;
// 2048 * 263 = 538624 bytes, or about 46.76 s on the line.
constexpr double kDownloadLineBytes = kSectors * (262.0 + 1.0); // frames and their answer bytes
// 2048 * 264 = 540672 bytes, or about 46.93 s on the line.
constexpr double kVerifyLineBytes = kSectors * 264.0; // request, 0xFE, data, checksum, acknowledgement

class Page : public RomPageView {
public:
    void SetRomPath(const std::string&) override {}
    void SetRomSizeText(const std::string&) override {}
    void SelectScheme(int) override {}
    void Refresh() override {}
    void SetDownloadButtonText(const std::string&) override {}
    void SetVerifyButtonText(const std::string&) override {}
    void EnableDownloadButton(bool) override {}
    void EnableVerifyButton(bool) override {}
    // Hands the jobs the ROM path and size text that main put into values, in place of a real
    // page's controls.
    RomPageValues TakeValues() override { return values; }
    int SelectedScheme() const override { return 5; }
    void RunFileChooser() override {}
    void SetIncrementalCheck(bool) override {}
    RomPageValues values;
};

class Progress : public ProgressSink {
public:
    void SetRange(std::int32_t, std::int32_t) override {}
    void SetPosition(std::int32_t) override {}
    // Keeps just the latest text, which main prints beside each timing as the job's own account of
    // how it ended.
    void SetText(const std::string& value) override { text = value; }
    void Repaint() override {}
    void RepaintNow() override {}
    std::string text;
};

class Options : public JobOptionsSource {
public:
    bool IncrementalDownload() const override { return incremental; }
    // Off because main times the verify as a run of its own.
    bool AutoVerify() const override { return false; }
    int RetryCount() const override { return 0; }
    // A job may clear the flag itself, so main sets it right before the run that needs it.
    void SwitchIncrementalDownloadOff() override { incremental = false; }
    bool incremental = false;
};

class NoWriteBack : public RecordWriteBack {
public:
    bool DatabaseWritable() const override { return false; }
    void WriteInfoToDatabase() override {}
};

class Silent : public MessageBoxes, public ConnectionView {
public:
    // Answers at once so that no run waits for a user, and writes to stderr to keep the results on
    // stdout apart.
    MessageAnswer Show(const UserMessage& message) override {
        std::fprintf(stderr, "transfer_bench: %s\n", message.text.c_str());
        return MessageAnswer::Ok;
    }
    void ShowIndicator(ConnectionIndicator) override {}
    void RepaintWindow() override {}
    void ShowConnectionStatus(const std::string&) override {}
};

// Counts from the start of the log on every call, so callers subtract two counts to get one run's
// share. A log that can't be opened counts as 0.
int WriteFrames(const std::string& logPath) {
    std::ifstream log(logPath);
    int writes = 0;
    for (std::string line; std::getline(log, line);)
        writes += line.starts_with("write ");
    return writes;
}

// Uses the steady clock, so a change of the system time during a run of most of a minute can't
// distort the result.
template <typename Job> double Seconds(Job job) {
    const auto start = std::chrono::steady_clock::now();
    job();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A ratio of 1 means the line was busy all the time; 47.69 s for the 538624 download bytes gives
// about 1.02, or 2 % spent outside the line.
void Report(const char* name, double seconds, double lineBytes, const std::string& text) {
    const double line = lineBytes / kLineBytesPerSecond;
    std::printf("%s: %.2f s, line %.2f s (%.0f bytes), ratio %.4f  [%s]\n", name, seconds, line, lineBytes,
                seconds / line, text.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: transfer_bench DEVICE FRAME_LOG\n");
        return 2;
    }
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "tessaland-transfer-bench";
    std::filesystem::create_directories(work);
    const std::string rom = (work / "full.bin").string();
    {
        // The enclosing block closes the file, and so flushes it, before a job reads it. Byte j of
        // sector s is 7j + s modulo 256: sector 0 starts 0, 7, 14 and sector 1 starts 1, 8, 15, so
        // neighbouring sectors differ.
        std::ofstream file(rom, std::ios::binary);
        for (int i = 0; i < 524288; ++i)
            file.put(char(i * 7 + i / 256));
    }
    // A run that was cut short may have left this file behind; the first download must not find an
    // earlier image to compare with. Removing a missing file is no error.
    std::filesystem::remove(work / "LastImage.bin");

    Silent silent;
    Stopwatch stopwatch;
    CartridgeLink link(
        PortTable::SingleDevice(argv[1]), silent, [] { return true; }, stopwatch);
    CartridgeJobState state;
    Page page;
    page.values = {rom, "524288 Bytes."};
    Progress progress;
    Options options;
    NoWriteBack writeBack;
    // Both jobs share this state, link and page. The pump returns true throughout, so it never
    // asks a job to stop.
    const CartridgeJobContext context{
        state, link, page, progress, silent, options, [] { return true; }, work.string()};
    VerifyJob verify(context);
    DownloadJob download(context, writeBack, verify);

    const double full = Seconds([&] { download.RunDownload(); });
    Report("full download", full, kDownloadLineBytes, progress.text);
    const double check = Seconds([&] { verify.RunVerify(); });
    Report("full verify", check, kVerifyLineBytes, progress.text);

    // Must follow the full download, which has sent this same image already.
    options.incremental = true;
    // The log already holds the full download's writes, so they are counted first: 2048 before and
    // 2048 after means that no sector was sent.
    const int before = WriteFrames(argv[2]);
    const double incremental = Seconds([&] { download.RunDownload(); });
    std::printf("incremental download of the unchanged image: %.3f s, %d sector(s) sent  [%s]\n", incremental,
                WriteFrames(argv[2]) - before, progress.text.c_str());
    std::filesystem::remove_all(work);
    return 0;
}
