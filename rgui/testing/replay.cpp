/*
 * Plays recorded or scripted input through a headless display and sums up the outcome as a
 * Comparison with a message. replayRecording() loads the frames, opens the screen if needed,
 * starts the program and calls its pass function until that returns false or the frames run out.
 * Then it asks the display for a divergence, and if there is one, saves the pictures the display
 * kept with the differing rectangle outlined.
 */
#include <rgui/testing.hpp>

#include <algorithm>
#include <sstream>
#include <string>

#include <rgui/display/image.hpp>
#include <rgui/display/png_file.hpp>

namespace rgui::testing {

// Finds the smallest rectangle holding all differing pixels, comparing the low 24 bits of each.
// Differences at (3, 5) and (7, 6) give x 3, y 5, 5 wide and 2 high. Pictures of unequal size give
// a rectangle covering both, equal ones an empty rectangle.
PixelRect differingRect(const Image& one, const Image& other) {
    if (one.width() != other.width() || one.height() != other.height())
        return PixelRect{0, 0, std::max(one.width(), other.width()), std::max(one.height(), other.height())};
    // The edges start crossed over, so the first difference sets all four; `right` stays at -1 if
    // there is none.
    int left = one.width(), top = one.height(), right = -1, bottom = -1;
    for (int y = 0; y < one.height(); ++y) {
        const Colour* a = one.row(y);
        const Colour* b = other.row(y);
        for (int x = 0; x < one.width(); ++x) {
            if ((a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF)) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = y;
        }
    }
    if (right < 0) return {};
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

namespace {

// The picture with a red outline one pixel outside `area` (on its edge where
// that is the picture's edge), written to `path`.
bool writeMarked(const Image& picture, const PixelRect& area, const std::filesystem::path& path) {
    Image marked = picture;
    if (area.width > 0 && area.height > 0) {
        // For an area at x 10 that is 5 wide, the box runs from 9 to 15 and leaves pixels 10 to 14
        // uncovered.
        const int x1 = std::max(area.x - 1, 0), y1 = std::max(area.y - 1, 0);
        const int x2 = std::min(area.x + area.width, picture.width() - 1);
        const int y2 = std::min(area.y + area.height, picture.height() - 1);
        drawBox(marked, x1, y1, x2, y2, 0xFFFF0000);
    }
    return writePng(marked, path.string());
}

std::string describe(const PixelRect& area) {
    std::ostringstream text;
    text << '(' << area.x << ", " << area.y << ") " << area.width << " x " << area.height;
    return text.str();
}

}  // namespace

// Returns a sentence for the failure message, or an empty string if no file was written. A stem of
// "bug" gives bug.diverged.png and bug.matched.png. With just one picture the area stays empty, so
// it is saved without an outline.
std::string writeDivergencePictures(const HeadlessBackend& display, const std::filesystem::path& stem) {
    const Image* diverged = display.divergedPicture();
    const Image* matched = display.lastMatchedPicture();
    if (!diverged && !matched) return {};
    PixelRect area;
    if (diverged && matched) area = differingRect(*diverged, *matched);
    std::string written;
    const auto write = [&](const Image* picture, const char* suffix, const char* what) {
        if (!picture) return;
        std::filesystem::path file = stem;
        file += suffix;
        if (!writeMarked(*picture, area, file)) return;
        written += written.empty() ? "Wrote " : " and ";
        written += what;
        written += " to " + file.string();
    };
    write(diverged, ".diverged.png", "the picture the program showed");
    write(matched, ".matched.png", "the latest picture that matched");
    if (written.empty()) return {};
    if (diverged && matched)
        written += area.width > 0 ? "; they differ in the rectangle " + describe(area) + ", outlined in red"
                                  : "; they are the same picture";
    return written;
}

Comparison replayRecording(HeadlessBackend& display, const std::filesystem::path& path,
                           const std::function<bool(const Recording&)>& start, const std::function<bool()>& pass) {
    std::string failure;
    const std::optional<Recording> recording = readRecording(path.string(), &failure);
    if (!recording) return {false, failure};
    return replayRecording(display, *recording, path, start, pass);
}

Comparison replayRecording(HeadlessBackend& display, const Recording& recording, const std::filesystem::path& path,
                           const std::function<bool(const Recording&)>& start, const std::function<bool()>& pass,
                           const ShownPicture& shown) {
    const auto failed = [&](const std::string& what) { return Comparison{false, path.string() + ": " + what}; };
    // A recording knows every picture and clock reading; a script only the input.
    const bool checked = !recording.frames.empty() && recording.frames.front().picture;
    // The frames are loaded before the program starts, so they are there from its first poll on.
    // An empty recording is treated as a script.
    if (checked) {
        display.replay(recording);
    } else {
        for (const RecordedFrame& frame : recording.frames) display.queue(frame.input);
    }
    std::string failure;
    if (!screenIsOpen() && !openScreen(&failure)) return failed(failure);
    if (!start(recording)) return failed("the program did not start");
    int presents = display.presentCount();
    for (bool running = true; running && display.framesLeft() > 0;) {
        running = pass();
        // Comparing the count hands `shown` a picture only after a pass that presented one;
        // several presents in one pass give a single call.
        if (!shown || display.presentCount() == presents || !display.shownPicture()) continue;
        presents = display.presentCount();
        shown(*display.shownPicture(), display.shownAtSeconds());
    }
    // A script's readable frames are played first, and its damaged line is reported afterwards.
    if (!checked && recording.damagedLine != 0)
        return failed("line " + std::to_string(recording.damagedLine) + ": cannot be read: " + recording.damage);
    if (const std::optional<std::string>& divergence = display.finishReplay()) {
        // "bug.rec" becomes the stem "bug", so the pictures land beside the recording.
        std::filesystem::path stem = path;
        stem.replace_extension();
        const std::string pictures = writeDivergencePictures(display, stem);
        return failed(*divergence + (pictures.empty() ? "" : ". " + pictures));
    }
    return {true, {}};
}

}  // namespace rgui::testing
