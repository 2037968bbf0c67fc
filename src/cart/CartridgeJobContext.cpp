#include "cart/CartridgeJobContext.h"

#include "cart/CartridgeLink.h"
#include "cart/JobTexts.h"
#include "cart/RomPageView.h"
#include "platform/BinaryFile.h"
#include "ports/ProgressSink.h"

bool CartridgeJobContext::ConnectCartridge() {
    link.Connect();
    return !link.CartridgePortName().empty();
}

bool CartridgeJobContext::ChooseFileIfNone(RomPageValues& values) {
    if (!values.romPath.empty())
        return true;
    // The job takes what the chooser picks; a job started from inside the chooser (Auto download)
    // would otherwise abort this one.
    state.JobFileChooserOpen = true;
    page.RunFileChooser();
    state.JobFileChooserOpen = false;
    values = page.TakeValues();
    return !values.romPath.empty();
}

bool CartridgeJobContext::RomFileOpens(const std::string& path) {
    if (CanOpenForReading(path))
        return true;
    progress.SetPosition(0);
    progress.Repaint();
    progress.SetText(std::string(JobTexts::kFileNotFound));
    progress.Repaint();
    return false;
}

SerialPort CartridgeJobContext::OpenCartridgePort() {
    // A job started meanwhile (menu Verify during a download) finds this port in use by us.
    link.SetPortHeldByJob(true);
    return link.OpenPort(link.CartridgePortName());
}

void CartridgeJobContext::ClosePort(SerialPort& port) {
    port.Close();
    link.SetPortHeldByJob(false);
}
