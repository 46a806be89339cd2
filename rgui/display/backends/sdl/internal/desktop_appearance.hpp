#pragma once

// What the user asked of the desktop's colours, as the XDG desktop portal
// tells it: org.freedesktop.portal.Settings on the session bus, namespace
// org.freedesktop.appearance, keys color-scheme (1: prefer dark) and contrast
// (1: higher). Read through GIO on a thread of its own, whose GLib main
// context sleeps until the bus sends something: the portal's SettingChanged
// signal keeps the answer current, and nothing else wakes it. Not installed;
// the SDL backend uses it where GIO was found at build time.

#include <chrono>
#include <functional>
#include <memory>

#include <rgui/display/appearance.hpp>

namespace rgui {

class [[gnu::visibility("hidden")]] DesktopAppearance {
public:
    // Starts reading, or returns nullptr where there is no session bus (none
    // named in the environment, no socket in the runtime directory). Each
    // time the answer changes, `changed` is called on the reader's thread.
    static std::unique_ptr<DesktopAppearance> start(std::function<void()> changed);
    virtual ~DesktopAppearance() = default;

    // The answer as last read: nothing asked until the portal has answered,
    // and where there is no portal. From any thread; returns at once.
    virtual Appearance current() = 0;
    // Waits until the portal's first answer (or the news that there is none)
    // came, at most `patience`; true when it came.
    virtual bool awaitFirstAnswer(std::chrono::milliseconds patience) = 0;
};

}  // namespace rgui
