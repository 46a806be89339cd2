// rgui-gallery: a tour of the toolkit's widgets on four pages, switched from
// the menu bar (demo/gallery_screen.cpp); each page, a file under demo/pages/,
// shows how its widgets are made and driven.
//
//     rgui-gallery                 the tour
//     rgui-gallery --record FILE   the same, recording everything it receives
//                                  into FILE for a headless replay
//     rgui-gallery --help | --version   answer without opening a window

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <rgui/display/display.hpp>
#ifndef __EMSCRIPTEN__
#include <rgui/display/backends/recording.hpp>
#include <rgui/display/backends/sdl/sdl_backend.hpp>
#endif
#include "demo/gallery_screen.hpp"
#include <rgui/gui/look.hpp>

#ifndef RGUI_VERSION
#define RGUI_VERSION "unknown"
#endif

namespace {

constexpr const char* Usage =
    "Usage: rgui-gallery [--record FILE | --help | --version]\n"
    "A tour of the rgui toolkit's widgets on four pages, turned from the menu\n"
    "bar (\"Seite\"); close the window or choose \"Beenden\" to end it.\n"
    "  --record FILE  record everything the gallery receives into FILE\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("rgui-gallery %s\n", RGUI_VERSION);
        return 0;
    }
    rgui::setWindowTitle("rgui-Galerie");
    std::string failure;
#ifndef __EMSCRIPTEN__
    std::unique_ptr<rgui::DisplayBackend> window = rgui::makeSdlBackend();
    std::shared_ptr<rgui::RecordingStatus> recording;
    // The file's name must not look like an option (write ./--name for that).
    if (argc == 3 && std::strcmp(argv[1], "--record") == 0 && argv[2][0] != '-') {
        // A recording that cannot be written stops; the gallery goes on.
        std::signal(SIGPIPE, SIG_IGN);
        recording = std::make_shared<rgui::RecordingStatus>();
        window = rgui::makeRecordingBackend(std::move(window), argv[2], {{"program", gallery::GalleryProgramName}},
                                            &failure, recording);
        if (!window) {
            std::fprintf(stderr, "rgui-gallery: %s\n", failure.c_str());
            return 1;
        }
    } else if (argc == 3 && std::strcmp(argv[1], "--record") == 0) {
        std::fprintf(stderr, "rgui-gallery: --record needs a file, not the option '%s'\n%s", argv[2], Usage);
        return 2;
    } else if (argc != 1) {
        std::fprintf(stderr, "rgui-gallery: unknown argument '%s'\n%s", argv[1], Usage);
        return 2;
    }
    rgui::useDisplayBackend(std::move(window));
#else
    (void)argc;
    (void)argv;
#endif
    if (!rgui::openScreen(&failure)) {
        std::fprintf(stderr, "rgui-gallery: %s\n", failure.c_str());
        return 1;
    }
    // The scheme the system asks for, followed live; guiFixScheme() or
    // guiFollowSystemScheme() with a chooser of one's own first to theme it.
    rgui::guiApplyScheme();
    gallery::Gallery gallery;
    if (!gallery::galleryShowPage(gallery, gallery::PageButtons)) {
        std::fprintf(stderr, "rgui-gallery: not enough memory\n");
        return 1;
    }
    while (gallery::galleryRunPass(gallery)) {
    }
    gallery.root.reset();
    rgui::closeScreen();  // writes a recording's last line
#ifndef __EMSCRIPTEN__
    if (recording && !recording->complete) {
        std::fprintf(stderr, "rgui-gallery: the recording is incomplete: %s\n", recording->failure.c_str());
        return 1;
    }
#endif
    return 0;
}
