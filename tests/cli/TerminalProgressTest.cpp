// The terminal's progress bar redrawn in place, with and without the line-clearing escape.
#include "cli/TerminalProgress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// The lines a terminal shows for output, without trailing blanks: carriage returns go back to the
// line's start, characters overwrite, ESC [ K clears the rest of the line.
std::vector<std::string> ShownLines(const std::string& output) {
    std::vector<std::string> lines(1);
    std::size_t column = 0;
    for (std::size_t i = 0; i < output.size(); ++i) {
        std::string& line = lines.back();
        if (output[i] == '\n') {
            lines.emplace_back();
            column = 0;
        } else if (output[i] == '\r') {
            column = 0;
        } else if (output.compare(i, 3, "\033[K") == 0) {
            line.resize(column);
            i += 2;
        } else {
            if (column < line.size())
                line[column] = output[i];
            else
                line.push_back(output[i]);
            ++column;
        }
    }
    for (std::string& line : lines)
        line.erase(line.find_last_not_of(' ') + 1);
    return lines;
}

// A note stands on its own line before the final text, so that the text stays the last line.
TEST(TerminalProgress, ANoteComesBeforeTheFinalText) {
    for (const bool interactive : {false, true}) {
        for (const bool escape : {true, false}) {
            SCOPED_TRACE(std::to_string(interactive) + std::to_string(escape));
            std::ostringstream out;
            TerminalProgress progress(out, interactive, escape);
            progress.SetRange(0, 4096);
            progress.SetPosition(4095);
            progress.SetText("Downloading: 4096 Bytes Sent.");
            progress.RepaintNow();
            progress.SetTextWithNote("Download complete. 4096 Bytes sent.",
                                     "Sent 2 of 16 sectors; the others were "
                                     "already on the cartridge.");
            progress.Finish();
            std::vector<std::string> lines = ShownLines(out.str());
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines.back(), "");
            EXPECT_EQ(lines[lines.size() - 3],
                      "Sent 2 of 16 sectors; the others were already on the cartridge.");
            EXPECT_EQ(lines[lines.size() - 2], "Download complete. 4096 Bytes sent.");
        }
    }
}

TEST(TerminalProgress, TheBarIsRedrawnInPlaceWithOrWithoutTheEscape) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "with ESC [ K" : "with blanks");
        std::ostringstream out;
        TerminalProgress progress(out, true, escape);
        progress.SetRange(0, 4096);
        progress.SetText("Downloading: 2048 Bytes Sent. And a long tail of text");
        progress.SetPosition(2048);
        progress.Repaint();
        progress.PaintDue();
        progress.SetText("Short.");
        progress.Repaint();
        progress.PaintDue();

        std::vector<std::string> shown = ShownLines(out.str());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with("[####################....................] 2048/4096 bytes"))
            << shown[0];
        EXPECT_TRUE(shown[0].ends_with("Short.")) << shown[0];
        EXPECT_EQ(out.str().find('\033') != std::string::npos, escape);

        progress.SetText("Download complete. 4096 Bytes sent.");
        progress.Finish();
        shown = ShownLines(out.str());
        EXPECT_EQ(shown, (std::vector<std::string>{"Download complete. 4096 Bytes sent.", ""}));
    }
}

// The figure beside the bar is the count the jobs' texts give: the download puts the position on
// the last byte of the sector it sends and counts that sector whole; the verify counts whole sectors.
TEST(TerminalProgress, TheFigureCountsWholeSectorsUpToTheRange) {
    struct Case {
        std::int32_t position, high;
        const char* figure;
    };
    for (const Case& c :
         {Case{0, 32768, "] 0/32768 bytes"}, Case{255, 32768, "] 256/32768 bytes"},
          Case{10751, 32768, "] 10752/32768 bytes"}, Case{10752, 32768, "] 10752/32768 bytes"},
          Case{32767, 32768, "] 32768/32768 bytes"}, Case{2999, 3000, "] 3000/3000 bytes"}}) {
        const std::string line = TerminalProgress::BarLine(c.position, 0, c.high, 0, "text");
        EXPECT_NE(line.find(c.figure), std::string::npos) << c.position << ": " << line;
    }
    EXPECT_TRUE(
        TerminalProgress::BarLine(32767, 0, 32768, 0, "").starts_with("[" + std::string(40, '#') + "]"));
}

// A repaint asked for waits for the message pump, so the text set after it is drawn with it, as the
// verify sets them; RepaintNow draws at once.
TEST(TerminalProgress, ARepaintIsDrawnByThePumpWithTheTextSetAfterIt) {
    std::ostringstream out;
    TerminalProgress progress(out, true);
    progress.SetRange(0, 4096);
    progress.SetPosition(512);
    progress.Repaint();
    EXPECT_EQ(out.str(), "");
    progress.SetText("Reading: 512 Bytes.");
    progress.PaintDue();
    EXPECT_TRUE(ShownLines(out.str()).back().starts_with(
        "[#####...................................] 512/4096 bytes"));
    EXPECT_TRUE(ShownLines(out.str()).back().ends_with("  Reading: 512 Bytes.")) << out.str();
    const std::size_t drawn = out.str().size();
    progress.PaintDue();
    EXPECT_EQ(out.str().size(), drawn); // nothing was due

    progress.SetPosition(767);
    progress.SetText("Downloading: 768 Bytes Sent.");
    progress.RepaintNow();
    EXPECT_NE(ShownLines(out.str()).back().find("] 768/4096 bytes"), std::string::npos);
    EXPECT_TRUE(ShownLines(out.str()).back().ends_with("Downloading: 768 Bytes Sent."));
}

TEST(TerminalProgress, NotATerminalGivesOneLinePerStatusText) {
    std::ostringstream out;
    TerminalProgress progress(out, false);
    progress.SetRange(0, 512);
    progress.SetText("Downloading: 0 Bytes Sent.");
    progress.Repaint();
    progress.SetText("Downloading: 0 Bytes Sent.");
    progress.SetText("Download complete. 512 Bytes sent.");
    progress.Finish();
    EXPECT_EQ(out.str(), "Downloading: 0 Bytes Sent.\nDownload complete. 512 Bytes sent.\n");
}

} // namespace
