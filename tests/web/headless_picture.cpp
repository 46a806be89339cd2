// The headless backend's picture of a program after a scripted session, the
// reference that the browser tests compare the page's canvas with.
//
//   headless_picture [--appearance=<wish>] game|gallery <script> <picture.rgba> [<save file>]
//
// <wish> is what the user asks of the colours, as the page tells it: words
// joined by commas, of "dark", "contrast" and "forced:" followed by the
// seven system colours as RRGGBB joined by "/" (Canvas, CanvasText,
// ButtonFace, ButtonText, Highlight, HighlightText, GrayText); empty for
// nothing asked.
// <script> is an input script in its text form (parseInputScript). The game
// keeps its save in the working directory unless another save file is given.
// The picture is written as raw bytes: R, G, B, A for each pixel, row by row,
// and beside it as a PNG for people to look at.

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

#include "demo/gallery_screen.hpp"
#include "game/game.hpp"
#include "game/save_file.hpp"
#include <rgui/display/appearance.hpp>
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

// The wish in the form above; false when it is not in that form.
bool parseAppearance(std::string_view text, rgui::Appearance& appearance) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view word = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (word == "dark") {
            appearance.prefersDark = true;
        } else if (word == "contrast") {
            appearance.prefersMoreContrast = true;
        } else if (word.starts_with("forced:")) {
            rgui::SystemColours& forced = appearance.forced;
            rgui::Colour* const inOrder[] = {&forced.canvas,     &forced.canvasText,    &forced.buttonFace,
                                             &forced.buttonText, &forced.highlight, &forced.highlightText,
                                             &forced.grayText};
            std::string_view colours = word.substr(7);
            for (rgui::Colour* colour : inOrder) {
                unsigned value = 0;
                const auto [end, error] = std::from_chars(colours.data(), colours.data() + colours.size(), value, 16);
                if (error != std::errc() || end != colours.data() + 6) return false;
                *colour = 0xFF000000u | value;
                colours.remove_prefix(6);
                if (colour != inOrder[6]) {
                    if (!colours.starts_with('/')) return false;
                    colours.remove_prefix(1);
                }
            }
            if (!colours.empty()) return false;
            appearance.forcedColours = true;
        } else {
            return false;
        }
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
    rgui::Appearance appearance;
    constexpr std::string_view AppearanceOption = "--appearance=";
    if (argc > 1 && std::string_view(argv[1]).starts_with(AppearanceOption)) {
        if (!parseAppearance(std::string_view(argv[1]).substr(AppearanceOption.size()), appearance)) {
            std::fprintf(stderr, "headless_picture: cannot read the wish %s\n", argv[1]);
            return 2;
        }
        --argc;
        ++argv;
    }
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: headless_picture [--appearance=<wish>] game|gallery <script> <picture.rgba> "
                             "[<save file>]\n");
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
    display.setAppearance(appearance);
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
