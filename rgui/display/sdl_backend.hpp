#pragma once

// Kept so that programs written against rgui 0.1 still compile; the header
// now lives in rgui/display/backends/sdl/.
#include <rgui/display/backends/sdl/sdl_backend.hpp>
