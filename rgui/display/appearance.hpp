#pragma once

// What the user has asked of their system's colours: a dark look, higher
// contrast, or the platform's own forced colours. The window backends read
// it from the desktop or the browser and keep it current; the toolkit's look
// follows it.

#include <rgui/display/colour.hpp>

namespace rgui {

// The colours a platform forces on every program (the browser's forced-colors
// mode), by their CSS system-colour names.
struct SystemColours {
    Colour canvas = 0;
    Colour canvasText = 0;
    Colour buttonFace = 0;
    Colour buttonText = 0;
    Colour highlight = 0;
    Colour highlightText = 0;
    Colour grayText = 0;
    bool operator==(const SystemColours&) const = default;
};

struct Appearance {
    bool prefersDark = false;
    bool prefersMoreContrast = false;
    // The platform forces its own colours; `forced` holds them.
    bool forcedColours = false;
    SystemColours forced;
    bool operator==(const Appearance&) const = default;
};

// The user's current wish, as the open backend last learned it; the default
// (nothing asked) before openScreen() and on backends that cannot tell.
Appearance systemAppearance();

}  // namespace rgui
