#pragma once

// Kept so that programs written against rgui 0.1 still compile; the header
// now lives in rgui/display/backends/.
#include <rgui/display/backends/recording.hpp>
