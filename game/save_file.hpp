#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/game_state.hpp"

namespace numberguess {

// The save file's name; the game keeps it in the working directory.
inline constexpr const char* SaveFileName = "Savefile.sav";

// Bytes read from a save file at most. A save written by the game is under
// 100 bytes; a file that has not given its six lines within this many bytes
// is not a save and is not read further, so continuing never stalls on a
// huge file.
inline constexpr std::size_t SaveReadLimit = 64 * 1024;

// True when a regular file at that path can be opened for reading. A
// directory, pipe, device or socket of that name is no save: it could not be
// loaded (a pipe would even block), so it is not offered.
bool saveFileExists(const std::filesystem::path& file);

// Removes the save file. True when nothing is left at the path afterwards,
// including when there was nothing to remove; false when removal failed
// (for example because the path names a directory, which is never removed).
bool deleteSaveFile(const std::filesystem::path& file);

// The file's contents for a state: totalMoves, levelMoves, points, level,
// secretNumber and upperBound as six decimal lines ended by CR LF.
std::string saveText(const GameState& state);

// Writes saveText(state) to the file, replacing the old one atomically: the
// lines go to the temporary file saveTempPath(file), are flushed to disk and
// renamed over the target. The temporary file is held under an exclusive
// advisory lock (flock) from before it is emptied until after the rename, so
// two games saving into one directory take turns and never mix their lines.
// A temporary file left by a save that was killed is reused by the next
// save; leftovers of the older per-process naming
// ("<name>.<pid>-<n>.tmp") whose process has ended are removed by the next
// successful save. On any failure the temporary file is removed, the old
// file stays as it was, and the result is false. The new file has the usual
// permissions (0666 less the umask), and a symbolic link at the path is
// replaced, not followed. Anything but a regular file at the temporary name
// (a link, a pipe, a socket, a device) is a stray entry whose name is
// removed; a directory there is left alone and the save uses the next
// temporary name, saveTempPath(file, 1) and so on.
bool saveGame(const GameState& state, const std::filesystem::path& file);

// The temporary file of saves to `file`: beside it, its name plus ".tmp".
// Should a directory take that name, choice 1, 2, … give the names
// "<name>.2.tmp", "<name>.3.tmp", … that saves use instead.
std::filesystem::path saveTempPath(const std::filesystem::path& file, int choice = 0);

// When set, saveGame calls it after the temporary file is written and
// flushed and before the rename: a test's way to stop a save at its most
// fragile moment.
inline void (*beforeSaveRenameHook)() = nullptr;

enum class LoadResult { Loaded, Unreadable };

// Reads the file line by line into totalMoves, levelMoves, points, level,
// secretNumber and upperBound, in this order; each value is
// roundHalfEven(numericValue(line)). LF, CR LF and a lone CR all end a line.
// At least one line is read, so an empty file sets totalMoves to 0; missing
// lines leave their fields as they were and lines after the sixth are not
// read. guessText is never touched. Values are taken as they are, whatever
// they are. Unreadable when the path is not a regular file, reading fails,
// or the file goes on past SaveReadLimit bytes without having given six
// lines; the state is then unchanged.
LoadResult loadGame(GameState& state, const std::filesystem::path& file);

// The same rules on a file's contents in memory. Contents longer than
// SaveReadLimit stand for a file that goes on past the limit: only their
// first SaveReadLimit bytes are looked at.
LoadResult loadGameFromText(GameState& state, std::string_view contents);

}  // namespace numberguess
