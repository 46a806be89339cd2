// rgui-gallery: a tour of the toolkit's widgets on four pages, switched from
// the menu bar (demo/gallery_screen.cpp shows how each is made and driven).
// Answers --help and --version without opening a window.

#include <cstdio>
#include <cstring>
#include <string>

#include <rgui/display/display.hpp>
#include <rgui/gui/look.hpp>
#include "demo/gallery_screen.hpp"

#ifndef RGUI_VERSION
#define RGUI_VERSION "unknown"
#endif

namespace {

constexpr const char* Usage =
    "Usage: rgui-gallery [--help | --version]\n"
    "A tour of the rgui toolkit's widgets on four pages, turned from the menu\n"
    "bar (\"Seite\"); close the window or choose \"Beenden\" to end it.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
            std::printf("rgui-gallery %s\n", RGUI_VERSION);
            return 0;
        }
        std::fprintf(stderr, "rgui-gallery: unknown argument '%s'\n%s", argv[1], Usage);
        return 2;
    }
    rgui::setWindowTitle("rgui-Galerie");
    std::string failure;
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "rgui-gallery: %s\n", failure.c_str());
        return 1;
    }
    // The default look; set the Scheme values and SchemeSetByProgram first to theme it.
    rgui::guiApplyScheme();
    gallery::Gallery gallery;
    if (!gallery::galleryShowPage(gallery, gallery::PageButtons)) {
        std::fprintf(stderr, "rgui-gallery: not enough memory\n");
        return 1;
    }
    do {
        rgui::guiUpdate(*gallery.root, 0, 1);
        rgui::sleepMs(10);
    } while (gallery::galleryHandle(gallery));
    gallery.root.reset();
    rgui::closeScreen();
    return 0;
}
