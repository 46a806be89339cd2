// The SDL window's input: SDL's events turned into the service's keys,
// buttons and wheel steps, and the window's own events (close, resize,
// expose). The window itself and the waiting are in sdl_backend.cpp.

#include <rgui/display/backends/sdl/sdl_backend.hpp>

#ifdef RGUI_HAVE_X11_CLIPBOARD
#include <rgui/display/backends/sdl/internal/x11_clipboard.hpp>
#endif

#include <rgui/display/internal/unicode.hpp>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace rgui {

namespace {

// The keypad's navigation keys act as such only with Num Lock off; with it on
// they type digits, which arrive as text.
std::string keypadNavigationKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_7: return extendedKey(scan::Home);
        case SDLK_KP_8: return extendedKey(scan::Up);
        case SDLK_KP_9: return extendedKey(scan::PageUp);
        case SDLK_KP_4: return extendedKey(scan::Left);
        case SDLK_KP_6: return extendedKey(scan::Right);
        case SDLK_KP_1: return extendedKey(scan::End);
        case SDLK_KP_2: return extendedKey(scan::Down);
        case SDLK_KP_3: return extendedKey(scan::PageDown);
        case SDLK_KP_0: return extendedKey(scan::Insert);
        case SDLK_KP_PERIOD: return extendedKey(scan::Delete);
        default: return {};
    }
}

// Keys that type no text, as they come without modifiers. Printable keys
// are left to SDL_TEXTINPUT, which knows the keyboard layout and dead keys.
std::string unmodifiedKey(const SDL_Keysym& keysym) {
    switch (keysym.sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return std::string(1, KeyEnter);
        case SDLK_BACKSPACE: return std::string(1, KeyBackspace);
        case SDLK_TAB: return (keysym.mod & KMOD_SHIFT) != 0 ? extendedKey(scan::BackTab) : std::string(1, KeyTab);
        case SDLK_ESCAPE: return std::string(1, KeyEscape);
        case SDLK_LEFT: return extendedKey(scan::Left);
        case SDLK_RIGHT: return extendedKey(scan::Right);
        case SDLK_UP: return extendedKey(scan::Up);
        case SDLK_DOWN: return extendedKey(scan::Down);
        case SDLK_HOME: return extendedKey(scan::Home);
        case SDLK_END: return extendedKey(scan::End);
        case SDLK_PAGEUP: return extendedKey(scan::PageUp);
        case SDLK_PAGEDOWN: return extendedKey(scan::PageDown);
        case SDLK_INSERT: return extendedKey(scan::Insert);
        case SDLK_DELETE: return extendedKey(scan::Delete);
        case SDLK_F1: return extendedKey(scan::F1);
        case SDLK_F2: return extendedKey(scan::F2);
        case SDLK_F3: return extendedKey(scan::F3);
        case SDLK_F4: return extendedKey(scan::F4);
        case SDLK_F5: return extendedKey(scan::F5);
        case SDLK_F6: return extendedKey(scan::F6);
        case SDLK_F7: return extendedKey(scan::F7);
        case SDLK_F8: return extendedKey(scan::F8);
        case SDLK_F9: return extendedKey(scan::F9);
        case SDLK_F10: return extendedKey(scan::F10);
        default: break;
    }
    if ((keysym.mod & KMOD_NUM) == 0) return keypadNavigationKey(keysym.sym);
    return {};
}

int modifierBits(Uint16 mod) {
    return ((mod & KMOD_SHIFT) != 0 ? KeyShift : 0) | ((mod & KMOD_CTRL) != 0 ? KeyCtrl : 0) |
           ((mod & KMOD_ALT) != 0 ? KeyAlt : 0);
}

// A key as the toolkit takes it, its modifiers included: the navigation
// keys with any of Shift, Ctrl and Alt; Ctrl with a letter, Tab or
// Backspace, but not with Alt as well, which is AltGr on some systems and
// types. The letter is the layout's (SDL's key symbol), so Ctrl+Z is where
// the keyboard shows the Z. Enter, Escape and the function keys come as
// themselves whatever is held.
std::string keyFromKeyDown(const SDL_Keysym& keysym) {
    const int modifiers = modifierBits(keysym.mod);
    if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
        if ((modifiers & (KeyCtrl | KeyAlt)) != KeyCtrl) return {};
        return modifiedKey(modifiers, std::string(1, static_cast<char>(keysym.sym)));
    }
    if (keysym.sym == SDLK_TAB && (modifiers & (KeyCtrl | KeyAlt)) == KeyCtrl)
        return modifiedKey(modifiers, std::string(1, KeyTab));
    std::string key = unmodifiedKey(keysym);
    if (key.empty() || modifiers == 0) return key;
    const bool navigation = key.size() == 2 && key[1] != scan::BackTab &&
                            !(key[1] >= scan::F1 && key[1] <= scan::F10);
    if (navigation) return modifiedKey(modifiers, key);
    if (key[0] == KeyBackspace && (modifiers & (KeyCtrl | KeyAlt)) == KeyCtrl) return modifiedKey(modifiers, key);
    return key;
}

#ifdef RGUI_HAVE_X11_CLIPBOARD
// A clipboard text read up to `wanted` bytes may end inside a character:
// those bytes are not a broken character, only a cut one, and go.
std::string withoutCutCharacter(std::string text, std::size_t wanted) {
    if (text.size() < wanted) return text;
    // The last character's lead byte, at most three bytes back.
    std::size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return text;
    const auto first = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : first >= 0xC0 ? 2 : 1;
    if (text.size() - (lead - 1) < length) text.resize(lead - 1);
    return text;
}
#endif

// Ctrl+V, with neither Alt (AltGr on some systems) nor Shift.
bool isPaste(const SDL_Keysym& keysym) {
    return keysym.sym == SDLK_v && (keysym.mod & KMOD_CTRL) != 0 && (keysym.mod & (KMOD_ALT | KMOD_SHIFT)) == 0;
}

int buttonBit(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return MouseLeftBit;
        case SDL_BUTTON_RIGHT: return MouseRightBit;
        case SDL_BUTTON_MIDDLE: return MouseMiddleBit;
        default: return 0;
    }
}

}  // namespace

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT: handleWindowEvent(event.window); break;
        case SDL_QUIT:
            // With quitting on the last window's close switched off, this comes
            // only from outside (a session ending); it is a close request too,
            // unless the window's own close request is already waiting.
            if (!input_.lastKeyIs(extendedKey(scan::CloseWindow))) input_.queueKey(extendedKey(scan::CloseWindow));
            break;
        case SDL_MOUSEMOTION: input_.pointerMoved(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            input_.buttonChanged(buttonBit(event.button.button), event.type == SDL_MOUSEBUTTONDOWN, event.button.x,
                                 event.button.y);
            break;
        case SDL_MOUSEWHEEL: handleWheel(event.wheel); break;
        case SDL_KEYDOWN: {
            shiftHeld_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            if (isPaste(event.key.keysym)) {
                pasteClipboard();
                break;
            }
            // Alt pressed and let go with no other key between is F10.
            const bool alt = event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT;
            if (event.key.repeat == 0) altAlone_ = alt;
            // Held keys repeat as further key-down events; text repeats by itself.
            std::string key = keyFromKeyDown(event.key.keysym);
            if (!key.empty()) input_.queueKey(std::move(key));
            break;
        }
        case SDL_KEYUP:
            shiftHeld_ = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            if ((event.key.keysym.sym == SDLK_LALT || event.key.keysym.sym == SDLK_RALT) && altAlone_)
                input_.queueKey(extendedKey(scan::F10));
            altAlone_ = false;
            break;
        case SDL_TEXTINPUT:
            // Composed (NFC), so that a letter and its accent arrive as the
            // one character where there is one, as every other way in does.
            for (std::string& key : keysFromText(unicode::normalized(event.text.text)))
                input_.queueKey(std::move(key));
            break;
        default: break;
    }
}

void SdlBackend::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE: input_.queueKey(extendedKey(scan::CloseWindow)); break;
        case SDL_WINDOWEVENT_ENTER: input_.pointerEntered(); break;
        case SDL_WINDOWEVENT_LEAVE: input_.pointerLeft(); break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED: needsRepost_ = true; break;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            keepMinimumSize(event.data1, event.data2);
            needsRedraw_ = true;
            input_.pictureMoved();
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            needsRedraw_ = true;
            input_.pictureMoved();
            break;
        default: break;
    }
}

void SdlBackend::handleWheel(const SDL_MouseWheelEvent& event) {
    int right = event.x;
    int down = -event.y;  // SDL counts away from the user
    if (event.direction == SDL_MOUSEWHEEL_FLIPPED) {
        right = -right;
        down = -down;
    }
    // Shift turns the vertical wheel sideways, as elsewhere on the desktop.
    if (shiftHeld_ && right == 0) std::swap(right, down);
    input_.wheelTurned(right, down);
}

void SdlBackend::pasteClipboard() {
    // Only what the focused text input still takes is read of the
    // clipboard, and nothing at all when it takes nothing.
    const std::size_t wanted = input_.pasteBytesWanted();
    if (wanted == 0) return;
#ifdef RGUI_HAVE_X11_CLIPBOARD
    // On X11 the toolkit reads the clipboard itself, and only itself. SDL's
    // reading gives nothing for a text the owner hands over in parts (from
    // about 1 MiB on) and leaves such an owner waiting; when an owner does
    // not answer, it takes the clipboard over with an empty text, so the
    // user's text is gone, and it handles the window's events while it
    // waits, which the wait for input would then not see.
    if (!x11DisplayName_.empty()) {
        using Clock = PastePatience::Clock;
        const Clock::time_point start = Clock::now();
        const Clock::duration left = pastePatience_.left(start);
        if (left == Clock::duration::zero()) return;
        if (!clipboard_) clipboard_ = std::make_unique<X11Clipboard>(x11DisplayName_);
        X11ClipboardLimits limits;
        limits.keepBytes = wanted;
        limits.wholePatience = std::chrono::floor<std::chrono::milliseconds>(left);
        limits.stepPatience = std::min(limits.stepPatience, limits.wholePatience);
        const std::optional<std::string> text = clipboard_->read(limits);
        pastePatience_.spent(start, Clock::now());
        // Connected again at the next paste.
        if (!clipboard_->connected()) clipboard_.reset();
        if (text) input_.pasteText(unicode::normalized(withoutCutCharacter(*text, wanted)));
        return;
    }
#endif
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return;
    input_.pasteText(unicode::normalized(text));
    SDL_free(text);
}

}  // namespace rgui
