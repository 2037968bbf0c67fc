// The console model's speed: emulated frames per second of each built-in menu, NTSC and PAL,
// with the cursor moving and the TIA drawing every frame's picture (the preview draws one frame per
// cursor press and two to start; a frame must stay under 2 ms).
// usage: menu_bench [FRAMES]
#include "console/VcsConsole.h"
#include "multicart/MenuName.h"
#include "multicart/MenuTemplates.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 3000;
    std::printf("%-4s %-4s %8s %10s %12s %10s\n", "type", "tv", "frames", "seconds", "frames/s", "ms/frame");
    for (const std::size_t slotSize : {4096u, 8192u, 16384u, 32768u}) {
        for (const bool ntsc : {true, false}) {
            const auto menu = BuiltInMenuTemplate(slotSize);
            std::vector<std::uint8_t> image(menu.begin(), menu.end());
            const std::size_t bank = slotSize - 4096;
            const int count = static_cast<int>(128 / (slotSize / 4096) - 1);
            for (int k = 1; k <= count; ++k) {
                const EncodedMenuName name = EncodeMenuName("GAME " + std::to_string(k));
                std::copy(name.begin(), name.end(), image.begin() + static_cast<long>(bank + 13 * k));
            }
            image[bank + 0x7FE] = ntsc ? 0x80 : 0x00;
            image[bank + 0x7FF] = static_cast<std::uint8_t>(count);
            image.resize(slotSize * (count + 1), 0xEA);

            VcsConsole console(MulticartCartridge(image, slotSize, 0));
            console.PowerUp();
            Frame frame;
            console.RunFrame(frame);
            console.SetJoystickDown(true);
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < frames; ++i) {
                if (!console.RunFrame(frame)) {
                    std::fprintf(stderr, "menu_bench: the menu stopped drawing frames\n");
                    return 1;
                }
                console.SetJoystickDown(i % 400 < 300); // down, then up, so it scrolls both ways
                console.SetJoystickUp(i % 400 >= 300);
            }
            const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            const char* type = slotSize == 4096    ? "4K"
                               : slotSize == 8192  ? "F8"
                               : slotSize == 16384 ? "F6"
                                                   : "F4";
            std::printf("%-4s %-4s %8d %10.3f %12.0f %10.3f\n", type, ntsc ? "NTSC" : "PAL", frames,
                        elapsed.count(), frames / elapsed.count(), 1000.0 * elapsed.count() / frames);
        }
    }
    return 0;
}
