/*
 * Shows a framebuffer through a backend, sending only what differs from the picture last shown.
 * Drawing reports its areas to changed(), which marks a span in each row; present() compares those
 * spans with shown_, brings that copy up to date and hands it over with the rectangles that
 * changed. It runs from unlock() and frameBoundary(), and does nothing while a lock is held.
 * attach() must come before any drawing is reported, since it sizes the per-row tables.
 */
#include <rgui/display/internal/presenter.hpp>

#include <algorithm>
#include <cstring>

namespace rgui::presenting {
namespace {

// More separate rectangles than this are uploaded as their bounding box: each
// one costs the window system a request of its own.
constexpr std::size_t MaxChangedRects = 16;
// Changed rows closer than this are uploaded as one rectangle.
constexpr int RowGapToMerge = 8;

PixelRect rectOf(const Area& area) {
    // Area's edges are inclusive: left 3 and right 3 is a width of 1.
    return {area.left, area.top, area.right - area.left + 1, area.bottom - area.top + 1};
}

}  // namespace

void DirtyRows::reset(int height) {
    spans_.assign(static_cast<std::size_t>(std::max(height, 0)), Span{});
    // Empty is top_ past the last row and bottom_ before the first, so add()'s min and max take
    // the first area as it is.
    top_ = static_cast<int>(spans_.size());
    bottom_ = -1;
}

// The area must already be clipped, as rows are not checked. A row keeps one span: 0 to 3 and then
// 90 to 99 become 0 to 99.
void DirtyRows::add(const Area& area) {
    for (int y = area.top; y <= area.bottom; ++y) {
        Span& span = spans_[static_cast<std::size_t>(y)];
        span.left = std::min(span.left, area.left);
        span.right = std::max(span.right, area.right);
    }
    top_ = std::min(top_, area.top);
    bottom_ = std::max(bottom_, area.bottom);
}

void DirtyRows::clear() {
    for (int y = top_; y <= bottom_; ++y)
        spans_[static_cast<std::size_t>(y)] = Span{};
    top_ = static_cast<int>(spans_.size());
    bottom_ = -1;
}

void Presenter::attach(const Image& framebuffer, DisplayBackend& backend, Colour colour) {
    framebuffer_ = &framebuffer;
    backend_ = &backend;
    shown_ = Image(framebuffer.width(), framebuffer.height(), colour);
    dirty_.reset(framebuffer.height());
    // A row's entry is the one colour that fills it, or nothing when that is not known. The
    // framebuffer must therefore hold `colour` throughout when attached.
    drawnRowColour_.assign(static_cast<std::size_t>(framebuffer.height()), colour);
    shownRowColour_.assign(static_cast<std::size_t>(framebuffer.height()), colour);
    lockDepth_ = 0;
    nothingShown_ = true;
    drawnOutsideLock_ = false;
    shownThisFrame_ = false;
}

void Presenter::detach() {
    framebuffer_ = nullptr;
    backend_ = nullptr;
    shown_ = Image(0, 0);
    dirty_.reset(0);
    drawnRowColour_ = {};
    shownRowColour_ = {};
    changedRects_ = {};
    lockDepth_ = 0;
    nothingShown_ = true;
    drawnOutsideLock_ = false;
    shownThisFrame_ = false;
}

void Presenter::changed(const std::optional<Area>& area) {
    if (!area) return;
    dirty_.add(*area);
    for (int y = area->top; y <= area->bottom; ++y)
        drawnRowColour_[static_cast<std::size_t>(y)].reset();
    if (lockDepth_ == 0) drawnOutsideLock_ = true;
}

bool Presenter::rowHolds(int y, Colour colour) const { return drawnRowColour_[static_cast<std::size_t>(y)] == colour; }

// Call this after changed() for the same row, which forgets the colour, and only when the full
// width holds it: copyChangedPart() may skip the row on this note alone.
void Presenter::rowFilled(int y, Colour colour) { drawnRowColour_[static_cast<std::size_t>(y)] = colour; }

void Presenter::unlock() {
    if (lockDepth_ == 0) return;
    --lockDepth_;
    // A widget redrawn on its own shows at once; anything more in the same
    // frame, or a screen rebuilt outside a lock, waits for the frame's end.
    if (lockDepth_ == 0 && !shownThisFrame_ && !drawnOutsideLock_) present();
}

void Presenter::frameBoundary() {
    // Cleared before present(), which sets it again if it sends something; unlock() then shows
    // nothing by itself until the next boundary.
    shownThisFrame_ = false;
    present();
}

// Compares the drawn-on rows with the shown picture, copies what changed and
// hands the backend the rectangles around it.
void Presenter::present() {
    if (backend_ == nullptr || lockDepth_ != 0) return;
    drawnOutsideLock_ = false;
    if (dirty_.empty() && !nothingShown_) return;
    changedRects_.clear();
    if (nothingShown_) {
        showWholePicture();
    } else {
        copyChangedRows();
        limitRectangles();
    }
    dirty_.clear();
    nothingShown_ = false;
    // Redrawing the same pixels ends here, without a backend call and without using up the frame's
    // immediate show.
    if (changedRects_.empty()) return;
    shownThisFrame_ = true;
    ++presents_;
    backend_->presentChanged(shown_, changedRects_);
}

void Presenter::showWholePicture() {
    shown_ = *framebuffer_;
    shownRowColour_ = drawnRowColour_;
    changedRects_.push_back({0, 0, shown_.width(), shown_.height()});
}

void Presenter::copyChangedRows() {
    std::optional<Area> band;
    for (int y = dirty_.top(); y <= dirty_.bottom(); ++y) {
        const std::optional<Area> part = copyChangedPart(y);
        if (!part) continue;
        // With the band's bottom at row 10, a change in row 18 joins it and one in row 19 starts
        // another. Unchanged rows between are sent too, which is harmless as shown_ holds their
        // current pixels.
        if (band && y - band->bottom <= RowGapToMerge) {
            band = Area{std::min(band->left, part->left), band->top, std::max(band->right, part->right), y};
        } else {
            if (band) changedRects_.push_back(rectOf(*band));
            band = part;
        }
    }
    if (band) changedRects_.push_back(rectOf(*band));
}

std::optional<Area> Presenter::copyChangedPart(int y) {
    int left = dirty_.left(y);
    int right = dirty_.right(y);
    if (left > right) return std::nullopt;
    std::optional<Colour>& shownColour = shownRowColour_[static_cast<std::size_t>(y)];
    const std::optional<Colour>& drawnColour = drawnRowColour_[static_cast<std::size_t>(y)];
    if (drawnColour && drawnColour == shownColour) return std::nullopt;
    // From here on the shown row equals the drawn one.
    shownColour = drawnColour;
    const Colour* drawn = framebuffer_->row(y);
    Colour* shown = shown_.row(y);
    const auto bytes = static_cast<std::size_t>(right - left + 1) * sizeof(Colour);
    if (std::memcmp(drawn + left, shown + left, bytes) == 0) return std::nullopt;
    // memcmp found a difference, so both scans stop inside the span without a bounds test. If only
    // pixels 40 and 60 of 0 to 99 differ, 40 to 60 is copied.
    while (drawn[left] == shown[left])
        ++left;
    while (drawn[right] == shown[right])
        --right;
    std::memcpy(shown + left, drawn + left, static_cast<std::size_t>(right - left + 1) * sizeof(Colour));
    return Area{left, y, right, y};
}

void Presenter::limitRectangles() {
    std::vector<PixelRect>& rects = changedRects_;
    if (rects.size() <= MaxChangedRects) return;
    PixelRect all = rects.front();
    int right = all.x + all.width;
    for (const PixelRect& rect : rects) {
        all.x = std::min(all.x, rect.x);
        right = std::max(right, rect.x + rect.width);
    }
    all.width = right - all.x;
    // Rectangles were added from top to bottom, so the first gives the top edge and the last the
    // bottom; only the sides needed the loop.
    all.height = rects.back().y + rects.back().height - all.y;
    rects.assign(1, all);
}

}  // namespace rgui::presenting
