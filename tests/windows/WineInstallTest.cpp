// The Windows installer under Wine, as a Windows user gets the program: a silent install (/S) into
// the Wine prefix, the installed tessaland.exe downloading and verifying from its command line
// against the native simulated cartridge on COM1, its window as drawn, and a silent uninstall that
// leaves nothing behind. Needs TESSALAND_WINDOWS_BUILD (a cross build with the window, whose
// installer and wine-prefix are used) and an X display (DISPLAY) for the window.
#include "database/RomDatabase.h"
#include "support/RunProgram.h"
#include "support/SimulatedCartridge.h"
#include "support/TempDir.h"
#include "windows/TextStrokes.h"
#include "windows/XwdPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr const char* kInstalledApp = "C:\\Program Files\\Tessaland\\bin\\tessaland.exe";
constexpr const char* kUninstaller = "C:\\Program Files\\Tessaland\\Uninstall.exe";
constexpr const char* kMulKey = "HKLM\\Software\\Classes\\.mul";

struct WineInstall : testing::Test {
    void SetUp() override {
        const char* build = std::getenv("TESSALAND_WINDOWS_BUILD");
        if (!build || !*build)
            GTEST_SKIP() << "TESSALAND_WINDOWS_BUILD is not set: no Windows build to run under Wine";
        windowsBuild = build;
        for (const fs::directory_entry& entry : fs::directory_iterator(windowsBuild))
            if (entry.path().filename().string().ends_with("-win64.exe"))
                installer = entry.path().string();
        if (installer.empty())
            GTEST_SKIP() << "no installer in " << windowsBuild
                         << ": the Windows build went without the window";
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display (DISPLAY) for the window";
        setenv("TESSALAND_WINE_DISPLAY", display, 1);
    }

    std::string Prefix() const { return windowsBuild + "/wine-prefix"; }
    fs::path DriveC() const { return fs::path(Prefix()) / "drive_c"; }
    fs::path InstallFolder() const { return DriveC() / "Program Files" / "Tessaland"; }

    ProgramResult Wine(std::vector<std::string> arguments, const std::string& workingDirectory = {}) {
        arguments.insert(arguments.begin(), Prefix());
        return RunProgram(TESSALAND_WINE_RUN, arguments, workingDirectory);
    }

    /// The user's own folders in the prefix: Wine names the Windows user after the Unix one.
    fs::path UserFolder() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(DriveC() / "users"))
            if (entry.is_directory() && entry.path().filename() != "Public")
                return entry.path();
        return {};
    }

    /// Every Start-menu shortcut of the program, for all users and for this one.
    std::vector<fs::path> StartMenuEntries() const {
        std::vector<fs::path> found;
        for (const fs::path& menu : {DriveC() / "ProgramData/Microsoft/Windows/Start Menu",
                                     UserFolder() / "AppData/Roaming/Microsoft/Windows/Start Menu"}) {
            std::error_code error;
            for (auto it = fs::recursive_directory_iterator(menu, error); !error && it != fs::end(it);
                 it.increment(error))
                if (it->path().filename().string().starts_with("Tessaland"))
                    found.push_back(it->path());
        }
        return found;
    }

    /// The database and settings the installed program uses in the prefix (the test makes them).
    void RemoveUserFiles() const {
        fs::remove_all(UserFolder() / "AppData/Local/tessaland");
        fs::remove_all(UserFolder() / "AppData/Roaming/Zoroduruz");
    }

    std::string windowsBuild;
    std::string installer;
    TempDir dir;
};

TEST_F(WineInstall, SilentInstallDownloadsFromTheCommandLineDrawsTheWindowAndUninstallsWithoutATrace) {
    // What a run that failed half way left behind goes first, as a user's uninstall takes it.
    if (fs::exists(InstallFolder() / "Uninstall.exe")) {
        Wine({kUninstaller, "/S"});
        Wine({"--wait"});
    }
    ASSERT_FALSE(fs::exists(InstallFolder())) << "a Tessaland install is in the prefix before the test";
    RemoveUserFiles();
    ProgramResult result = Wine({installer, "/S"});
    ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
    ASSERT_EQ(Wine({"--wait"}).exitStatus, 0);

    // The programs with the DLLs they load, and nothing the programs do not need.
    const fs::path bin = InstallFolder() / "bin";
    for (const char* file : {"tessaland.exe", "tessaland-cli.exe", "Qt6Core.dll", "Qt6Gui.dll",
                             "Qt6Widgets.dll", "platforms/qwindows.dll", "libstdc++-6.dll"})
        EXPECT_TRUE(fs::exists(bin / file)) << file;
    for (const char* file : {"Qt6Test.dll", "platforms/qoffscreen.dll", "libgfortran-5.dll", "zlib1.dll"})
        EXPECT_FALSE(fs::exists(bin / file)) << file;
    EXPECT_TRUE(fs::exists(InstallFolder() / "Uninstall.exe"));
    const std::vector<fs::path> menuEntries = StartMenuEntries();
    EXPECT_TRUE(std::ranges::any_of(menuEntries, [](const fs::path& p) {
        return p.filename() == "Tessaland.lnk";
    })) << "no Start-menu entry";
    result = Wine({"reg", "query", kMulKey});
    EXPECT_NE(result.out.find("Tessaland.Multicart"), std::string::npos) << result.out << result.err;

    {
        SCOPED_TRACE("tessaland.exe ROM -AV on COM1");
        SimulatedCartridge cart;
        ASSERT_EQ(Wine({"--map-port", "COM1", cart.DevicePath()}).exitStatus, 0);
        // An installed copy keeps its database in the user's data folder.
        const fs::path database = UserFolder() / "AppData/Local/tessaland/vcsbase.mdb";
        fs::create_directories(database.parent_path());
        RomDatabase::Create(database.string());
        std::vector<std::uint8_t> image(8192);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = std::uint8_t(i * 13 + i / 512);
        WriteFile(dir.File("game.bin"), image);

        result = Wine({kInstalledApp, "game.bin", "-AV"}, dir.Path().string());
        EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
        const auto flash = cart.Flash();
        EXPECT_TRUE(std::equal(image.begin(), image.end(), flash.begin()))
            << "the cartridge does not hold the image";
        std::size_t writes = 0;
        for (const LoggedFrame& frame : cart.Frames()) {
            if (frame.operation != "write")
                continue;
            ++writes;
            EXPECT_EQ(frame.deviceCode, 1) << frame.line; // F8, the scheme of 8192 bytes
        }
        EXPECT_EQ(writes, 32u);
    }

    {
        SCOPED_TRACE("the window as drawn");
        const std::string picture = dir.File("window.xwd");
        result =
            RunProgram(TESSALAND_WINE_WINDOW_SHOT, {Prefix(), kInstalledApp, "Morravine Tessaland", picture});
        ASSERT_EQ(result.exitStatus, 0) << result.out << result.err;
        const XwdPicture shot = XwdPicture::Read(picture);
        ASSERT_GT(shot.width, 300);
        ASSERT_GT(shot.height, 150);
        const TextStrokes strokes = MeasureTextStrokes(shot);
        EXPECT_GT(strokes.textPixels, 500) << "hardly any text drawn";
        EXPECT_TRUE(strokes.LooksSansSerif()) << strokes.Describe();
        RemoveUserFiles();
    }

    result = Wine({kUninstaller, "/S"});
    EXPECT_EQ(result.exitStatus, 0) << result.out << result.err;
    ASSERT_EQ(Wine({"--wait"}).exitStatus, 0);
    EXPECT_FALSE(fs::exists(InstallFolder())) << "the uninstall left " << InstallFolder();
    EXPECT_TRUE(StartMenuEntries().empty()) << "the uninstall left " << StartMenuEntries().front();
    EXPECT_NE(Wine({"reg", "query", kMulKey}).exitStatus, 0) << "the uninstall left the .mul association";
    EXPECT_NE(Wine({"reg", "query", "HKLM\\Software\\Classes\\Tessaland.Multicart"}).exitStatus, 0);
}

} // namespace
