/*
 * Wires both jobs to one cartridge, one link and one set of fakes, and routes the message pumps of
 * the link and the jobs through Pump. A test arms an action with AtPump, starts a job, and the
 * action then runs in the middle of that job.
 */
#include "support/JobRig.h"

#include <utility>

namespace {

PortTable Com1(const std::string& device) {
    return PortTable({{"Com1", " (@COM1)", device}});
}

} // namespace

// Members are built in the order the header declares them: the link needs the cartridge, display
// and stopwatch first, and the jobs need what ContextIn hands out.
JobRig::JobRig(const std::vector<std::string>& cartridgeOptions,
               const std::vector<std::uint8_t>& initialFlash)
    : cart(cartridgeOptions, initialFlash),
      link(
          Com1(cart.DevicePath()), display, [this] { return Pump(); }, stopwatch),
      verify(ContextIn(startDirectory.Path().string())),
      download(ContextIn(startDirectory.Path().string()), writeBack, verify) {}

CartridgeJobContext JobRig::ContextIn(const std::string& folder) {
    return {state, link, page, progress, messages, options, [this] { return Pump(); }, folder};
}

bool JobRig::Pump() {
    ++pumps;
    if (m_when && m_when()) {
        // Condition and action are both cleared before the call, so the action can arm the next
        // one with AtPump, and a nested pump does not run it twice.
        auto action = std::exchange(m_action, nullptr);
        m_when = nullptr;
        action();
    }
    // Read after the action, so a quit requested there already counts for this pump.
    return !quitRequested;
}

void JobRig::AtPump(std::function<bool()> when, std::function<void()> action) {
    m_when = std::move(when);
    m_action = std::move(action);
}

std::function<bool()> JobRig::WhenShown(const std::string& text) {
    return [this, text] { return progress.Text() == text; };
}

std::string JobRig::ChooseRom(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = startDirectory.File(name);
    WriteFile(path, bytes);
    page.values = {path, std::to_string(bytes.size()) + " Bytes."};
    return path;
}

bool JobRig::PortIsFree() {
    SerialPort other([] { return true; }, stopwatch);
    return other.Open(cart.DevicePath(), true);
}

std::vector<std::uint8_t> PatternImage(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    // The final | 1 makes every byte odd and so never zero. With seed 1, sector 0 starts with 1
    // and sector 1 with 15 (1 + 1792 + 13, cut to 8 bits, is 14).
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = std::uint8_t(seed + i * 7 + i / 256 * 13) | 1;
    return bytes;
}

std::vector<std::uint8_t> SectorOf(const std::vector<std::uint8_t>& bytes, std::size_t s) {
    std::vector<std::uint8_t> sector(256);
    // For 300 bytes and s = 1 this copies bytes 256 to 299 and leaves the other 212 zero.
    for (std::size_t i = 0; i < 256 && s * 256 + i < bytes.size(); ++i)
        sector[i] = bytes[s * 256 + i];
    return sector;
}
