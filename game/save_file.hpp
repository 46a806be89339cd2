#pragma once

#include <cstddef>
#include <filesystem>

#include "game/game_state.hpp"

namespace numberguess {

// The save file's name; the game keeps it in the working directory.
inline constexpr const char* SaveFileName = "Savefile.sav";

// Bytes of one line kept for reading its number, not counting leading blanks.
// The rest of a longer line is skipped, so a huge line costs no memory; only
// a number written with more characters than this could read differently.
inline constexpr std::size_t SaveLineLimit = 4096;

// True when a regular file at that path can be opened for reading. A
// directory, pipe, device or socket of that name is no save: it could not be
// loaded (a pipe would even block), so it is not offered.
bool saveFileExists(const std::filesystem::path& file);

// Removes the save file. True when nothing is left at the path afterwards,
// including when there was nothing to remove; false when removal failed
// (for example because the path names a directory, which is never removed).
bool deleteSaveFile(const std::filesystem::path& file);

// Writes totalMoves, levelMoves, points, level, secretNumber and upperBound
// as six decimal lines ended by CR LF. The old file is replaced atomically:
// the lines go to a fresh temporary file beside it (see saveTempPath), are
// flushed to disk and then renamed over the target. On any failure the
// temporary file is removed, the old file stays as it was, and the result
// is false. The new file has the usual permissions (0666 less the umask),
// and a symbolic link at the path is replaced, not followed.
bool saveGame(const GameState& state, const std::filesystem::path& file);

enum class LoadResult { Loaded, Unreadable };

// Reads the file line by line into totalMoves, levelMoves, points, level,
// secretNumber and upperBound, in this order; each value is
// roundHalfEven(numericValue(line)). LF, CR LF and a lone CR all end a line.
// At least one line is read, so an empty file sets totalMoves to 0; missing
// lines leave their fields as they were and lines after the sixth are not
// read. guessText is never touched. Unreadable when the path is not a
// regular file or reading fails part-way; the state is then unchanged.
LoadResult loadGame(GameState& state, const std::filesystem::path& file);

// The name saveGame tries for its temporary file on the given attempt:
// beside the target, unique per process and attempt. A name that is already
// taken (left by a save that crashed) is skipped, never overwritten or read.
std::filesystem::path saveTempPath(const std::filesystem::path& file, int attempt);

}  // namespace numberguess
