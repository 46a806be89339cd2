#pragma once

// Presenting the framebuffer: which rows drawing touched since the backend
// last showed the picture, and handing the backend only what differs.
// display.cpp draws and tells the presenter what it touched, in the areas
// that drawing.hpp reports; nothing else uses this header. Hidden from the
// shared library's interface.

#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include <rgui/display/display.hpp>
#include <rgui/display/image.hpp>
#include <rgui/display/internal/drawing.hpp>

namespace rgui::presenting {

using drawing::Area;

// The part of the screen drawn on since it was last shown, row by row: one
// span per row, so that the comparison with the shown picture and the upload
// both stay within what drawing touched.
class [[gnu::visibility("hidden")]] DirtyRows {
public:
    void reset(int height);
    void add(const Area& area);
    bool empty() const { return top_ > bottom_; }
    int top() const { return top_; }
    int bottom() const { return bottom_; }
    // Inclusive; left > right when the row is clean.
    int left(int y) const { return spans_[static_cast<std::size_t>(y)].left; }
    int right(int y) const { return spans_[static_cast<std::size_t>(y)].right; }
    void clear();

private:
    struct Span {
        int left = std::numeric_limits<int>::max();
        int right = -1;
    };
    std::vector<Span> spans_;
    int top_ = 0;
    int bottom_ = -1;
};

// Shows the framebuffer through the backend when the frame allows it: at
// once for a widget redrawn on its own inside a lock, at the next poll or
// pause for anything more.
class [[gnu::visibility("hidden")]] Presenter {
public:
    // Starts over with a framebuffer in one colour of which nothing is shown
    // yet. Both stay owned by the caller and must outlive the presenter's use.
    void attach(const Image& framebuffer, DisplayBackend& backend, Colour colour);
    void detach();

    // Drawing changed this part of the framebuffer (nothing when empty).
    void changed(const std::optional<Area>& area);
    // Rows known to hold one colour from end to end, in the framebuffer and
    // in the shown picture. A clear leaves a row that already holds its
    // colour alone, and a row both know to hold the same colour needs no
    // comparison: a screen rebuilt every frame costs little where it is bare.
    bool rowHolds(int y, Colour colour) const;
    // Row y was just filled with `colour` from end to end (after changed()).
    void rowFilled(int y, Colour colour);

    void lock() { ++lockDepth_; }
    void unlock();
    // A poll or a pause: whatever is waiting to be shown appears now.
    void frameBoundary();
    // How often the backend was handed a change since attach().
    int presents() const { return presents_; }

private:
    void present();
    void showWholePicture();
    // Copies the rows that differ from the shown picture into it and
    // gathers them into rectangles of nearby rows.
    void copyChangedRows();
    // The changed part of row y, copied into the shown picture; none when
    // the row already shows what was drawn.
    std::optional<Area> copyChangedPart(int y);
    // Too many rectangles become their bounding box.
    void limitRectangles();

    const Image* framebuffer_ = nullptr;
    DisplayBackend* backend_ = nullptr;
    // What the backend shows now. Redrawn pixels are compared with it, so a
    // redraw that changes nothing (a screen rebuilt every frame) is not
    // uploaded again.
    Image shown_{0, 0};
    DirtyRows dirty_;
    std::vector<std::optional<Colour>> drawnRowColour_;
    std::vector<std::optional<Colour>> shownRowColour_;
    std::vector<PixelRect> changedRects_;
    int lockDepth_ = 0;
    // The backend has not shown anything yet: the first present names the
    // whole picture.
    bool nothingShown_ = true;
    // Something was drawn outside any lock since the last present: the screen
    // may be half rebuilt, so it waits for the next poll or pause.
    bool drawnOutsideLock_ = false;
    // Something was shown since the last poll or pause.
    bool shownThisFrame_ = false;
    int presents_ = 0;
};

}  // namespace rgui::presenting
