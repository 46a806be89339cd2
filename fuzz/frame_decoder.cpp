#include "fuzz/frame_decoder.hpp"

#include <array>
#include <climits>
#include <string>
#include <utility>

namespace rgui::fuzzing {
namespace {

// The control byte of a step, bit by bit:
//   bits 0-1  pointer: 0 stays, 1 a hotspot, 2 anywhere on the screen, 3 an extreme place
//   bit 2     new button bits follow (all eight bits of a byte, known or not)
//   bits 3-5  key: 0-2 none, 3 a digit or Enter, 4 Enter, 5 any byte, 6 an extended key,
//             7 a driver action
//   bits 6-7  clock: 3 jumps, else it runs on
constexpr int PointerBits = 0x03;
constexpr int ButtonsFollow = 0x04;
constexpr int KeyShift = 3;
constexpr int KeyMask = 0x07;
constexpr int ClockShift = 6;

enum PointerMove { PointerStays, PointerToHotspot, PointerAnywhere, PointerExtreme };
enum KeyKind { DigitOrEnter = 3, EnterKey = 4, AnyByte = 5, ExtendedKey = 6, DriverAction = 7 };

constexpr std::array<int, 16> ExtremeCoordinates = {
    -1,    0,      1,       ScreenWidth - 1, ScreenWidth, ScreenHeight - 1, ScreenHeight, -2,
    -1000, 100000, INT_MIN, INT_MIN + 1,     INT_MAX,     INT_MAX - 1,      -ScreenWidth, 2 * ScreenWidth,
};

// Clock jumps: small steps, long waits, backwards, and absolute readings.
constexpr std::array<double, 8> ClockJumps = {0.001, 0.05, 0.3, 1.0, 3600.0, -0.5, -3600.0, 1e9};

}  // namespace

FrameDecoder::FrameDecoder(std::span<const std::uint8_t> bytes, std::vector<Point> hotspots)
    : bytes_(bytes), hotspots_(std::move(hotspots)) {}

void FrameDecoder::setHotspots(std::vector<Point> hotspots) { hotspots_ = std::move(hotspots); }

std::uint8_t FrameDecoder::take() { return at_ < bytes_.size() ? bytes_[at_++] : 0; }

int FrameDecoder::extremeCoordinate(std::uint8_t choice) const {
    return ExtremeCoordinates[choice % ExtremeCoordinates.size()];
}

FuzzStep FrameDecoder::next() {
    FuzzStep step;
    ++frames_;
    if (done()) {
        step.frame = {x_, y_, buttons_, {}, {}};
        return step;
    }
    const std::uint8_t control = take();

    switch (control & PointerBits) {
        case PointerToHotspot: {
            const std::uint8_t index = take();
            if (hotspots_.empty()) {
                x_ = ScreenWidth / 2;
                y_ = ScreenHeight / 2;
            } else {
                const Point& p = hotspots_[index % hotspots_.size()];
                x_ = p.x;
                y_ = p.y;
            }
            break;
        }
        case PointerAnywhere: {
            const std::uint8_t a = take();
            const std::uint8_t b = take();
            x_ = a * 2 + (b & 1);       // 0 ... 511
            y_ = (b >> 1) * 3 + a % 3;  // 0 ... 383
            break;
        }
        case PointerExtreme: {
            const std::uint8_t a = take();
            x_ = a & 0x80 ? extremeCoordinate(a) : a * 2;
            y_ = a & 0x40 ? extremeCoordinate(take()) : take() * 3 / 2;
            break;
        }
        default: break;
    }

    if (control & ButtonsFollow) buttons_ = take();

    switch ((control >> KeyShift) & KeyMask) {
        case DigitOrEnter: {
            const std::uint8_t k = take();
            step.frame.keys.push_back(k < 230 ? std::string(1, static_cast<char>('0' + k % 10))
                                              : std::string(1, KeyEnter));
            break;
        }
        case EnterKey: step.frame.keys.emplace_back(1, KeyEnter); break;
        case AnyByte: step.frame.keys.emplace_back(1, static_cast<char>(take())); break;
        case ExtendedKey: step.frame.keys.push_back(std::string{ExtendedKeyPrefix, static_cast<char>(take())}); break;
        case DriverAction: step.action = take() + 1; break;
        default: break;
    }

    if ((control >> ClockShift) == 3) {
        const std::uint8_t jump = take();
        if (jump < 0xF0)
            clock_ += ClockJumps[jump % ClockJumps.size()];
        else
            clock_ = (jump & 1 ? -1.0 : 1.0) * static_cast<double>(jump & 0x0E) * 1e6;
        step.frame.clockSeconds = clock_;
    }
    // Each run starts its clock at 0, whatever an earlier run left.
    if (frames_ == 1 && !step.frame.clockSeconds) step.frame.clockSeconds = clock_;

    step.frame.mouseX = x_;
    step.frame.mouseY = y_;
    step.frame.buttons = buttons_;
    return step;
}

}  // namespace rgui::fuzzing
