#pragma once

// What a recording of the game needs besides the input: the seed of its
// random draw and the save file it found at start. numberguess-record writes
// them as notes; a replay puts the same save file in place and seeds the
// game the same way.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <rgui/display/backends/recording.hpp>

namespace numberguess {

// The value of the "program" note of the game's recordings.
inline constexpr const char* GameProgramName = "numberguess";

// The notes for a game seeded with `seed` that finds `saveFile` as it is now:
// the program, the seed, whether a save file was found and (if so) its
// first SaveReadLimit + 1 bytes, all the loader ever looks at.
std::vector<rgui::RecordingNote> gameRecordingNotes(std::uint64_t seed, const std::filesystem::path& saveFile);

// Whether `target` names a file the game writes: the save file `saveFile`
// (under any name that leads to it) or one of its temporary files. A
// recording there would replace the player's save, or be replaced by it.
bool isGameFile(const std::filesystem::path& target, const std::filesystem::path& saveFile);

// Puts the recorded save file at `saveFile` (or removes what is there when
// the recording found none) and returns the recorded seed. nullopt with the
// reason in `failure` when the recording is not one of the game's or its
// notes cannot be read.
std::optional<std::uint64_t> prepareGameReplay(const rgui::Recording& recording, const std::filesystem::path& saveFile,
                                               std::string& failure);

}  // namespace numberguess
