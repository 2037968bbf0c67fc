/*
 * Stands in for the import's dialog on a terminal: the import reports each merged entry, calls in
 * regularly to let messages through, and waits here when two entries conflict. Answers go back
 * through the shared ImportRunState, either as a choice or as a request to stop. On an interactive
 * terminal a single progress line is rewritten in place; otherwise new and changed entries are
 * listed one to a line.
 */
#include "cli/TerminalImportDialog.h"

#include "cli/InterruptGuard.h"

#include <algorithm>

namespace {

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

} // namespace

TerminalImportDialog::TerminalImportDialog(ImportRunState& state, ConflictAnswering answering,
                                           std::istream& in, std::ostream& out, bool interactive,
                                           bool echoAnswers)
    : m_state(state), m_answering(answering), m_in(in), m_out(out), m_interactive(interactive),
      m_echoAnswers(echoAnswers) {}

void TerminalImportDialog::ShowEntries(const RomRecord& found, const RomRecord& existing) {
    m_found = found;
    m_existing = existing;
}

void TerminalImportDialog::EntryMerged(const ImportedEntry& entry) {
    ++m_entries;
    // A negative position is shown as 0.
    m_position = std::max<std::int64_t>(entry.position, 0);
    m_fileSize = entry.fileSize;
    // The interactive form needs only the counters. The lines below wait in m_pending, because
    // this entry may not be committed yet.
    if (m_interactive)
        return;
    const std::string who = entry.found[RomColumn::Name] + " (" + entry.found[RomColumn::MD5] + ")";
    // An existing entry that gained no changed column leaves no line.
    if (entry.kind == ImportedEntryKind::New)
        m_pending.push_back("New Entry: " + who);
    else if (entry.changedColumns > 0)
        m_pending.push_back("Changed Entry: " + who);
}

bool TerminalImportDialog::DispatchMessages() {
    // The import has committed everything merged so far.
    PrintPending();
    if (m_interactive) {
        // The carriage return and the erase sequence clear the line first, so a shorter text
        // leaves no remains of a longer one.
        m_out << "\r\033[K" << m_entries << " entries, " << m_position << "/" << m_fileSize << " bytes read"
              << std::flush;
        m_progressShown = true;
    }
    // False once an interrupt arrived, which tells the import to stop.
    return !InterruptGuard::Interrupted();
}

void TerminalImportDialog::WaitForChoice() {
    // What was merged before the conflict is listed first, and the progress line is wiped so that
    // the question does not run into it.
    PrintPending();
    ClearProgressLine();
    switch (m_answering) {
    case ConflictAnswering::Found:
        m_state.choice = ImportChoice::AlwaysChooseFound;
        return;
    case ConflictAnswering::Existing:
        m_state.choice = ImportChoice::AlwaysKeepExisting;
        return;
    case ConflictAnswering::Stop:
        PrintConflict(true);
        m_out << "Stopped at the first conflict; --conflicts ask, found or existing settles conflicts.\n"
              << std::flush;
        m_state.stopRequested = true;
        return;
    case ConflictAnswering::Ask:
        PrintConflict(false);
        const ImportChoice choice = ReadAnswer();
        // Answer 0, the end of the input and an interrupt all stop the import; an interrupt wins
        // even over a valid answer.
        if (choice == ImportChoice::None || InterruptGuard::Interrupted())
            m_state.stopRequested = true;
        else
            m_state.choice = choice;
        return;
    }
}

void TerminalImportDialog::PrintConflict(bool differingOnly) {
    m_out << m_statusLine << '\n' << "MD5: " << m_found[RomColumn::MD5] << '\n';
    for (RomColumn column : RomColumnsWithoutMd5()) {
        const std::string& found = m_found[column];
        const std::string& existing = m_existing[column];
        // Two values differ only when both are filled. Found "PAL" against an empty existing value
        // is no conflict: it is listed without a star when asking and left out when differingOnly
        // is set.
        const bool differs = !found.empty() && !existing.empty() && found != existing;
        if (differingOnly ? !differs : found.empty() && existing.empty())
            continue;
        m_out << (differs ? "* " : "  ") << ColumnName(column) << ": found " << Quoted(found) << ", existing "
              << Quoted(existing) << '\n';
    }
    m_out << std::flush;
}

ImportChoice TerminalImportDialog::ReadAnswer() {
    // An answer other than 0 to 4 brings the question again. The end of the input has to return,
    // or the loop would never finish.
    for (;;) {
        m_out << "1 Choose Found Entry, 2 Always Choose Found Entry, 3 Keep Existing Entry, "
                 "4 Always Keep Existing Entry, 0 stop: "
              << std::flush;
        std::string answer;
        if (!std::getline(m_in, answer)) {
            m_out << '\n';
            return ImportChoice::None;
        }
        if (m_echoAnswers)
            m_out << answer << '\n';
        if (answer == "1")
            return ImportChoice::ChooseFound;
        if (answer == "2")
            return ImportChoice::AlwaysChooseFound;
        if (answer == "3")
            return ImportChoice::KeepExisting;
        if (answer == "4")
            return ImportChoice::AlwaysKeepExisting;
        if (answer == "0")
            return ImportChoice::None;
    }
}

void TerminalImportDialog::Finish() {
    PrintPending();
    ClearProgressLine();
}

void TerminalImportDialog::PrintPending() {
    if (m_pending.empty())
        return;
    for (const std::string& line : m_pending)
        m_out << line << '\n';
    m_out << std::flush;
    m_pending.clear();
}

void TerminalImportDialog::ClearProgressLine() {
    // Without this test, output that never had a progress line would receive the control sequence.
    if (!m_progressShown)
        return;
    m_out << "\r\033[K" << std::flush;
    m_progressShown = false;
}
