// The headless backend's picture of a program after a scripted session, the
// reference that the browser tests compare the page's canvas with.
//
//   headless_picture game|gallery <script> <picture.rgba> [<save file>]
//
// <script> is an input script in its text form (parseInputScript). The game
// keeps its save in the working directory unless another save file is given.
// The picture is written as raw bytes: R, G, B, A for each pixel, row by row,
// and beside it as a PNG for people to look at.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "demo/gallery_screen.hpp"
#include "game/game.hpp"
#include "game/save_file.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/gui/look.hpp>

namespace {

// Passes after the script's last frame, so that what it caused is drawn.
constexpr int SettlingPasses = 5;

bool runGame(rgui::HeadlessBackend& display, const std::string& saveFile) {
    numberguess::Game game(numberguess::RandomSource(1), saveFile);
    if (!game.start()) return false;
    bool running = true;
    while (running && !display.scriptFinished())
        running = game.runPass();
    for (int pass = 0; running && pass < SettlingPasses; ++pass)
        running = game.runPass();
    return true;
}

bool runGallery(rgui::HeadlessBackend& display) {
    rgui::guiApplyScheme();
    gallery::Gallery gallery;
    if (!gallery::galleryShowPage(gallery, gallery::PageButtons)) return false;
    bool running = true;
    for (int settling = 0; running && settling < SettlingPasses;) {
        rgui::guiUpdate(*gallery.root, 0, 1);
        running = gallery::galleryHandle(gallery);
        rgui::sleepMs(10);
        if (display.scriptFinished()) ++settling;
    }
    return true;
}

bool writeRgba(const rgui::Image& picture, const std::string& path) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) * 4);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const rgui::Colour colour = picture.pixel(x, y);
            bytes += static_cast<char>(colour >> 16);
            bytes += static_cast<char>(colour >> 8);
            bytes += static_cast<char>(colour);
            bytes += static_cast<char>(0xFF);
        }
    }
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: headless_picture game|gallery <script> <picture.rgba> [<save file>]\n");
        return 2;
    }
    const std::string program = argv[1];
    std::ifstream scriptFile(argv[2], std::ios::binary);
    const std::string scriptText((std::istreambuf_iterator<char>(scriptFile)), std::istreambuf_iterator<char>());
    int errorLine = 0;
    const auto script = rgui::parseInputScript(scriptText, &errorLine);
    if (!scriptFile || !script) {
        std::fprintf(stderr, "headless_picture: cannot read the script %s (line %d)\n", argv[2], errorLine);
        return 2;
    }

    auto backend = std::make_unique<rgui::HeadlessBackend>();
    rgui::HeadlessBackend& display = *backend;
    display.queue(*script);
    rgui::useDisplayBackend(std::move(backend));
    rgui::openScreen();
    bool ran = false;
    if (program == "game")
        ran = runGame(display, argc == 5 ? argv[4] : numberguess::SaveFileName);
    else if (program == "gallery")
        ran = runGallery(display);
    const std::string picturePath = argv[3];
    const bool written =
        ran && writeRgba(rgui::screenImage(), picturePath) && rgui::writePng(rgui::screenImage(), picturePath + ".png");
    rgui::closeScreen();
    if (!written) {
        std::fprintf(stderr, "headless_picture: no picture of %s\n", program.c_str());
        return 1;
    }
    return 0;
}
