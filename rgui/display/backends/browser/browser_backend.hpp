#pragma once

// The page of a web browser as the window: the framebuffer is shown on the
// page's canvas, enlarged by the largest whole factor that fits the page and
// centred (shrunk to fit, smoothly, on a page smaller than the picture), and
// the page's pointer (mouse, touch or pen), wheel, keyboard, pasted text and
// clock are the service's input. Built only for the browser (with emscripten); its page side lives
// in browser_backend.js. The program's blocking main loop keeps running as it
// is: a pause hands control back to the browser until the time is up or
// input arrives.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/appearance.hpp>
#include <rgui/display/backends/window_input.hpp>
#include <rgui/display/display.hpp>

namespace rgui {

class BrowserBackend final : public WindowBackend {
public:
    BrowserBackend();
    ~BrowserBackend() override;

    // The page's title (document.title).
    void setTitle(const std::string& utf8Title) override;
    bool open(int width, int height, std::string& failure) override;
    void present(const Image& framebuffer) override;
    double timerSeconds() override;
    // Screen readers read the page: the description is mirrored there as
    // elements with ARIA roles over the canvas, announcements go to a live
    // region, and a reader's click or focus on an element comes back as the
    // program's input.
    void accessTreeChanged(const AccessTree& tree) override;
    void accessAnnounce(const std::string& utf8Text) override;
    // The page's copy and cut events put it on the clipboard; other copies
    // go through the browser's clipboard service, where it allows them.
    void setClipboardText(const std::string& utf8Text) override;
    void wake() override;
    // What the page's media queries tell of the user's wish: dark
    // (prefers-color-scheme), more contrast (prefers-contrast) and forced
    // colours with the system colours they put on the page. Read as the
    // page opens and whenever a query's answer changes; each change ends
    // the program's wait like input does.
    Appearance appearance() override { return appearance_; }

private:
    // The page's side of the polls and pauses (WindowBackend). Every pause
    // hands the page its turn in one wait.
    void readEvents() override;
    bool isOpen() const override { return opened_; }
    PicturePoint pictureAt(int x, int y) override { return picturePointAt(placement_, x, y); }
    void wait(const WindowInput::Pause& pause) override;
    void pumpEvents();
    void placeCanvas();
    void readAppearance();
    // Has the page fetch the glyph files the font asked for (after each
    // picture shown: what is drawn is what asks).
    void fetchWantedGlyphs();
    // A block's glyph file that the page fetched, `length` bytes long.
    void takeGlyphs(int block, int length);
    // A program that polls without ever sleeping still lets the page live.
    void yieldWhenBusy();

    bool opened_ = false;
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> rgba_;
    PictureFit placement_;
    Appearance appearance_;

    double clockStartMs_ = 0.0;
    double lastYieldMs_ = 0.0;
    // Something the program's next frame reads arrived outside the polls
    // (a reader's action, glyphs to draw): the next wait for input does not
    // wait.
    bool woken_ = false;
    // A reader's action the program's queue had no room for: it goes first
    // when there is, and the page's events after it wait in the page.
    std::optional<AccessAction> heldAction_;
};

}  // namespace rgui
