#include "game/save_file.hpp"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <rgui/gui/rounding.hpp>
#include "game/number_text.hpp"

namespace numberguess {
namespace {

constexpr int SaveLineCount = 6;
constexpr int TempNameAttempts = 100;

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

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now so the caller learns about late write errors.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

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

// Makes the rename itself durable; the save has already taken effect, so a
// failure here is not reported.
void syncDirectoryOf(const std::filesystem::path& file) {
    const std::filesystem::path directory = file.has_parent_path() ? file.parent_path() : ".";
    FileDescriptor fd(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// Collects lines with bounded memory. Leading blanks are dropped as they
// arrive: they do not change a line's value, and dropping them keeps an
// indented number inside the kept prefix.
class LineCollector {
public:
    void add(char c) {
        if (afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            if (c == '\n') return;
        }
        if (c == '\r' || c == '\n') {
            afterCarriageReturn_ = c == '\r';
            endLine();
            return;
        }
        lineStarted_ = true;
        if (line_.empty() && c == ' ') return;
        if (line_.size() < SaveLineLimit) line_ += c;
    }

    // An unterminated last line still counts, and so does the one empty
    // line of an empty file.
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

std::filesystem::path saveTempPath(const std::filesystem::path& file, int attempt) {
    // Cut long names so the suffix still fits within a file-name length limit.
    std::string name = file.filename().string().substr(0, 100);
    name += '.';
    name += std::to_string(::getpid());
    name += '-';
    name += std::to_string(attempt);
    name += ".tmp";
    return file.parent_path() / name;
}

bool saveFileExists(const std::filesystem::path& file) { return openRegularFileForReading(file).valid(); }

bool deleteSaveFile(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0) return errno == ENOENT;
    // Makes the removal durable, as a save is: in a browser this is what
    // stores the directory without the file.
    syncDirectoryOf(file);
    return true;
}

bool saveGame(const GameState& state, const std::filesystem::path& file) {
    std::string contents;
    for (const auto field : SavedFields) {
        contents += formatNumber(state.*field);
        contents += "\r\n";
    }

    std::filesystem::path tempPath;
    int fd = -1;
    for (int attempt = 0; attempt < TempNameAttempts && fd < 0; ++attempt) {
        tempPath = saveTempPath(file, attempt);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    FileDescriptor temp(fd);
    const bool written = writeAll(temp.get(), contents) && ::fsync(temp.get()) == 0;
    if (temp.close() && written && ::rename(tempPath.c_str(), file.c_str()) == 0) {
        syncDirectoryOf(file);
        return true;
    }
    ::unlink(tempPath.c_str());
    return false;
}

LoadResult loadGame(GameState& state, const std::filesystem::path& file) {
    FileDescriptor fd = openRegularFileForReading(file);
    if (!fd.valid()) return LoadResult::Unreadable;

    LineCollector lines;
    char buffer[65536];
    while (!lines.full()) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return LoadResult::Unreadable;
        if (n == 0) {
            lines.finish();
            break;
        }
        for (ssize_t i = 0; i < n && !lines.full(); ++i)
            lines.add(buffer[i]);
    }

    for (int line = 0; line < lines.lineCount(); ++line)
        state.*SavedFields[line] = lines.value(line);
    return LoadResult::Loaded;
}

}  // namespace numberguess
