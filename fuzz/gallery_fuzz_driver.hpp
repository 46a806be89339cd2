#pragma once

// Runs the gallery with frames decoded from arbitrary bytes and checks after
// every pass that its widgets are still sound: every value within its range
// and equal to what the gallery shows, list selections within their lists,
// the focus and the root's other reports on live widgets of the page's root,
// also across page switches; and that the gallery's message box, while up,
// keeps the input from the page and, once answered, puts the page back. The same driver serves the libFuzzer target and
// a fixed-seed run in the test suite.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "demo/gallery_screen.hpp"
#include "fuzz/frame_decoder.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/image.hpp>
#include <rgui/gui/widgets/message_box.hpp>

namespace gallery::fuzzing {

// How far a run got, so a test can tell that the input reached every page
// and moved every kind of widget.
struct GalleryFuzzCounts {
    long long passes = 0;
    long long programStarts = 0;
    long long pageSwitches = 0;
    long long disabledToggles = 0;                    // the "Gesperrte zeigen" item chosen
    long long valueChanges = 0;                       // the number, a slider or a scroll bar moved
    long long listChanges = 0;                        // a new selection, or the view scrolled
    long long textEdits = 0;                          // the text field's text changed
    long long messagesAnswered = 0;                   // a message box ended with a button
    std::array<long long, PageCount + 1> passesOn{};  // indexed by page
};

class GalleryFuzzDriver {
public:
    // Runs on `display`, which must be the open screen's backend.
    explicit GalleryFuzzDriver(rgui::HeadlessBackend& display);
    ~GalleryFuzzDriver();
    GalleryFuzzDriver(const GalleryFuzzDriver&) = delete;
    GalleryFuzzDriver& operator=(const GalleryFuzzDriver&) = delete;

    // Starts the gallery and runs every frame the bytes give, starting it
    // anew whenever it ends. Returns the first broken rule as a sentence
    // naming the frame, or an empty string.
    std::string run(std::span<const std::uint8_t> bytes);

    const GalleryFuzzCounts& counts() const { return counts_; }

private:
    bool startProgram();
    std::vector<rgui::fuzzing::Point> hotspots() const;
    // The driver's own actions: a restart, a menu choice made with the
    // mouse, or a long text typed. Returns the first broken rule.
    std::string act(int action, rgui::InputFrame& frame);
    // One pass of main()'s loop on `frame`, with the checks after it.
    std::string pass(rgui::InputFrame frame);
    // One frame of the open message box on `frame`; once it ends, closes it
    // and checks that the page is back as it was.
    std::string messagePass(rgui::InputFrame frame);
    std::string check() const;

    rgui::HeadlessBackend& display_;
    std::unique_ptr<Gallery> gallery_;
    bool running_ = false;
    // The gallery's message box while it is up, and the screen under it.
    std::unique_ptr<rgui::MessageBoxState> message_;
    std::unique_ptr<rgui::Image> underMessage_;
    GalleryFuzzCounts counts_;
};

}  // namespace gallery::fuzzing
