#include "app/MainWindowServices.h"

#include "app/MainDialog.h"
#include "catalogue/IdentifyRom.h"
#include "catalogue/RomDatabase.h"
#include "catalogue/StoreChosenScheme.h"
#include "catalogue/WriteInfoToDatabase.h"
#include "pages/CPP_Database.h"
#include "pages/CPP_Rom.h"
#include "shell/AppState.h"
#include "ui/StatusProgressBar.h"

MainWindowServices::MainWindowServices(AppState& state, RomDatabase& database, MessageBoxPort& messages,
                                       MessagePumpPort pump, PortTable ports)
    : m_state(state), m_database(database), m_messages(messages), m_pump(std::move(pump)),
      m_ports(std::move(ports)) {}

MainWindowServices::~MainWindowServices() = default;

void MainWindowServices::Attach(MainDialog& window) {
    m_window = &window;
    m_link = std::make_unique<CartridgeLink>(m_ports, window, m_pump, m_stopwatch);
    CPP_Rom& romPage = window.RomPage();
    QObject::connect(&romPage, &CPP_Rom::DownloadRequested, &window,
                     [this] { RunJob([this] { m_download->DownloadButtonClicked(); }); });
    QObject::connect(&romPage, &CPP_Rom::VerifyRequested, &window,
                     [this] { RunJob([this] { m_verify->RunVerify(); }); });
    QObject::connect(&romPage, &CPP_Rom::SchemeChosen, &window, [this] { StoreScheme(); });
    QObject::connect(&window, &MainDialog::WriteInfoToDatabaseRequested, &window,
                     [this] { WriteInfoToDatabase(); });
}

bool MainWindowServices::ProbeCartridge() {
    return m_link->Probe();
}

std::string MainWindowServices::ConnectionMessage() {
    return m_link->ConnectionMessage();
}

void MainWindowServices::IdentifyRom(const std::string& path) {
    IdentificationContext context{m_database,
                                  m_window->RomPage(),
                                  m_window->InfoPage(),
                                  m_messages,
                                  m_state.jobs.LastDownloadedPath,
                                  m_state.settings.currentSchemePosition,
                                  m_state.settings.detectScheme == 1};
    if (::IdentifyRom(path, context) == SchemeChoice::Detected)
        m_window->SetProgressText(SchemeDetectedText(m_state.settings.currentSchemePosition));
}

void MainWindowServices::MakeJobs() {
    if (m_download)
        return;
    // Closing the window during a job ends the job as the Abort button would.
    MessagePumpPort pump = [this] { return m_pump() && !m_window->CloseRequestedDuringJob(); };
    const CartridgeJobContext context{
        m_state.jobs, *m_link, m_window->RomPage(),   m_window->StatusBar(), m_messages,
        *m_window,    pump,    m_state.startDirectory};
    m_verify.emplace(context);
    m_download.emplace(context, static_cast<WriteBackPort&>(*this), *m_verify);
}

void MainWindowServices::RunJob(const std::function<void()>& job) {
    MakeJobs();
    ++m_runningJobs;
    job();
    --m_runningJobs;
    // A close asked for meanwhile waits for the outermost job, which has written LastImage.bin and
    // closed the port by now.
    if (m_runningJobs == 0 && m_window->CloseRequestedDuringJob())
        m_window->CloseAfterJob();
}

void MainWindowServices::StoreScheme() {
    SchemeChoiceContext context{m_database, m_window->RomPage(), m_window->InfoPage(),
                                *m_window,  m_messages,          m_state.settings.currentSchemePosition};
    ::StoreChosenScheme(context);
}

bool MainWindowServices::DatabaseWritable() const {
    return !m_database.DatabaseReadOnly();
}

void MainWindowServices::WriteInfoToDatabase() {
    ::WriteInfoToDatabase(m_database, *m_window, m_messages);
}
