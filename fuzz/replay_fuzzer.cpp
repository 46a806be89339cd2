// libFuzzer target: rgui-replay on whatever the input holds (at most
// ReplayFuzzLineLimit lines), the GIF included (replay_fuzz_driver.hpp).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "fuzz/replay_fuzz_driver.hpp"

namespace {

// Makes one temporary directory at start-up and replays every input in it, so each run reuses the
// file names of the run before; a reported problem is printed and aborts the process.
std::filesystem::path directory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "replay-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    directory = pattern;
    std::atexit([] { std::filesystem::remove_all(directory); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = replaytool::fuzzing::replayFuzzInput(
        std::string_view(reinterpret_cast<const char*>(data), size), directory);
    if (!result.problem.empty()) {
        std::fprintf(stderr, "replay rule broken: %s\n", result.problem.c_str());
        // Abort skips the atexit handler, so the directory with the failing run's files stays on
        // disk.
        std::abort();
    }
    return 0;
}
