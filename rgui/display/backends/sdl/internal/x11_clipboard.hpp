#pragma once

// Reading the X clipboard's text on a connection of its own. An owner hands
// a large text over in parts (the INCR transfer: from about 1 MiB on with
// most owners), which SDL's own clipboard reading does not take; this reads
// both forms, keeps only as much as is wanted and never waits on an owner
// that does not answer for longer than it is told. Not installed; the SDL
// backend uses it where libX11 was found at build time.

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace rgui {

struct X11ClipboardLimits {
    // Bytes of the text kept. Of the rest only the sizes of its parts are
    // read, so the owner still finishes its transfer.
    std::size_t keepBytes = 0;
    // The longest the owner may take over each of its steps.
    std::chrono::milliseconds stepPatience{1000};
    // The longest the whole transfer may take; then what was read is kept
    // and the rest of the transfer is left unread.
    std::chrono::milliseconds wholePatience{3000};
};

class [[gnu::visibility("hidden")]] X11Clipboard {
public:
    // Connects to the X display `displayName`; connected() tells whether
    // that worked. A busy server may refuse a connection for a moment, so
    // a refusal is tried again a few times first.
    explicit X11Clipboard(const std::string& displayName);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    bool connected() const { return connection_ != nullptr; }

    // The text of the CLIPBOARD selection as UTF-8 (the owner's UTF8_STRING
    // form), cut to limits.keepBytes bytes, which may end inside a
    // character. Empty when nobody owns the clipboard or the owner has no
    // text; nullopt when not connected or the owner did not answer in time.
    std::optional<std::string> read(const X11ClipboardLimits& limits);

    // Whether the X window `window` owns the CLIPBOARD selection now.
    bool ownedBy(unsigned long window);

private:
    struct Connection;
    std::unique_ptr<Connection> connection_;
};

}  // namespace rgui
