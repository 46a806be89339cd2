#include "game/save_file.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rgui/gui/rounding.hpp>
#include "game/number_text.hpp"

namespace numberguess {
namespace {

constexpr int SaveLineCount = 6;
// Longer names are cut before ".tmp" is added, so the temporary name still
// fits within a file-name length limit.
constexpr std::size_t TempNameStemLimit = 200;
// The older per-process temporary names cut the save's name shorter.
constexpr std::size_t LegacyTempNameStemLimit = 100;
// Opening the temporary file is tried again when another save renamed it
// away while this one waited for the lock; more rounds than this mean
// something keeps replacing it, and the save gives up.
constexpr int LockAttempts = 100;
// Temporary names tried when directories stand in the way of the first.
constexpr int TempNameChoices = 8;

// Line order of the file.
constexpr int GameState::*SavedFields[SaveLineCount] = {
    &GameState::totalMoves, &GameState::levelMoves,   &GameState::points,
    &GameState::level,      &GameState::secretNumber, &GameState::upperBound,
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor& operator=(FileDescriptor&&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// O_NONBLOCK keeps a pipe named like the save from stalling the open; the
// regular-file check then rejects it.
FileDescriptor openRegularFileForReading(const std::filesystem::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) return fd;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return FileDescriptor(-1);
    return fd;
}

bool writeAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path directoryOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// Makes the rename itself durable; the save has already taken effect, so a
// failure here is not reported.
void syncDirectoryOf(const std::filesystem::path& file) {
    FileDescriptor fd(::open(directoryOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// What stands at a temporary name that the save cannot open as its file.
enum class Obstacle { None, Removed, Directory };

// A symbolic link, a pipe, a socket or a device at the temporary name is a
// stray entry, never a save in progress: only the name is removed, as `rm`
// would, so nothing it leads to is touched. A directory may hold someone's
// files and is left alone; the save moves on to another name.
Obstacle clearStrayEntry(const std::filesystem::path& tempPath) {
    struct stat named {};
    if (::lstat(tempPath.c_str(), &named) != 0) return Obstacle::None;
    if (S_ISDIR(named.st_mode)) return Obstacle::Directory;
    if (S_ISREG(named.st_mode)) return Obstacle::None;
    ::unlink(tempPath.c_str());
    return Obstacle::Removed;
}

// Opens the temporary file at one name, creating it when needed, and takes
// its lock. The lock belongs to the file, not the name: a save that waited
// while another renamed the file over the target would hold the lock of the
// save file itself. So once locked, the name must still lead to the locked
// file; otherwise the name is opened again. Nothing is emptied before the
// lock is held, so the other save's lines are never cut short. Sets
// `directory` when a directory stands at the name.
FileDescriptor openLockedTempAt(const std::filesystem::path& tempPath, bool& directory) {
    directory = false;
    for (int attempt = 0; attempt < LockAttempts; ++attempt) {
        // O_NONBLOCK: a pipe at the name neither stalls the open nor the save.
        FileDescriptor fd(
            ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666));
        struct stat opened {};
        const bool regular = fd.valid() && ::fstat(fd.get(), &opened) == 0 && S_ISREG(opened.st_mode);
        if (!regular) {
            // A link (ELOOP), a pipe without a reader or a socket (ENXIO), a
            // directory (EISDIR), or an opened pipe or device.
            const bool mayBeStray = fd.valid() || errno == ELOOP || errno == ENXIO || errno == EISDIR;
            const Obstacle obstacle = mayBeStray ? clearStrayEntry(tempPath) : Obstacle::None;
            if (obstacle == Obstacle::Directory) directory = true;
            if (obstacle != Obstacle::Removed) return FileDescriptor(-1);
            continue;
        }
        // A second name of the file would let the save empty some other
        // file; only the name is removed, and a new file made.
        if (opened.st_nlink > 1) {
            ::unlink(tempPath.c_str());
            continue;
        }
        // A file system without advisory locks still saves; only two games
        // saving at the same instant could then meet.
        while (::flock(fd.get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat named {};
        if (::lstat(tempPath.c_str(), &named) == 0 && sameFile(opened, named)) return fd;
    }
    return FileDescriptor(-1);
}

// The first temporary name without a directory in its way, opened and
// locked. Every save tries the names in the same order, so two games still
// meet at one file and take turns.
FileDescriptor openLockedTemp(const std::filesystem::path& file, std::filesystem::path& tempPath) {
    for (int choice = 0; choice < TempNameChoices; ++choice) {
        tempPath = saveTempPath(file, choice);
        bool directory = false;
        FileDescriptor fd = openLockedTempAt(tempPath, directory);
        if (fd.valid() || !directory) return fd;
    }
    return FileDescriptor(-1);
}

bool allDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The process id in an older temporary name "<stem>.<pid>-<n>.tmp", or 0.
pid_t legacyTempOwner(const std::string& name, const std::string& stem) {
    constexpr std::string_view suffix = ".tmp";
    if (name.size() <= stem.size() + suffix.size() || !name.starts_with(stem) || !name.ends_with(suffix)) return 0;
    const std::string_view middle(name.data() + stem.size(), name.size() - stem.size() - suffix.size());
    const std::size_t dash = middle.find('-');
    if (dash == std::string_view::npos || !allDigits(middle.substr(0, dash)) || !allDigits(middle.substr(dash + 1)) ||
        dash > 9)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(middle.substr(0, dash))));
}

// Removes temporary files of the older naming that crashed saves left
// behind. A file whose process still runs may be a save in progress and
// stays.
void removeLegacyTemps(const std::filesystem::path& file) {
    const std::string stem = file.filename().string().substr(0, LegacyTempNameStemLimit) + '.';
    std::error_code error;
    std::filesystem::directory_iterator entries(directoryOf(file), error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        const pid_t owner = legacyTempOwner(name, stem);
        if (owner > 0 && ::kill(owner, 0) != 0 && errno == ESRCH) ::unlink(entry.path().c_str());
    }
}

// Collects up to six line values. A line ends at LF, CR LF or a lone CR.
class LineCollector {
public:
    // Feeds text; whatever follows the end of the sixth line is not looked at.
    void add(std::string_view text) {
        while (!text.empty() && !full()) {
            if (afterCarriageReturn_) {
                afterCarriageReturn_ = false;
                if (text.front() == '\n') {
                    text.remove_prefix(1);
                    continue;
                }
            }
            // Two searches for single bytes run as memchr, much quicker on long lines than a byte loop.
            const std::size_t end = std::min(text.find('\r'), text.find('\n'));
            const std::string_view part = text.substr(0, end);
            if (!part.empty()) {
                lineStarted_ = true;
                line_.append(part);
            }
            if (end == std::string_view::npos) return;
            afterCarriageReturn_ = text[end] == '\r';
            endLine();
            text.remove_prefix(end + 1);
        }
    }

    // At the end of the file: an unterminated last line still counts, and
    // so does the one empty line of an empty file.
    void finish() {
        if (lineStarted_ || lineCount_ == 0) endLine();
    }

    bool full() const { return lineCount_ >= SaveLineCount; }
    int lineCount() const { return lineCount_; }
    int value(int line) const { return values_[line]; }

private:
    void endLine() {
        if (lineCount_ < SaveLineCount) values_[lineCount_++] = rgui::roundHalfEven(numericValue(line_));
        line_.clear();
        lineStarted_ = false;
    }

    std::string line_;
    bool lineStarted_ = false;
    bool afterCarriageReturn_ = false;
    int lineCount_ = 0;
    int values_[SaveLineCount] = {};
};

}  // namespace

std::filesystem::path saveTempPath(const std::filesystem::path& file, int choice) {
    std::string name = file.filename().string().substr(0, TempNameStemLimit);
    if (choice > 0) {
        name += '.';
        name += std::to_string(choice + 1);
    }
    name += ".tmp";
    return directoryOf(file) / name;
}

bool saveFileExists(const std::filesystem::path& file) { return openRegularFileForReading(file).valid(); }

bool deleteSaveFile(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) return errno == ENOENT;
    // Makes the removal durable, as a save is: in a browser this is what
    // stores the directory without the file.
    syncDirectoryOf(file);
    return true;
}

std::string saveText(const GameState& state) {
    std::string contents;
    for (const auto field : SavedFields) {
        contents += formatNumber(state.*field);
        contents += "\r\n";
    }
    return contents;
}

bool saveGame(const GameState& state, const std::filesystem::path& file) {
    std::filesystem::path tempPath;
    FileDescriptor temp = openLockedTemp(file, tempPath);
    if (!temp.valid()) return false;

    // A crashed save may have left lines of its own in the file.
    const bool written =
        ::ftruncate(temp.get(), 0) == 0 && writeAll(temp.get(), saveText(state)) && ::fsync(temp.get()) == 0;
    if (written && beforeSaveRenameHook) beforeSaveRenameHook();
    // The lock is held until the descriptor closes on return, after the
    // rename or the removal.
    if (written && ::rename(tempPath.c_str(), file.c_str()) == 0) {
        syncDirectoryOf(file);
        removeLegacyTemps(file);
        return true;
    }
    ::unlink(tempPath.c_str());
    return false;
}

LoadResult loadGameFromText(GameState& state, std::string_view contents) {
    const bool wholeFile = contents.size() <= SaveReadLimit;
    LineCollector lines;
    lines.add(contents.substr(0, SaveReadLimit));
    if (!lines.full()) {
        if (!wholeFile) return LoadResult::Unreadable;
        lines.finish();
    }
    for (int line = 0; line < lines.lineCount(); ++line)
        state.*SavedFields[line] = lines.value(line);
    return LoadResult::Loaded;
}

LoadResult loadGame(GameState& state, const std::filesystem::path& file) {
    FileDescriptor fd = openRegularFileForReading(file);
    if (!fd.valid()) return LoadResult::Unreadable;

    // One byte past the limit tells whether the file goes on.
    std::string contents(SaveReadLimit + 1, '\0');
    std::size_t filled = 0;
    while (filled < contents.size()) {
        const ssize_t n = ::read(fd.get(), contents.data() + filled, contents.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LoadResult::Unreadable;
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    contents.resize(filled);
    return loadGameFromText(state, contents);
}

}  // namespace numberguess
