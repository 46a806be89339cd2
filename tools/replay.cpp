// rgui-replay: plays a recording or an input script of the game or the
// gallery headless, and checks it or turns it into an animated GIF.
//
//     rgui-replay FILE [--gif OUT.gif] [--pictures DIR] [--shows PICTURE.png ...] [--final PICTURE.png]
//
// The file's @program note names the program ("numberguess" or
// "rgui-gallery"); a game's file also carries its seed and the save file it
// found. A recording (its frames carry picture fingerprints) is checked poll
// by poll: the first difference stops the replay with the frame, the line
// and the poll's time, and writes FILE's name with .diverged.png (what the
// replay showed) and .matched.png (the latest picture that agreed), the
// rectangle in which they differ outlined in red. It runs these two
// programs only; a toolkit user replays recordings of their own program
// with rgui::testing::replayRecording (<rgui/testing.hpp>), which does the
// same for any program.
// --shows: the pictures shown include these, in this order; --final: the
// last picture shown is this one (both pixel for pixel, alpha ignored).
// --gif: every picture shown, each lasting as long as the session showed it,
// drawn through giflib. --pictures: every picture shown as DIR/0001.png,
// DIR/0002.png, ... Exit status 0 when everything agrees, 1 when not,
// 2 on a usage error.

#include <fcntl.h>
#include <gif_lib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "demo/gallery_screen.hpp"
#include "game/game.hpp"
#include "game/game_recording.hpp"
#include "game/save_file.hpp"
#include "tools/replay.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/backends/recording.hpp>
#include <rgui/display/display.hpp>
#include <rgui/display/png_file.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/testing.hpp>

namespace {

constexpr rgui::Colour Rgb = 0x00FFFFFF;

// A program that runs pass by pass.
class Program {
public:
    virtual ~Program() = default;
    // False once the program has ended.
    virtual bool runPass() = 0;
};

class GameProgram final : public Program {
public:
    GameProgram(std::uint64_t seed, const std::filesystem::path& saveFile)
        : game_(numberguess::RandomSource(seed), saveFile) {}
    bool start() { return game_.start(); }
    bool runPass() override { return game_.runPass(); }

private:
    numberguess::Game game_;
};

class GalleryProgram final : public Program {
public:
    bool start() {
        rgui::SchemeSetByProgram = 0;
        rgui::guiApplyScheme();
        return gallery::galleryShowPage(gallery_, gallery::PageButtons);
    }
    bool runPass() override { return gallery::galleryRunPass(gallery_); }

private:
    gallery::Gallery gallery_;
};

// A directory of its own for the game's save file, removed at the end.
class TemporaryDirectory {
public:
    // Empty path() when it cannot be made (TMPDIR naming no folder, say).
    TemporaryDirectory() {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::temp_directory_path(error);
        if (error) return;
        std::string pattern = (base / "rgui-replay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;
    ~TemporaryDirectory() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Pixel for pixel, alpha ignored.
bool samePicture(const rgui::Image& a, const rgui::Image& b) {
    const rgui::PixelRect differing = rgui::testing::differingRect(a, b);
    return differing.width == 0 || differing.height == 0;
}

// --- GIF ------------------------------------------------------------------

using Rect = rgui::PixelRect;

// A palette of at most 256 exact colours in ascending order, with the index
// of each colour.
struct Palette {
    std::vector<rgui::Colour> colours;
    std::map<rgui::Colour, int> index;
};

// Adds the pixels' colours to `palette`; false once it would hold more than 256.
bool addColours(Palette& palette, const std::vector<rgui::Colour>& pixels) {
    for (const rgui::Colour colour : pixels)
        if (palette.index.emplace(colour, 0).second && palette.index.size() > 256) return false;
    return true;
}

// Numbers the colours in ascending order.
void numberColours(Palette& palette) {
    int next = 0;
    palette.colours.clear();
    for (auto& [colour, index] : palette.index) {
        index = next++;
        palette.colours.push_back(colour);
    }
}

ColorMapObject* makeColourMap(const std::vector<rgui::Colour>& colours) {
    int size = 2;
    while (size < static_cast<int>(colours.size()))
        size *= 2;
    std::vector<GifColorType> entries(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < colours.size(); ++i)
        entries[i] = {static_cast<GifByteType>(colours[i] >> 16), static_cast<GifByteType>(colours[i] >> 8),
                      static_cast<GifByteType>(colours[i])};
    return GifMakeMapObject(size, entries.data());
}

// A frame's pixels (the rectangle's, row by row) as palette indices: exact
// where the whole animation has at most 256 colours (one palette for all
// frames), else a palette of the frame's own, exact or quantised by giflib.
bool frameIndices(const std::vector<rgui::Colour>& pixels, const Rect& rect, const Palette* global,
                  std::vector<GifByteType>& indices, ColorMapObject*& localMap) {
    const std::size_t count = pixels.size();
    indices.resize(count);
    localMap = nullptr;
    if (global) {
        for (std::size_t i = 0; i < count; ++i)
            indices[i] = static_cast<GifByteType>(global->index.at(pixels[i]));
        return true;
    }
    Palette own;
    if (addColours(own, pixels)) {
        numberColours(own);
        for (std::size_t i = 0; i < count; ++i)
            indices[i] = static_cast<GifByteType>(own.index.at(pixels[i]));
        localMap = makeColourMap(own.colours);
        return localMap != nullptr;
    }
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i) {
        red[i] = static_cast<GifByteType>(pixels[i] >> 16);
        green[i] = static_cast<GifByteType>(pixels[i] >> 8);
        blue[i] = static_cast<GifByteType>(pixels[i]);
    }
    int size = 256;
    std::vector<GifColorType> colours(256);
    if (GifQuantizeBuffer(static_cast<unsigned>(rect.width), static_cast<unsigned>(rect.height), &size, red.data(),
                          green.data(), blue.data(), indices.data(), colours.data()) == GIF_ERROR)
        return false;
    localMap = GifMakeMapObject(256, colours.data());
    return localMap != nullptr;
}

// How long a frame shown at `from` stays until the next one at `to`, in
// centiseconds, as a GIF can say it. Computed in floating point: recorded
// times can be as large as the clock ever read.
int frameDelay(double from, double to) {
    constexpr double ShortestDelay = 2;  // browsers show 0 and 1 as a tenth of a second
    const double delay = std::round(to * 100) - std::round(from * 100);
    if (!(delay >= ShortestDelay)) return static_cast<int>(ShortestDelay);
    return static_cast<int>(std::min(delay, 65535.0));
}

// The animation of every picture shown, kept on its way in a temporary file
// rather than in memory: the palette of a GIF comes before its frames, and
// is only known once the last picture has been shown. Each picture is kept
// as the rectangle where it differs from the one before, and written there
// when the next one comes (which says how long it lasted).
class GifFrames {
public:
    GifFrames() : file_(std::tmpfile()) {}
    ~GifFrames() {
        if (file_) std::fclose(file_);
    }
    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;

    // A picture shown at `seconds`, `rect` where it differs from the one before.
    void add(const rgui::Image& picture, const Rect& rect, double seconds) {
        if (count_ == 0) {
            width_ = picture.width();
            height_ = picture.height();
        }
        if (pending_) writePending(frameDelay(pendingSeconds_, seconds));
        pendingRect_ = rect;
        pendingSeconds_ = seconds;
        pixels_.clear();
        for (int y = 0; y < rect.height; ++y)
            for (int x = 0; x < rect.width; ++x)
                pixels_.push_back(picture.pixel(rect.x + x, rect.y + y) & Rgb);
        if (global_ && !addColours(*global_, pixels_)) global_.reset();
        pending_ = true;
        ++count_;
    }

    // Writes the looping GIF: the first picture whole, each later one as its
    // rectangle, each shown until the next one's time (the last for
    // LastFrameHold centiseconds).
    bool write(const std::string& path, std::string& failure);

private:
    struct Record {
        Rect rect;
        int delay;
    };

    void writePending(int delay) {
        const Record record{pendingRect_, delay};
        if (file_ && (std::fwrite(&record, sizeof record, 1, file_) != 1 ||
                      std::fwrite(pixels_.data(), sizeof(rgui::Colour), pixels_.size(), file_) != pixels_.size()))
            writeFailed_ = true;
        pending_ = false;
    }

    std::FILE* file_;
    bool writeFailed_ = false;
    std::size_t count_ = 0;
    int width_ = 0, height_ = 0;
    std::optional<Palette> global_ = Palette{};
    bool pending_ = false;
    Rect pendingRect_{};
    double pendingSeconds_ = 0;
    std::vector<rgui::Colour> pixels_;
};

bool GifFrames::write(const std::string& path, std::string& failure) {
    constexpr int LastFrameHold = 300;
    if (count_ == 0) {
        failure = "the program showed no picture";
        return false;
    }
    if (pending_) writePending(LastFrameHold);
    if (!file_ || writeFailed_ || std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
        failure = "cannot keep the animation's frames in a temporary file";
        return false;
    }
    if (global_) numberColours(*global_);

    // Opened here rather than by giflib, which would make the file private.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (descriptor < 0) {
        failure = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    int error = 0;
    GifFileType* gif = EGifOpenFileHandle(descriptor, &error);
    if (!gif) {
        ::close(descriptor);
        failure = "cannot create " + path + ": " + GifErrorString(error);
        return false;
    }
    EGifSetGifVersion(gif, true);
    ColorMapObject* globalMap = global_ ? makeColourMap(global_->colours) : nullptr;
    bool good = EGifPutScreenDesc(gif, width_, height_, 8, 0, globalMap) == GIF_OK;
    GifFreeMapObject(globalMap);
    // Loop for ever.
    static const GifByteType Netscape[] = "NETSCAPE2.0";
    static const GifByteType Loop[] = {1, 0, 0};
    good = good && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, Netscape) == GIF_OK && EGifPutExtensionBlock(gif, 3, Loop) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;

    std::vector<GifByteType> indices;
    bool readFailed = false;
    for (std::size_t i = 0; good && i < count_; ++i) {
        Record record{};
        if (std::fread(&record, sizeof record, 1, file_) != 1) {
            readFailed = true;
            break;
        }
        const Rect& rect = record.rect;
        pixels_.resize(static_cast<std::size_t>(rect.width) * static_cast<std::size_t>(rect.height));
        if (std::fread(pixels_.data(), sizeof(rgui::Colour), pixels_.size(), file_) != pixels_.size()) {
            readFailed = true;
            break;
        }
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = record.delay;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        ColorMapObject* localMap = nullptr;
        good = frameIndices(pixels_, rect, global_ ? &*global_ : nullptr, indices, localMap) &&
               EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
               EGifPutImageDesc(gif, rect.x, rect.y, rect.width, rect.height, false, localMap) == GIF_OK;
        GifFreeMapObject(localMap);
        for (int y = 0; good && y < rect.height; ++y)
            good = EGifPutLine(gif, indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(rect.width),
                               rect.width) == GIF_OK;
    }
    if (readFailed) {
        failure = "cannot read the animation's frames back from a temporary file";
        good = false;
    } else if (!good) {
        failure = "cannot write " + path + ": " + GifErrorString(gif->Error);
    }
    if (EGifCloseFile(gif, &error) == GIF_ERROR && good) {
        failure = "cannot write " + path + ": " + GifErrorString(error);
        good = false;
    }
    return good;
}

// Follows the pictures the replay shows, keeping only the latest: checks
// the --shows pictures in order as they come, writes --pictures files and
// GIF frames as they come.
class ShownPictures {
public:
    ShownPictures(std::vector<rgui::Image> shows, std::string picturesDirectory, bool gif)
        : shows_(std::move(shows)), picturesDirectory_(std::move(picturesDirectory)) {
        if (gif) gif_.emplace();
    }

    // A picture shown at `seconds`; one equal to the latest adds nothing.
    void add(const rgui::Image& picture, double seconds) {
        Rect rect{0, 0, picture.width(), picture.height()};
        if (last_) {
            rect = rgui::testing::differingRect(*last_, picture);
            if (rect.width == 0) return;
        }
        last_ = picture;
        ++count_;
        while (nextShow_ < shows_.size() && samePicture(picture, shows_[nextShow_]))
            ++nextShow_;
        if (gif_) gif_->add(picture, rect, seconds);
        if (!picturesDirectory_.empty() && picturesFailure_.empty()) {
            char name[32];
            std::snprintf(name, sizeof name, "%04zu.png", count_);
            const std::string path = (std::filesystem::path(picturesDirectory_) / name).string();
            if (!rgui::writePng(picture, path)) picturesFailure_ = "cannot write " + path;
        }
    }

    // The latest picture; null before the first.
    const rgui::Image* last() const { return last_ ? &*last_ : nullptr; }
    // How many of the --shows pictures were shown, in order.
    std::size_t showsSeen() const { return nextShow_; }
    GifFrames* gif() { return gif_ ? &*gif_ : nullptr; }
    // Why writing the --pictures files failed; empty when it did not.
    const std::string& picturesFailure() const { return picturesFailure_; }

private:
    std::vector<rgui::Image> shows_;
    std::size_t nextShow_ = 0;
    std::string picturesDirectory_;
    std::string picturesFailure_;
    std::optional<rgui::Image> last_;
    std::size_t count_ = 0;
    std::optional<GifFrames> gif_;
};

// --- the replay -------------------------------------------------------------

struct Options {
    std::string file;
    std::string gif;
    std::string pictures;
    std::vector<std::string> shows;
    std::string final;
};

std::optional<Options> readOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--gif" && hasValue) {
            options.gif = argv[++i];
        } else if (word == "--pictures" && hasValue) {
            options.pictures = argv[++i];
        } else if (word == "--shows" && hasValue) {
            options.shows.push_back(argv[++i]);
        } else if (word == "--final" && hasValue) {
            options.final = argv[++i];
        } else if (!word.starts_with("--") && options.file.empty()) {
            options.file = word;
        } else {
            return std::nullopt;
        }
    }
    if (options.file.empty()) return std::nullopt;
    return options;
}

// Where messages go (standard error in the tool).
std::FILE* messages = stderr;

int fail(const std::string& what) {
    // Control bytes (a NUL would end the message early) show as '?'.
    std::string message = "rgui-replay: " + what;
    for (char& c : message)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    message += '\n';
    std::fwrite(message.data(), 1, message.size(), messages);
    return 1;
}

int fail(const std::string& file, const std::string& what) { return fail(file + ": " + what); }

int replay(int argc, char** argv) {
    const std::optional<Options> options = readOptions(argc, argv);
    if (!options) {
        std::fprintf(messages,
                     "usage: rgui-replay FILE [--gif OUT.gif] [--pictures DIR] [--shows PICTURE.png ...] "
                     "[--final PICTURE.png]\n"
                     "Replays a recording or input script of %s or %s headless (its @program note says which).\n"
                     "To replay a recording of your own program, call rgui::testing::replayRecording\n"
                     "(<rgui/testing.hpp>, target rgui::testing) with your program's start and loop pass.\n",
                     numberguess::GameProgramName, gallery::GalleryProgramName);
        return 2;
    }
    const std::string& file = options->file;
    std::string failure;
    const std::optional<rgui::Recording> recording = rgui::readRecording(file, &failure);
    if (!recording) return fail(file, failure);
    // A damaged line before the first frame may hide the notes the replay
    // needs; then that damage is the reason a note is missing.
    const std::string damagedNotes =
        recording->frames.empty() && recording->damagedLine != 0
            ? "line " + std::to_string(recording->damagedLine) + ": cannot be read: " + recording->damage
            : std::string();
    const std::string* program = recording->note("program");
    if (!program) return fail(file, damagedNotes.empty() ? "no @program note says which program to run" : damagedNotes);

    const bool isGame = *program == numberguess::GameProgramName;
    if (!isGame && *program != gallery::GalleryProgramName) {
        const bool longName = program->size() > 40;
        return fail(file, "cannot replay the program \"" + program->substr(0, 40) + (longName ? "...\"" : "\"") +
                              ": rgui-replay runs only \"" + std::string(numberguess::GameProgramName) + "\" and \"" +
                              gallery::GalleryProgramName +
                              "\"; replay your own program's recordings with rgui::testing::replayRecording "
                              "(<rgui/testing.hpp>)");
    }
    std::vector<rgui::Image> shows;
    for (const std::string& path : options->shows) {
        std::optional<rgui::Image> expected = rgui::readPng(path);
        if (!expected) return fail(file, "cannot read the picture " + path);
        shows.push_back(std::move(*expected));
    }

    TemporaryDirectory directory;
    std::unique_ptr<Program> running;
    std::string startFailure;
    const auto start = [&](const rgui::Recording&) {
        if (!isGame) {
            auto tour = std::make_unique<GalleryProgram>();
            if (!tour->start()) startFailure = "not enough memory to start the gallery";
            running = std::move(tour);
            return startFailure.empty();
        }
        if (directory.path().empty()) {
            startFailure = "cannot make a directory for the save file";
            return false;
        }
        const std::filesystem::path saveFile = directory.path() / numberguess::SaveFileName;
        const std::optional<std::uint64_t> seed = numberguess::prepareGameReplay(*recording, saveFile, failure);
        if (!seed) {
            startFailure = damagedNotes.empty() ? failure : damagedNotes;
            return false;
        }
        auto game = std::make_unique<GameProgram>(*seed, saveFile);
        if (!game->start()) startFailure = "not enough memory to start the game";
        running = std::move(game);
        return startFailure.empty();
    };
    ShownPictures shown(std::move(shows), options->pictures, !options->gif.empty());
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    const rgui::testing::Comparison played = rgui::testing::replayRecording(
        display, *recording, file, start, [&] { return running->runPass(); },
        [&](const rgui::Image& picture, double seconds) { shown.add(picture, seconds); });
    if (!startFailure.empty()) return fail(file, startFailure);
    if (!played) return fail(played.message);

    // The pictures the window showed, in the order it showed them.
    if (shown.showsSeen() < options->shows.size())
        return fail(file, "the replay never shows " + options->shows[shown.showsSeen()] + " (after the pictures before it)");
    if (!options->final.empty()) {
        const std::optional<rgui::Image> expected = rgui::readPng(options->final);
        if (!expected) return fail(file, "cannot read the picture " + options->final);
        if (!shown.last() || !samePicture(*shown.last(), *expected)) {
            if (shown.last()) rgui::writePng(*shown.last(), options->final + ".replayed.png");
            return fail(file, "the replay's last picture differs from " + options->final);
        }
    }
    if (shown.gif() && !shown.gif()->write(options->gif, failure)) return fail(file, failure);
    if (!shown.picturesFailure().empty()) return fail(file, shown.picturesFailure());
    rgui::closeScreen();
    return 0;
}

}  // namespace

int replaytool::runReplay(int argc, char** argv, std::FILE* messagesTo) {
    messages = messagesTo;
    int status = 1;
    // Caught so that the stack unwinds and the temporary folder goes too.
    try {
        status = replay(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(messages, "rgui-replay: %s\n", error.what());
    }
    if (rgui::screenIsOpen()) rgui::closeScreen();
    return status;
}
