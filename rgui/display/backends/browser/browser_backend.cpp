#include <rgui/display/backends/browser/browser_backend.hpp>

#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <string_view>
#include <utility>

#include <rgui/display/accessibility.hpp>
#include <rgui/display/internal/glyph_blocks.hpp>

// The page side, in browser_backend.js.
extern "C" {
int rgui_page_open(int width, int height);
void rgui_page_close();
int rgui_page_area_width();
int rgui_page_area_height();
void rgui_page_place_canvas(int x, int y, int width, int height, int smooth);
void rgui_page_show(const unsigned char* rgba, int width, int height);
int rgui_page_next_event(int* values, char* text, int textCapacity);
void rgui_page_set_title(const char* utf8Title);
void rgui_page_wait(int milliseconds, int mode);
int rgui_page_pasted_text(char* text, int textCapacity);
void rgui_page_access_tree(const char* json);
void rgui_page_announce(const char* utf8Text);
void rgui_page_set_clipboard(const char* utf8Text);
void rgui_page_appearance(unsigned* values);
void rgui_page_fetch_glyphs(int block);
int rgui_page_fetched_glyphs(int block, unsigned char* bytes, int capacity);
}

namespace rgui {
namespace {

// What rgui_page_next_event reports; the numbers are shared with the page side.
enum PageEvent {
    NoEvent = 0,
    PointerMoved = 1,   // values: x, y
    ButtonDown = 2,     // values: x, y, button bit
    ButtonUp = 3,       // values: x, y, button bit
    PointerLeft = 4,    // the pointer left the page
    TypedText = 5,      // text: UTF-8
    NamedKey = 6,       // text: the key's name
    LayoutChanged = 7,  // the page's size or pixel density changed
    WheelTurned = 8,    // values: steps right, steps down
    AccessActionAsked = 9,  // values: the AccessActionKind; text: the node's id in decimal
    TextPasted = 10,        // values: the text's length in UTF-8 bytes; the text from rgui_page_pasted_text
    ColoursChanged = 11,    // the user's wish for the page's colours changed: rgui_page_appearance tells it
    GlyphsFetched = 12,     // values: a block's number, its file's length; the bytes from rgui_page_fetched_glyphs
};

constexpr int EventTextCapacity = 256;
// The longest a program may poll without sleeping before the page gets a turn.
constexpr double BusyYieldMs = 100.0;
// How rgui_page_wait waits (the numbers are shared with the page side).
enum WaitMode {
    WaitTheTime = 0,      // the whole time
    WaitUntilPress = 1,   // until a button or a key, at most the time
    WaitUntilInput = 2,   // until any event, at most the time
};

// The description as the page side reads it: JSON, ids as decimal strings
// (they may not fit a JavaScript number), the role by its name ("menu", as
// accessRoleName() words it) and its ARIA role, the states as a number.
void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendJsonNumber(std::string& out, double value) {
    char digits[32];
    // JSON has no infinity or NaN.
    if (!(value == value) || value > 1e300 || value < -1e300) value = 0;
    std::snprintf(digits, sizeof digits, "%.17g", value);
    out += digits;
}

void appendJsonNode(std::string& out, const AccessNode& node) {
    out += "{\"id\":\"";
    out += std::to_string(node.id);
    out += "\",\"role\":";
    appendJsonString(out, accessRoleName(node.role));
    out += ",\"aria\":";
    appendJsonString(out, accessAriaRole(node.role));
    out += ",\"name\":";
    appendJsonString(out, node.name);
    out += ",\"states\":";
    out += std::to_string(node.states);
    if (node.hasValue) {
        out += ",\"value\":[";
        appendJsonNumber(out, node.value);
        out += ',';
        appendJsonNumber(out, node.minimum);
        out += ',';
        appendJsonNumber(out, node.maximum);
        out += ']';
    }
    if (node.hasText) {
        out += ",\"text\":";
        appendJsonString(out, node.text);
        out += ",\"cursor\":";
        out += std::to_string(node.cursor);
        out += ",\"selection\":[" + std::to_string(node.selectionStart) + ',' + std::to_string(node.selectionEnd) + ']';
    }
    out += ",\"rect\":[";
    out += std::to_string(node.rect.x) + ',' + std::to_string(node.rect.y) + ',' + std::to_string(node.rect.width) +
           ',' + std::to_string(node.rect.height) + ']';
    if (node.labelFor != 0) out += ",\"labelFor\":\"" + std::to_string(node.labelFor) + '"';
    if (node.descriptionFor != 0) out += ",\"descriptionFor\":\"" + std::to_string(node.descriptionFor) + '"';
    if (!node.description.empty()) {
        out += ",\"description\":";
        appendJsonString(out, node.description);
    }
    if (!node.children.empty()) {
        out += ",\"children\":[";
        for (std::size_t i = 0; i < node.children.size(); ++i) {
            if (i > 0) out += ',';
            appendJsonNode(out, node.children[i]);
        }
        out += ']';
    }
    out += '}';
}

}  // namespace

std::unique_ptr<DisplayBackend> makeDefaultBackend() { return std::make_unique<BrowserBackend>(); }

BrowserBackend::BrowserBackend() {
    clockStartMs_ = emscripten_get_now();
    lastYieldMs_ = clockStartMs_;
}

void BrowserBackend::setTitle(const std::string& utf8Title) { rgui_page_set_title(utf8Title.c_str()); }

void BrowserBackend::accessTreeChanged(const AccessTree& tree) {
    if (!opened_) return;
    std::string json = "{\"focus\":\"" + std::to_string(tree.focus) + "\",\"nodes\":[";
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        if (i > 0) json += ',';
        appendJsonNode(json, tree.nodes[i]);
    }
    json += "]}";
    rgui_page_access_tree(json.c_str());
}

void BrowserBackend::accessAnnounce(const std::string& utf8Text) {
    if (opened_) rgui_page_announce(utf8Text.c_str());
}

void BrowserBackend::setClipboardText(const std::string& utf8Text) {
    if (opened_) rgui_page_set_clipboard(utf8Text.c_str());
}

void BrowserBackend::wake() { woken_ = true; }

BrowserBackend::~BrowserBackend() {
    if (opened_) rgui_page_close();
}

bool BrowserBackend::open(int width, int height, std::string& failure) {
    if (opened_) return true;
    if (width <= 0 || height <= 0) {
        failure = "cannot show the picture: invalid picture size";
        return false;
    }
    if (rgui_page_open(width, height) == 0) {
        failure = "cannot show the picture: the page has no canvas to draw on";
        return false;
    }
    opened_ = true;
    width_ = width;
    height_ = height;
    rgba_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    placeCanvas();
    readAppearance();
    return true;
}

void BrowserBackend::readAppearance() {
    unsigned values[10] = {};
    rgui_page_appearance(values);
    Appearance appearance;
    appearance.prefersDark = values[0] != 0;
    appearance.prefersMoreContrast = values[1] != 0;
    appearance.forcedColours = values[2] != 0;
    if (appearance.forcedColours) {
        SystemColours& forced = appearance.forced;
        Colour* const inOrder[] = {&forced.canvas,     &forced.canvasText,    &forced.buttonFace, &forced.buttonText,
                                   &forced.highlight, &forced.highlightText, &forced.grayText};
        for (std::size_t i = 0; i < std::size(inOrder); ++i)
            *inOrder[i] = values[3 + i];
    }
    appearance_ = appearance;
}

void BrowserBackend::present(const Image& framebuffer) {
    if (!opened_ || framebuffer.width() != width_ || framebuffer.height() != height_) return;
    // 0xAARRGGBB into the canvas's R, G, B, A bytes; the alpha byte takes no part.
    const Colour* pixel = framebuffer.data();
    unsigned char* out = rgba_.data();
    const std::size_t count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    for (std::size_t i = 0; i < count; ++i, out += 4) {
        const Colour colour = pixel[i];
        out[0] = static_cast<unsigned char>(colour >> 16);
        out[1] = static_cast<unsigned char>(colour >> 8);
        out[2] = static_cast<unsigned char>(colour);
        out[3] = 0xFF;
    }
    rgui_page_show(rgba_.data(), width_, height_);
    // The glyphs the font lacked for this picture are fetched now; each
    // arrives as an event and draws the screen anew.
    fetchWantedGlyphs();
}

void BrowserBackend::placeCanvas() {
    placement_ = fitPicture(rgui_page_area_width(), rgui_page_area_height(), width_, height_);
    rgui_page_place_canvas(placement_.x, placement_.y, placement_.width, placement_.height,
                           placement_.shrunk() ? 1 : 0);
}

void BrowserBackend::pumpEvents() {
    if (!opened_) return;
    if (heldAction_) {
        if (!postAccessAction(*heldAction_)) return;
        heldAction_.reset();
    }
    int values[3] = {};
    char text[EventTextCapacity];
    for (;;) {
        text[0] = '\0';
        const int event = rgui_page_next_event(values, text, EventTextCapacity);
        if (event == NoEvent) break;
        switch (event) {
            case PointerMoved: input_.pointerMoved(values[0], values[1]); break;
            case ButtonDown:
            case ButtonUp: input_.buttonChanged(values[2], event == ButtonDown, values[0], values[1]); break;
            case PointerLeft: input_.pointerLeft(); break;
            case WheelTurned: input_.wheelTurned(values[0], values[1]); break;
            case TypedText:
                for (std::string& key : keysFromText(text))
                    input_.queueKey(std::move(key));
                break;
            case TextPasted: {
                const auto length = static_cast<std::size_t>(std::max(values[0], 0));
                // Room for the terminating NUL the page writes; a NUL within
                // the text is kept (it types nothing) with what follows.
                std::string pasted(length + 1, '\0');
                const int written = rgui_page_pasted_text(pasted.data(), static_cast<int>(pasted.size()));
                pasted.resize(std::min(length, static_cast<std::size_t>(std::max(written, 0))));
                input_.pasteText(pasted);
                break;
            }
            case NamedKey: {
                std::string key = keyFromKeyName(text);
                if (!key.empty()) input_.queueKey(std::move(key));
                break;
            }
            case AccessActionAsked: {
                AccessAction action;
                const std::string_view id(text);
                const auto parsed = std::from_chars(id.data(), id.data() + id.size(), action.target);
                if (parsed.ec != std::errc() || action.target == 0) break;
                if (values[0] == static_cast<int>(AccessActionKind::Focus)) action.kind = AccessActionKind::Focus;
                if (!postAccessAction(action)) {
                    heldAction_ = action;
                    return;
                }
                break;
            }
            case ColoursChanged: readAppearance(); break;
            case GlyphsFetched: takeGlyphs(values[0], values[1]); break;
            case LayoutChanged:
                input_.pictureMoved();
                placeCanvas();
                break;
            default: break;
        }
    }
}

void BrowserBackend::fetchWantedGlyphs() {
    while (const auto block = glyph_blocks::takeWantedBlock()) rgui_page_fetch_glyphs(static_cast<int>(*block));
}

void BrowserBackend::takeGlyphs(int block, int length) {
    // The page hands over at most the largest file a block can have; a
    // longer one is damaged and goes no further (the page forgets it).
    const auto size = static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(glyph_blocks::LargestFile)));
    const auto file = std::make_unique<std::uint8_t[]>(size);
    const int copied = rgui_page_fetched_glyphs(block, file.get(), static_cast<int>(size));
    if (block < 0 || block >= static_cast<int>(glyph_blocks::BlockCount) || copied < 0) return;
    // New glyphs draw the screen anew in the next frame, as input would.
    if (copied == length && glyph_blocks::install({file.get(), size}, static_cast<unsigned>(block)))
        woken_ = true;
    else
        rgui_page_fetched_glyphs(block, nullptr, 0);
}

void BrowserBackend::yieldWhenBusy() {
    if (emscripten_get_now() - lastYieldMs_ < BusyYieldMs) return;
    if (input_.pauseOwed()) return takeOwedPause();
    rgui_page_wait(0, WaitTheTime);
    lastYieldMs_ = emscripten_get_now();
}

void BrowserBackend::readEvents() {
    yieldWhenBusy();
    pumpEvents();
}

void BrowserBackend::wait(const WindowInput::Pause& pause) {
    // Events the page has queued meanwhile end a wait for input at once
    // (rgui_page_wait looks); so does what was taken from the page but not
    // yet read. The page ends an ordinary pause for a press or a key itself.
    // The frame update's 1 ms and the program's own pause were joined into
    // this one turn of the page: each turn costs an unwinding and rewinding
    // of the program's stack. A pause of 0 still gives the page its turn.
    // A reader's action taken meanwhile ends it too.
    const bool woken = std::exchange(woken_, false);
    if (pause.forInput() && !input_.endsWaitForInput() && !woken)
        rgui_page_wait(pause.upToMs(), WaitUntilInput);
    else
        rgui_page_wait(pause.milliseconds, WaitUntilPress);
    lastYieldMs_ = emscripten_get_now();
}

double BrowserBackend::timerSeconds() {
    takeOwedPause();
    return (emscripten_get_now() - clockStartMs_) / 1000.0;
}

}  // namespace rgui
