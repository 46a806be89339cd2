// The SDL window's picture: the framebuffer enlarged into the window's own
// pixels, centred with black bands around it, and the way back from a window
// position to a picture pixel. The window's events are in sdl_events.cpp;
// the window itself and its waiting in sdl_backend.cpp.

#include <rgui/display/backends/sdl/sdl_backend.hpp>

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace rgui {

// Passes the whole picture as a single changed part, so both ways of showing share one set of
// checks. The span points at a local rectangle, which must stay alive until presentChanged
// returns.
void SdlBackend::present(const Image& picture) {
    const PixelRect whole{0, 0, picture.width(), picture.height()};
    presentChanged(picture, std::span<const PixelRect>(&whole, 1));
}

// Redraws just the changed parts and posts only their window rectangles. A picture whose size is
// not width_ by height_ is ignored, since the placement is computed from those two.
void SdlBackend::presentChanged(const Image& picture, std::span<const PixelRect> changed) {
    if (window_ == nullptr) return;
    if (picture.width() != width_ || picture.height() != height_) return;
    // Keeps the address, not the pixels: redrawAll and enlarge read through it later, so the image
    // must live as long as redraws can happen.
    picture_ = &picture;
    if (!windowShown_) {
        SDL_ShowWindow(window_);
        windowShown_ = true;
        // The first showing has to draw everything: the bands are not painted yet, and the changed
        // parts may cover only some of the picture.
        needsRedraw_ = true;
    }
    // A full redraw reads the same picture_, so it includes the changed parts.
    if (needsRedraw_) return redrawAll();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const PicturePlacement where = placement();
    std::vector<SDL_Rect> updated;
    updated.reserve(changed.size());
    for (const PixelRect& part : changed) {
        // A part cropped away entirely comes back with zero size and is not posted.
        const PixelRect covered = enlarge(*surface, where, part);
        if (covered.width > 0 && covered.height > 0)
            updated.push_back({covered.x, covered.y, covered.width, covered.height});
    }
    if (!updated.empty()) SDL_UpdateWindowSurfaceRects(window_, updated.data(), static_cast<int>(updated.size()));
    eventsUnsure_ = true;
}

void SdlBackend::redrawAll() {
    needsRedraw_ = false;
    needsRepost_ = false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || picture_ == nullptr) return;
    // The letterbox: the bands around the picture, which may be empty.
    const PicturePlacement where = placement();
    // A 320x200 picture in a 1000x700 window has scale 3 and corner (20, 50), so its right edge is
    // 980 and its bottom edge 650.
    const int pictureRight = where.x + width_ * where.scale;
    const int pictureBottom = where.y + height_ * where.scale;
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    // The upper and lower bands take the full width and the side bands only the picture's height,
    // so none overlap. In the example above they are 1000x50 twice and 20x600 twice.
    const SDL_Rect bands[] = {{0, 0, surface->w, where.y},
                              {0, pictureBottom, surface->w, surface->h - pictureBottom},
                              {0, where.y, where.x, pictureBottom - where.y},
                              {pictureRight, where.y, surface->w - pictureRight, pictureBottom - where.y}};
    // A cropped picture has a negative corner and so negative band sizes: 320 pixels in a 300
    // pixel window start at -10, and both side bands are -10 wide. Those are skipped.
    for (const SDL_Rect& band : bands)
        if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, black);
    enlarge(*surface, where, {0, 0, width_, height_});
    SDL_UpdateWindowSurface(window_);
    eventsUnsure_ = true;
}

// Writes one part of the picture into the surface and returns the window rectangle it filled,
// which the caller must post. The part must lie within the picture: the clipping below is against
// the window only.
PixelRect SdlBackend::enlarge(SDL_Surface& surface, const PicturePlacement& where, const PixelRect& part) {
    const int scale = where.scale;
    // The window pixels the part covers, cut to the window (a window smaller
    // than the picture crops it). 64-bit: the placement may be far off.
    const long long partLeft = static_cast<long long>(where.x) + static_cast<long long>(part.x) * scale;
    const long long partTop = static_cast<long long>(where.y) + static_cast<long long>(part.y) * scale;
    const long long left = std::max<long long>(partLeft, 0);
    const long long top = std::max<long long>(partTop, 0);
    const long long right = std::min<long long>(partLeft + static_cast<long long>(part.width) * scale, surface.w);
    const long long bottom = std::min<long long>(partTop + static_cast<long long>(part.height) * scale, surface.h);
    if (left >= right || top >= bottom || picture_ == nullptr) return {};
    const int columns = static_cast<int>(right - left);
    // Maps the clipped window columns back to picture columns. The right edge is exclusive, hence
    // the minus 1 in the next line.
    const int firstPictureX = static_cast<int>((left - where.x) / scale);
    const int lastPictureX = static_cast<int>((right - 1 - where.x) / scale);
    // With scale 3, where.x at -4 and left at 0, the first picture column is 1 and one of its
    // three copies is already cut off.
    const int skipped = static_cast<int>(left - where.x) - firstPictureX * scale;  // of the first pixel's copies

    const Uint32 format = surface.format->format;
    // The picture's own layout, 0xAARRGGBB; the alpha byte takes no part,
    // so every pixel is made opaque.
    const bool direct = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    // Room for every copy of every column touched, even those cut off at the edges; skipped and
    // columns select the visible stretch.
    scaledRow_.resize(static_cast<std::size_t>(lastPictureX - firstPictureX + 1) * static_cast<std::size_t>(scale));
    // SDL allows access to the pixels of such a surface only while it is locked, so the pointer is
    // read after this.
    if (SDL_MUSTLOCK(&surface)) SDL_LockSurface(&surface);
    auto* pixels = static_cast<std::uint8_t*>(surface.pixels);
    long long y = top;
    while (y < bottom) {
        const int pictureY = static_cast<int>((y - where.y) / scale);
        // The window rows this picture row still fills, cut at the bottom. At scale 3 it is
        // normally 3, or 2 if the window ends one row early. It is at least 1, so the loop
        // advances.
        const long long rowsOfIt =
            std::min<long long>(where.y + static_cast<long long>(pictureY + 1) * scale, bottom) - y;
        const Colour* from = picture_->row(pictureY);
        std::uint32_t* out = scaledRow_.data();
        for (int x = firstPictureX; x <= lastPictureX; ++x) {
            const std::uint32_t pixel = from[x] | 0xFF000000u;
            for (int copy = 0; copy < scale; ++copy)
                *out++ = pixel;
        }
        const std::uint32_t* shownRow = scaledRow_.data() + skipped;
        for (long long copy = 0; copy < rowsOfIt; ++copy, ++y) {
            // Rows are pitch bytes apart, which can be more than the width times the bytes of a
            // pixel.
            std::uint8_t* target = pixels + y * surface.pitch + left * surface.format->BytesPerPixel;
            if (direct)
                std::memcpy(target, shownRow, static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
            else
                SDL_ConvertPixels(columns, 1, SDL_PIXELFORMAT_ARGB8888, shownRow, columns * 4, format, target,
                                  surface.pitch);
        }
    }
    if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
    return {static_cast<int>(left), static_cast<int>(top), columns, static_cast<int>(bottom - top)};
}

// Measured anew at each call, in pixels rather than window coordinates, so a resize takes effect
// at once.
PicturePlacement SdlBackend::placement() {
    int outputWidth = 0;
    int outputHeight = 0;
    if (window_ == nullptr) return {};
    SDL_GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
    return placePicture(outputWidth, outputHeight, width_, height_);
}

// Without a window placement() would still give its default scale of 1, so 0 is returned here to
// tell the cases apart.
int SdlBackend::pictureScale() {
    if (window_ == nullptr) return 0;
    return placement().scale;
}

// Goes from window coordinates to drawable pixels and then to the picture. No window, a window
// without size or a point on the bands gives (-1, -1).
PicturePoint SdlBackend::picturePointAtWindow(int windowX, int windowY) {
    int windowWidth = 0;
    int windowHeight = 0;
    int outputWidth = 0;
    int outputHeight = 0;
    if (window_ == nullptr) return {};
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetWindowSizeInPixels(window_, &outputWidth, &outputHeight);
    // Both sizes are divisors below.
    if (windowWidth <= 0 || windowHeight <= 0) return {};
    // On high-density screens the drawable area has more pixels than the
    // window has coordinates.
    const auto toOutput = [](int position, int outputSize, int windowSize) {
        const long long scaled = static_cast<long long>(position) * outputSize;
        const long long quotient = scaled / windowSize;
        // Rounds down, also for negative positions: -1 in a window of 1000 with 1500 pixels is
        // -1.5, which becomes -2 and not -1.
        return static_cast<int>(scaled < 0 && scaled % windowSize != 0 ? quotient - 1 : quotient);
    };
    // Uses the same placement arithmetic as the drawing, so a point finds the pixel that is shown
    // there.
    return picturePointAt(placePicture(outputWidth, outputHeight, width_, height_), width_, height_,
                          toOutput(windowX, outputWidth, windowWidth), toOutput(windowY, outputHeight, windowHeight));
}

}  // namespace rgui
