#pragma once

// Turns arbitrary bytes into input frames for the headless display, the way
// a fuzzer drives a program built on the toolkit: the pointer jumps between
// places that matter (given by the program's driver), anywhere on the screen
// and far outside it; every combination of button bits is pressed; any key
// byte and any extended key is typed; the clock jumps forwards and back.
// Every byte sequence decodes, and the same bytes always give the same
// frames, so a failing input replays exactly.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <rgui/display/backends/headless_backend.hpp>

namespace rgui::fuzzing {

struct Point {
    int x = 0;
    int y = 0;
};

struct FuzzStep {
    InputFrame frame;
    // Nonzero: the driver performs its own action number `action` before
    // this frame (for example restarting the program, or typing a text
    // only the driver knows). Drivers map any value onto their actions.
    int action = 0;
};

class FrameDecoder {
public:
    // `hotspots` are the places worth pointing at; an empty list points at
    // the screen's centre instead.
    FrameDecoder(std::span<const std::uint8_t> bytes, std::vector<Point> hotspots);

    bool done() const { return at_ >= bytes_.size(); }
    std::size_t framesDecoded() const { return frames_; }
    // The next step; after the end of the bytes, frames in which nothing changes.
    FuzzStep next();
    // Replaces the hotspots, for programs whose screens change their layout.
    void setHotspots(std::vector<Point> hotspots);

private:
    std::uint8_t take();
    int extremeCoordinate(std::uint8_t choice) const;

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    std::vector<Point> hotspots_;
    int x_ = -1;
    int y_ = -1;
    int buttons_ = 0;
    double clock_ = 0.0;
    std::size_t frames_ = 0;
};

}  // namespace rgui::fuzzing
