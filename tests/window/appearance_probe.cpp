// Opens the real window and reports what the desktop asks of its colours,
// on stdout, one line each:
//   appearance <dark 0|1> <more contrast 0|1>   as the window shows, and at
//                                              each change after
//   bye                                         after F10, which ends it
// Between changes it rests as a program waiting for its user does: it reads
// no clock and shows nothing new, so its pauses become waits for input that
// only input or a wake ends.

#include <cstdio>
#include <string>

#include <rgui/display/appearance.hpp>
#include <rgui/display/display.hpp>

namespace {

void report(const rgui::Appearance& appearance) {
    std::printf("appearance %d %d\n", appearance.prefersDark ? 1 : 0, appearance.prefersMoreContrast ? 1 : 0);
    std::fflush(stdout);
}

}  // namespace

int main() {
    rgui::setWindowTitle("rgui appearance probe");
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "appearance_probe: %s\n", failure.c_str());
        return 1;
    }
    rgui::lockScreen();
    rgui::setColours(0xFFFFFFFFu, 0xFF203040u);
    rgui::clearScreen();
    rgui::drawText(8, 8, "appearance probe");
    rgui::unlockScreen();
    rgui::pollMouse();

    rgui::Appearance shown = rgui::systemAppearance();
    report(shown);
    for (;;) {
        rgui::pollMouse();
        const std::string key = rgui::pollKey();
        if (key == std::string{rgui::ExtendedKeyPrefix, rgui::scan::F10} ||
            key == std::string{rgui::ExtendedKeyPrefix, rgui::scan::CloseWindow})
            break;
        if (const rgui::Appearance now = rgui::systemAppearance(); now != shown) {
            shown = now;
            report(shown);
        }
        rgui::sleepMs(10);
    }
    std::printf("bye\n");
    rgui::closeScreen();
    return 0;
}
