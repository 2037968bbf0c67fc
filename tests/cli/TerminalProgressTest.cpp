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

TEST(TerminalProgress, TheBarIsRedrawnInPlaceWithOrWithoutTheEscape) {
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "with ESC [ K" : "with blanks");
        std::ostringstream out;
        TerminalProgress progress(out, true, escape);
        progress.SetRange(0, 4096);
        progress.SetText("Downloading: 2048 Bytes Sent. And a long tail of text");
        progress.SetPosition(2048);
        progress.Repaint();
        progress.SetText("Short.");
        progress.Repaint();

        std::vector<std::string> shown = ShownLines(out.str());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].starts_with("[####################....................] 2048/4096 bytes")) << shown[0];
        EXPECT_TRUE(shown[0].ends_with("Short.")) << shown[0];
        EXPECT_EQ(out.str().find('\033') != std::string::npos, escape);

        progress.SetText("Download complete. 4096 Bytes sent.");
        progress.Finish();
        shown = ShownLines(out.str());
        EXPECT_EQ(shown, (std::vector<std::string>{"Download complete. 4096 Bytes sent.", ""}));
    }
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
