/*
 * Turns scripted mouse and keyboard actions into input frames queued on a headless display, then
 * drives a GUI root through them. An action updates the remembered pointer and buttons or passes
 * keys on, and ends in frame() or pasteKeys(), which queue one InputFrame per poll. Nothing
 * reaches a widget until run() calls guiUpdate(), so a script is queued first and played
 * afterwards. The clock moves one step per frame when the pace has a clock step, and run() works
 * back to those readings for its reports.
 */
#include <rgui/testing.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <rgui/display/backends/window_input.hpp>
#include <rgui/display/text_encoding.hpp>
#include <rgui/gui/widgets/menu_bar.hpp>

namespace rgui::testing {

namespace {

// A caption (UTF-8, as the menus keep it) in double quotes for a message,
// cut after a few dozen characters as a recording's messages cut a word.
std::string quotedCaption(std::string_view caption) {
    // The limit counts characters, not bytes: the inner loop takes in the continuation bytes
    // (10xxxxxx) behind each lead byte, so a cut does not split a character of valid UTF-8.
    constexpr std::size_t Longest = 40;
    std::size_t end = 0;
    for (std::size_t count = 0; end < caption.size() && count < Longest; ++count) {
        ++end;
        while (end < caption.size() && (static_cast<unsigned char>(caption[end]) & 0xC0u) == 0x80u) ++end;
    }
    std::string text(1, '"');
    text += validUtf8(caption.substr(0, end));
    text += end < caption.size() ? "...\"" : "\"";
    return text;
}

// Builds text such as: menus "Datei" ("Neu", "Gitter"). Menus with a title height of 0, separators
// and items of kind 0 are left out because chooseMenuItem() passes over them too.
std::string menuCaptions(const GuiRoot& root) {
    std::string names;
    for (const Menu* menu = root.firstMenu; menu; menu = menu->next) {
        if (menu->titleHeight == 0) continue;
        names += names.empty() ? "" : ", ";
        names += quotedCaption(menu->caption);
        names += " (";
        bool first = true;
        for (const MenuItem* item = menu->firstItem; item; item = item->next) {
            if (item->kind == 0 || item->kind == ItemSeparator) continue;
            names += first ? "" : ", ";
            names += quotedCaption(item->caption);
            first = false;
        }
        names += ")";
    }
    return names.empty() ? std::string("no menus") : names.insert(0, "menus ");
}

}  // namespace

Player::Player(HeadlessBackend& display, Pace pace)
    : display_(display), pace_(pace), clock_(pace.clockStart) {
    // A frame is at least one poll, the one that carries its keys; a negative number of held
    // frames counts as none.
    if (pace_.pollsPerFrame < 1) pace_.pollsPerFrame = 1;
    if (pace_.heldFramesPerClick < 0) pace_.heldFramesPerClick = 0;
}

Player& Player::moveTo(int x, int y) {
    x_ = x;
    y_ = y;
    frame();
    return *this;
}

Player& Player::moveTo(const Widget& widget) { return moveTo(centreX(widget), centreY(widget)); }

Player& Player::pressButton() {
    buttons_ |= MouseLeftBit;
    frame();
    return *this;
}

Player& Player::releaseButton() {
    buttons_ &= ~MouseLeftBit;
    frame();
    return *this;
}

// Takes three frames plus the held ones: with heldFramesPerClick at 2, one to move, one to press,
// two held and one to release.
Player& Player::click(int x, int y) {
    moveTo(x, y);
    pressButton();
    idle(pace_.heldFramesPerClick);
    return releaseButton();
}

Player& Player::click(const Widget& widget) { return click(centreX(widget), centreY(widget)); }

// Sends one byte per frame, unconverted. The u8string_view overload goes through keysFromText()
// instead.
Player& Player::type(std::string_view text) {
    for (char character : text)
        frame({std::string(1, character)});
    return *this;
}

Player& Player::type(std::initializer_list<std::string_view> pieces) {
    for (std::string_view piece : pieces) {
        int modifiers = 0;
        std::string_view base;
        // Pieces that stand for a single key must arrive whole in one frame; typed byte by byte
        // they would be read as separate characters.
        if ((piece.size() == 2 && piece[0] == ExtendedKeyPrefix) || (piece.size() > 2 && characterOfKey(piece)) ||
            splitModifiedKey(piece, modifiers, base))
            press(piece);
        else
            type(piece);
    }
    return *this;
}

Player& Player::press(std::string_view key) {
    if (key.empty()) return idle();
    frame({std::string(key)});
    return *this;
}

Player& Player::keys(std::vector<std::string> waiting) {
    frame(std::move(waiting));
    return *this;
}

Player& Player::paste(std::string_view text, std::vector<std::string> before) {
    std::vector<std::string> keys;
    for (char byte : text)
        keys.emplace_back(1, byte);
    return pasteKeys(std::move(keys), std::move(before));
}

Player& Player::paste(std::u8string_view text, std::vector<std::string> before) {
    return pasteKeys(keysFromText(asChars(text)), std::move(before));
}

Player& Player::pasteKeys(std::vector<std::string> keys, std::vector<std::string> before) {
    InputFrame pasted{x_, y_, buttons_, std::move(before), {}};
    // The flags run parallel to the keys. They are false for the keys in `before` and for the
    // first pasted key, true for the rest: one key before and three pasted give false, false,
    // true, true.
    pasted.pasted.assign(pasted.keys.size(), false);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        pasted.keys.push_back(std::move(keys[i]));
        pasted.pasted.push_back(i > 0);
    }
    if (pace_.clockStep > 0) {
        clock_ += pace_.clockStep;
        pasted.clockSeconds = clock_;
    }
    // Copied before `pasted` is moved into the queue, because the frame's further polls must carry
    // the same reading.
    const std::optional<double> reading = pasted.clockSeconds;
    display_.queue(std::move(pasted));
    for (int poll = 1; poll < pace_.pollsPerFrame; ++poll)
        display_.queue(InputFrame{x_, y_, buttons_, {}, reading});
    return *this;
}

Player& Player::idle(int frames) {
    for (int i = 0; i < frames; ++i)
        frame();
    return *this;
}

Player& Player::holdFor(double seconds) {
    const double step = pace_.clockStep > 0 ? pace_.clockStep : pace_.secondsPerFrame;
    int frames = 1;
    // Rounds up to whole frames, at least one: with a step of 0.25, 1 second takes 4 frames and
    // 1.1 seconds take 5. Subtracting 1e-9 keeps a quotient that rounding left a hair above 4 from
    // costing a fifth.
    if (step > 0 && seconds > 0) frames = std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-9)));
    return idle(frames);
}

Player& Player::chooseMenuItem(const GuiRoot& root, std::string_view title, std::string_view item) {
    const std::string utf8Title = codePage437ToUtf8(title), utf8Item = codePage437ToUtf8(item);
    return chooseMenuItem(root, std::u8string_view(reinterpret_cast<const char8_t*>(utf8Title.data()), utf8Title.size()),
                          std::u8string_view(reinterpret_cast<const char8_t*>(utf8Item.data()), utf8Item.size()));
}

Player& Player::chooseMenuItem(const GuiRoot& root, std::u8string_view utf8Title, std::u8string_view utf8Item) {
    // The menus keep their captions in UTF-8.
    const std::string_view title = asChars(utf8Title), item = asChars(utf8Item);
    // The first menu with this title is the one searched. If the title or the item is missing, the
    // exception is thrown before a frame has been queued.
    const Menu* menu = root.firstMenu;
    while (menu && !(menu->titleHeight > 0 && menu->caption == title))
        menu = menu->next;
    const MenuItem* chosen = menu ? menu->firstItem : nullptr;
    while (chosen && !(chosen->kind != 0 && chosen->kind != ItemSeparator && chosen->caption == item))
        chosen = chosen->next;
    if (!chosen) {
        std::string message = "no menu item ";
        message += quotedCaption(item);
        message += " under ";
        message += quotedCaption(title);
        message += "; the bar has ";
        message += menuCaptions(root);
        throw std::invalid_argument(message);
    }
    // Press the title, hold it while the drop-down opens, slide down to the
    // item and let go there.
    pressButton(menu->x + std::min(8, menu->titleWidth / 2), menu->titleHeight / 2).idle();
    // Aims 20 pixels into the item, or at its middle if it is narrower than 40. The position is
    // read now, not when the frames run, so the menu must already be laid out.
    return moveTo(chosen->x + std::min(20, chosen->width / 2), chosen->y + chosen->height / 2).releaseButton().idle();
}

Player& Player::type(std::u8string_view text) {
    // Control characters (Enter as "\r", Backspace as "\b") are typed as the
    // keys they are; the text between them as the window gives it.
    const std::string_view utf8 = asChars(text);
    std::size_t start = 0;
    // Runs one step past the last byte so that the text behind the last control character is sent
    // too.
    for (std::size_t at = 0; at <= utf8.size(); ++at) {
        // Without the cast, bytes of multi-byte characters would be negative where char is signed
        // and pass for control characters.
        const bool control = at < utf8.size() && (static_cast<unsigned char>(utf8[at]) < 0x20 || utf8[at] == '\x7F');
        if (at < utf8.size() && !control) continue;
        for (std::string& key : keysFromText(utf8.substr(start, at - start)))
            frame({std::move(key)});
        if (control) frame({std::string(1, utf8[at])});
        start = at + 1;
    }
    return *this;
}

std::vector<ReportedFrame> Player::run(GuiRoot& root, int pauseMs) { return run(root, pauseMs, {}); }

std::vector<ReportedFrame> Player::run(GuiRoot& root, int pauseMs, const std::function<void()>& afterEachFrame) {
    std::vector<ReportedFrame> frames;
    while (display_.framesLeft() > 0) {
        guiUpdate(root, 0, 1);
        double polled = timerSeconds();
        // With clockStart 0 and clockStep 0.5, a clock at 1.2 is reported as 1.0.
        if (pace_.clockStep > 0) {
            // The frame's widgets saw the clock reading of its polls; the
            // update's own pauses may have moved the clock since.
            polled = pace_.clockStart + std::floor((polled - pace_.clockStart) / pace_.clockStep) * pace_.clockStep;
        }
        frames.push_back({polled, root.clickedWidget, root.key});
        if (afterEachFrame) afterEachFrame();
        if (pauseMs > 0) sleepMs(pauseMs);
    }
    return frames;
}

Player& Player::turnWheel(int stepsDown, int stepsRight) {
    frame({}, stepsDown, stepsRight);
    return *this;
}

// The clock moves before the frame is queued, so the first frame reads clockStart + clockStep.
// Without a clock step the reading stays empty.
void Player::frame(std::vector<std::string> waiting, int wheelDown, int wheelRight) {
    std::optional<double> reading;
    if (pace_.clockStep > 0) {
        clock_ += pace_.clockStep;
        reading = clock_;
    }
    // Keys and wheel steps come with the frame's first poll only.
    display_.queue(InputFrame{x_, y_, buttons_, std::move(waiting), reading, wheelRight, wheelDown});
    for (int poll = 1; poll < pace_.pollsPerFrame; ++poll)
        display_.queue(InputFrame{x_, y_, buttons_, {}, reading});
}

}  // namespace rgui::testing
