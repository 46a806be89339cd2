/*
 * Saves, loads and deletes the six-number save file on the real file system, each test in a
 * temporary directory of its own. Game states are built from a list of six numbers and flattened
 * again for comparison, both in the order of the file's lines. Many tests also compare the sorted
 * directory listing, so that a temporary file left behind shows up. The later tests put obstacles
 * at the temporary name, cut writing short, or fork children that are killed or save at the same
 * time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include "game/game_state.hpp"
#include "game/save_file.hpp"

namespace numberguess {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps CR LF pairs and NUL bytes as given, and truncation drops the bytes of an
// earlier case. The assertion returns only from this helper: the test is marked as failed, but the
// caller runs on.
void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The order is that of the lines in the file. guessText is left out because it is not saved.
std::vector<int> savedFields(const GameState& s) {
    return {s.totalMoves, s.levelMoves, s.points, s.level, s.secretNumber, s.upperBound};
}

GameState stateWith(const std::vector<int>& fields) {
    GameState s;
    s.totalMoves = fields[0];
    s.levelMoves = fields[1];
    s.points = fields[2];
    s.level = fields[3];
    s.secretNumber = fields[4];
    s.upperBound = fields[5];
    return s;
}

// The example game: level 2, 3 level moves, 10 in total, 14 points, secret 321, bound 400.
const GameState ExampleGame = stateWith({10, 3, 14, 2, 321, 400});
const std::string ExampleBytes = "10\r\n3\r\n14\r\n2\r\n321\r\n400\r\n";

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "savefile-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / SaveFileName;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Directory iteration has no fixed order, so the names are sorted by byte, capitals first:
    // Savefile.sav comes before other.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    fs::path file;
};

TEST_F(SaveFileTest, WritesExactlySixCrLfLinesAndNothingBeside) {
    ASSERT_TRUE(saveGame(ExampleGame, file));
    EXPECT_EQ(readBytes(file), ExampleBytes);
    EXPECT_EQ(entries(), std::vector<std::string>{SaveFileName});
}

TEST_F(SaveFileTest, RoundTripRestoresEveryFieldButNotTheGuess) {
    const std::vector<std::vector<int>> games = {
        savedFields(ExampleGame),
        {0, 0, -5, 0, -321, -200},
        {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
    };
    for (const auto& fields : games) {
        ASSERT_TRUE(saveGame(stateWith(fields), file));
        GameState loaded;
        loaded.guessText = "57";
        ASSERT_EQ(loadGame(loaded, file), LoadResult::Loaded);
        EXPECT_EQ(savedFields(loaded), fields);
        EXPECT_EQ(loaded.guessText, "57");
    }
    EXPECT_EQ(readBytes(file),
              "2147483647\r\n-2147483648\r\n2147483647\r\n-2147483648\r\n"
              "2147483647\r\n-2147483648\r\n");
}

TEST_F(SaveFileTest, DamagedFilesLoadLineByLine) {
    // Fields in file order: totalMoves, levelMoves, points, level, secretNumber, upperBound.
    const std::vector<int> before = {9, 4, 5, 3, 77, 600};
    // Lines that exist replace their field, missing ones leave the value from before. An empty
    // file still counts as one empty line, which reads as 0, but a final line end opens no further
    // line: two lines set two fields. Numbers beyond int stop at INT_MAX or INT_MIN, d works as an
    // exponent mark (1d1 is 10) and &H starts a hexadecimal number (&HFF is 255). Halves go to the
    // even neighbour: 7.5 gives 8, 6.5 gives 6.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> expected;
    } cases[] = {
        {"empty", "", {0, 4, 5, 3, 77, 600}},
        {"two lines", "10\r\n3\r\n", {10, 3, 5, 3, 77, 600}},
        {"last line unterminated", "10\r\n3", {10, 3, 5, 3, 77, 600}},
        {"extra lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n", {1, 2, 3, 4, 5, 6}},
        {"LF only", "1\n2\n3\n4\n5\n6\n", {1, 2, 3, 4, 5, 6}},
        {"lone CR", "1\r2\r3", {1, 2, 3, 3, 77, 600}},
        {"empty lines", "\r\n\r\n\r\n", {0, 0, 0, 3, 77, 600}},
        {"halves to even", "7.5\r\n6.5\r\n-2.5\r\n1d1\r\n", {8, 6, -2, 10, 77, 600}},
        {"out of range",
         "99999999999\r\n-99999999999\r\n1e999\r\n-1e999\r\nabc\r\n&HFF\r\n",
         {INT_MAX, INT_MIN, INT_MAX, INT_MIN, 0, 255}},
        {"binary junk", std::string("  42\0junk\n\xff\xfe\x80\n\0\0\0\n", 16), {42, 0, 0, 3, 77, 600}},
        {"blanks before the number", std::string(10'000, ' ') + "57xyz\r\n", {57, 4, 5, 3, 77, 600}},
    };
    for (const auto& c : cases) {
        writeBytes(file, c.bytes);
        GameState state = stateWith(before);
        EXPECT_EQ(loadGame(state, file), LoadResult::Loaded) << c.name;
        EXPECT_EQ(savedFields(state), c.expected) << c.name;
    }
}

// Nobody writes to the pipe, so a plain blocking open for reading would hang the test: the kind of
// entry has to be settled without waiting. A refused load must also leave the state as it was.
TEST_F(SaveFileTest, SomethingOtherThanAFileIsNoSave) {
    const fs::path missing = dir / "missing.sav";
    const fs::path directory = dir / "directory.sav";
    const fs::path pipe = dir / "pipe.sav";
    fs::create_directory(directory);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    for (const auto& path : {missing, directory, pipe}) {
        EXPECT_FALSE(saveFileExists(path)) << path;
        GameState state = ExampleGame;
        EXPECT_EQ(loadGame(state, path), LoadResult::Unreadable) << path;
        EXPECT_EQ(savedFields(state), savedFields(ExampleGame)) << path;
    }
}

TEST_F(SaveFileTest, DeleteRemovesOnlyAFile) {
    ASSERT_TRUE(saveGame(ExampleGame, file));
    EXPECT_TRUE(saveFileExists(file));
    EXPECT_TRUE(deleteSaveFile(file));
    EXPECT_FALSE(saveFileExists(file));
    EXPECT_TRUE(deleteSaveFile(file));  // nothing left to remove

    // The directory is empty, so a general call such as fs::remove would delete it. The false
    // result shows that directories are refused.
    fs::create_directory(file);
    EXPECT_FALSE(deleteSaveFile(file));
    EXPECT_TRUE(fs::is_directory(file));
}

TEST_F(SaveFileTest, FailedSaveLeavesNoTraces) {
    const fs::path inMissingDirectory = dir / "missing" / SaveFileName;
    const fs::path directoryAsTarget = dir / "occupied";
    fs::create_directory(directoryAsTarget);

    EXPECT_FALSE(saveGame(ExampleGame, inMissingDirectory));
    EXPECT_FALSE(saveGame(ExampleGame, directoryAsTarget));
    EXPECT_TRUE(fs::is_directory(directoryAsTarget));
    EXPECT_EQ(entries(), std::vector<std::string>{"occupied"});
}

// A file-size limit makes writing fail part-way, as a full disk would, even for root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored the write fails with an error instead, so this comes before the limit is set.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Only the soft limit is lowered, so the destructor can raise it again without special
        // rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(SaveFileTest, InterruptedSaveKeepsTheOldFile) {
    ASSERT_TRUE(saveGame(ExampleGame, file));

    bool saved = true;
    {
        // The new text has 18 bytes, six lines of three, so writing breaks off in the third line.
        // The block lifts the limit before the checks run.
        FileSizeLimit limit(8);
        saved = saveGame(stateWith({1, 2, 3, 4, 5, 6}), file);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(file), ExampleBytes);
    EXPECT_EQ(entries(), std::vector<std::string>{SaveFileName});
}

TEST_F(SaveFileTest, LargeFilesAreReadOnlyUpToTheLimit) {
    const std::vector<int> before = {9, 4, 5, 3, 77, 600};
    const std::string sixLines = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n";
    // Blanks before the first number are skipped, so the filler moves the line ends without
    // changing the values. Filler and the 18 bytes of sixLines together are exactly SaveReadLimit
    // long. With two blanks more, the digit 6 is the last byte within the limit and its line end
    // lies beyond, so the whole load is refused although five lines were complete.
    const std::string filler(SaveReadLimit - sixLines.size(), ' ');
    const struct {
        const char* name;
        std::string bytes;
        LoadResult result;
        std::vector<int> expected;
    } cases[] = {
        {"six lines ending at the limit", filler + sixLines, LoadResult::Loaded, {1, 2, 3, 4, 5, 6}},
        {"sixth line ending past the limit", filler + "  " + sixLines, LoadResult::Unreadable, before},
        {"short file within the limit", filler + "1\r\n2", LoadResult::Loaded, {1, 2, 5, 3, 77, 600}},
        {"10 MB without line breaks", std::string(10'000'000, 'x'), LoadResult::Unreadable, before},
        {"10 MB line then six lines", std::string(10'000'000, '7') + "\n" + sixLines, LoadResult::Unreadable, before},
        {"six lines then 10 MB", sixLines + std::string(10'000'000, '7'), LoadResult::Loaded, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        writeBytes(file, c.bytes);
        GameState state = stateWith(before);
        EXPECT_EQ(loadGame(state, file), c.result) << c.name;
        EXPECT_EQ(savedFields(state), c.expected) << c.name;
        GameState fromText = stateWith(before);
        EXPECT_EQ(loadGameFromText(fromText, c.bytes), c.result) << c.name;
        EXPECT_EQ(savedFields(fromText), c.expected) << c.name;
    }

    // A sparse file of 4 GiB: reading it to its end would take seconds.
    writeBytes(file, "");
    // The suffix is needed, as 4 << 30 does not fit in an int. The added bytes read as zeros,
    // without a line end.
    fs::resize_file(file, 4ULL << 30);
    GameState state = stateWith(before);
    EXPECT_EQ(loadGame(state, file), LoadResult::Unreadable);
    EXPECT_EQ(savedFields(state), before);
}

// A bare file name has no parent path, so "." stands in for it. The long name yields 204
// characters, 200 and the four of .tmp, below the 255 bytes common file systems allow.
TEST_F(SaveFileTest, TemporaryFileSitsBesideTheSave) {
    EXPECT_EQ(saveTempPath(file), dir / "Savefile.sav.tmp");
    EXPECT_EQ(saveTempPath(SaveFileName), fs::path(".") / "Savefile.sav.tmp");
    const std::string longName(300, 'n');
    EXPECT_EQ(saveTempPath(dir / longName).filename().string().size(), 204u);
}

TEST_F(SaveFileTest, StaleTemporaryFileIsTakenOverNotRead) {
    const fs::path stale = saveTempPath(file);
    // The stale text is 39 bytes long and the new one 24, so overwriting without truncation would
    // leave 15 old bytes behind.
    writeBytes(stale, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n");
    EXPECT_FALSE(saveFileExists(file));

    ASSERT_TRUE(saveGame(ExampleGame, file));
    EXPECT_EQ(readBytes(file), ExampleBytes);  // longer stale lines are not left behind the new ones
    EXPECT_EQ(entries(), std::vector<std::string>{SaveFileName});
}

TEST_F(SaveFileTest, LinkAtTheTemporaryNameLeavesItsFileAlone) {
    const fs::path other = dir / "other";
    writeBytes(other, "precious");
    // Both names now lead to the same data, so truncating or writing through the temporary name
    // would destroy the contents of other.
    fs::create_hard_link(other, saveTempPath(file));
    ASSERT_TRUE(saveGame(ExampleGame, file));
    EXPECT_EQ(readBytes(file), ExampleBytes);
    EXPECT_EQ(readBytes(other), "precious");
    EXPECT_EQ(entries(), (std::vector<std::string>{SaveFileName, "other"}));

    fs::create_symlink(other, saveTempPath(file));
    ASSERT_TRUE(saveGame(stateWith({1, 2, 3, 4, 5, 6}), file));
    EXPECT_EQ(readBytes(file), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
    EXPECT_EQ(readBytes(other), "precious");
    EXPECT_EQ(entries(), (std::vector<std::string>{SaveFileName, "other"}));
}

TEST_F(SaveFileTest, NoStrayEntryAtTheTemporaryNameStopsSaving) {
    const fs::path temp = saveTempPath(file);
    EXPECT_EQ(saveTempPath(file, 1), dir / "Savefile.sav.2.tmp");
    const struct {
        const char* name;
        void (*place)(const fs::path& temp);
        std::vector<std::string> left;  // beside the save, once saved twice
    } cases[] = {
        {"pipe", [](const fs::path& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0600), 0); }, {}},
        {"empty directory", [](const fs::path& t) { fs::create_directory(t); }, {"Savefile.sav.tmp"}},
        {"directory with a file",
         [](const fs::path& t) {
             fs::create_directory(t);
             writeBytes(t / "notes", "kept");
         },
         {"Savefile.sav.tmp"}},
    };
    // A pipe is cleared away, whereas a directory stays, even an empty one, and the save succeeds
    // all the same. Saving twice shows that what the first save left does not stop the next.
    for (const auto& c : cases) {
        c.place(temp);
        ASSERT_TRUE(saveGame(ExampleGame, file)) << c.name;
        EXPECT_EQ(readBytes(file), ExampleBytes) << c.name;
        ASSERT_TRUE(saveGame(stateWith({1, 2, 3, 4, 5, 6}), file)) << c.name;
        EXPECT_EQ(readBytes(file), "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n") << c.name;
        std::vector<std::string> expected = c.left;
        // Savefile.sav is a prefix of the temporary name and sorts before it, so the list keeps
        // the order of entries().
        expected.insert(expected.begin(), SaveFileName);
        EXPECT_EQ(entries(), expected) << c.name;
        std::error_code ignored;
        fs::remove_all(temp, ignored);
        fs::remove(file, ignored);
    }
    EXPECT_TRUE(fs::exists(dir)) << "the directory case must not remove the save's own directory";
}

TEST_F(SaveFileTest, PipeWithAReaderAtTheTemporaryNameGetsNothing) {
    const fs::path temp = saveTempPath(file);
    ASSERT_EQ(::mkfifo(temp.c_str(), 0600), 0);
    // Without O_NONBLOCK this open would wait for a writer. With a reader present, opening the
    // pipe for writing succeeds at once, so a save cannot count on that open failing.
    const int reader = ::open(temp.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_TRUE(saveGame(ExampleGame, file));
    EXPECT_EQ(readBytes(file), ExampleBytes);
    EXPECT_EQ(entries(), std::vector<std::string>{SaveFileName});
    char byte = 0;
    // The descriptor still refers to the pipe after its name is gone. 0 means no writer and -1 an
    // error such as no data yet; 1 would mean that a byte was written into it.
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
}

TEST_F(SaveFileTest, DirectoriesAtEveryTemporaryNameFailTheSaveCleanly) {
    ASSERT_TRUE(saveGame(ExampleGame, file));
    std::vector<std::string> expected{SaveFileName};
    // With these eight names blocked the save has none left to use. If it is changed to try more,
    // this loop must grow with it.
    for (int choice = 0; choice < 8; ++choice) {
        fs::create_directory(saveTempPath(file, choice));
        expected.push_back(saveTempPath(file, choice).filename().string());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_FALSE(saveGame(stateWith({1, 2, 3, 4, 5, 6}), file));
    EXPECT_EQ(readBytes(file), ExampleBytes);
    EXPECT_EQ(entries(), expected);
}

TEST_F(SaveFileTest, LeftoversOfTheOlderTemporaryNamesAreRemoved) {
    // This process is certain to be running, so its number stands for a save in progress.
    // 999999999 lies above the largest process number Linux gives out, so the two Savefile.sav
    // names with it are leftovers.
    const std::string ownPid = std::to_string(::getpid());
    for (const std::string& name : std::vector<std::string>{
             "Savefile.sav.999999999-0.tmp", "Savefile.sav.999999999-17.tmp", "Savefile.sav." + ownPid + "-0.tmp",
             "Savefile.sav.notes.tmp", "Savefile.sav.-1.tmp", "Other.sav.999999999-0.tmp"})
        writeBytes(dir / name, "1\r\n");

    ASSERT_TRUE(saveGame(ExampleGame, file));
    // A process that still runs may be saving; names of another shape are not ours.
    EXPECT_EQ(entries(), (std::vector<std::string>{"Other.sav.999999999-0.tmp", SaveFileName, "Savefile.sav.-1.tmp",
                                                   "Savefile.sav." + ownPid + "-0.tmp", "Savefile.sav.notes.tmp"}));
}

// Runs `body` in a child process and returns its wait status.
template <typename Body>
int inChildProcess(Body body) {
    // The child works on a copy of memory, so what body changes there does not reach the test.
    // _exit skips static destructors and the flushing of copied output buffers.
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

TEST_F(SaveFileTest, SaveKilledBeforeTheRenameLeavesOneTemporaryFileForTheNextSave) {
    ASSERT_TRUE(saveGame(ExampleGame, file));
    for (int kill = 0; kill < 3; ++kill) {
        const int status = inChildProcess([this, kill] {
            // Set in the child only, so the later save in the parent runs without it. SIGKILL
            // cannot be caught, so no cleanup follows.
            beforeSaveRenameHook = [] { ::raise(SIGKILL); };
            saveGame(stateWith({kill, 2, 3, 4, 5, 6}), file);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(readBytes(file), ExampleBytes);
        EXPECT_EQ(entries(), (std::vector<std::string>{SaveFileName, "Savefile.sav.tmp"}));
        // The text is already complete just before the rename, so the save's name passes from one
        // whole file to the next.
        EXPECT_EQ(readBytes(saveTempPath(file)), saveText(stateWith({kill, 2, 3, 4, 5, 6})));
    }

    ASSERT_TRUE(saveGame(stateWith({7, 7, 7, 7, 7, 7}), file));
    EXPECT_EQ(readBytes(file), "7\r\n7\r\n7\r\n7\r\n7\r\n7\r\n");
    EXPECT_EQ(entries(), std::vector<std::string>{SaveFileName});
}

TEST_F(SaveFileTest, TwoGamesSavingAtOnceNeverTearTheFile) {
    // Lines of different lengths, so any mix of the two shows.
    const GameState first = stateWith({1, 1, 1, 1, 1, 1});
    const GameState second = stateWith({-2147483647, 222222222, 33333, 4444, 555555555, 66});
    const std::string allowed[] = {saveText(first), saveText(second)};
    constexpr int SavesEach = 50;

    std::vector<pid_t> children;
    for (const GameState* state : {&first, &second}) {
        const pid_t child = ::fork();
        if (child == 0) {
            for (int i = 0; i < SavesEach; ++i)
                if (!saveGame(*state, file)) ::_exit(1);
            ::_exit(0);
        }
        children.push_back(child);
    }

    int running = 2;
    int torn = 0;
    while (running > 0) {
        const std::string seen = readBytes(file);
        // Empty is let through because the file does not exist until the first save has finished.
        if (!seen.empty() && seen != allowed[0] && seen != allowed[1]) ++torn;
        int status = 0;
        for (pid_t& child : children) {
            // WNOHANG returns at once, so reading goes on while the children save. A collected
            // child is set to 0 and skipped, since 0 would make waitpid look at the whole process
            // group.
            if (child > 0 && ::waitpid(child, &status, WNOHANG) == child) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a save failed";
                child = 0;
                --running;
            }
        }
    }
    EXPECT_EQ(torn, 0);
    const std::string last = readBytes(file);
    EXPECT_TRUE(last == allowed[0] || last == allowed[1]) << last;
    EXPECT_EQ(entries(), std::vector<std::string>{SaveFileName});
}

}  // namespace
}  // namespace numberguess
