// libFuzzer target: the number-guessing game played with frames decoded
// from the input, its rules checked after every pass (GameFuzzDriver).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "fuzz/game_fuzz_driver.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/display.hpp>

namespace {

// Keeps one driver for the whole process. LLVMFuzzerInitialize makes a temporary directory, opens
// a headless screen and builds the driver on both; LLVMFuzzerTestOneInput then hands it each
// input. A broken rule is printed and aborts, which libFuzzer records as a crash.
numberguess::fuzzing::GameFuzzDriver* driver = nullptr;
std::filesystem::path directory;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "game-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    directory = pattern;
    std::atexit([] { std::filesystem::remove_all(directory); });

    auto backend = std::make_unique<rgui::HeadlessBackend>();
    // Taken before the move below empties the pointer; the driver must play on the very object the
    // screen uses.
    rgui::HeadlessBackend& display = *backend;
    rgui::useDisplayBackend(std::move(backend));
    if (!rgui::openScreen()) std::abort();
    // Constructed after the atexit call, so it is destroyed before that handler removes the
    // directory.
    static numberguess::fuzzing::GameFuzzDriver instance(display, directory);
    driver = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = driver->run({data, size});
    if (!problem.empty()) {
        std::fprintf(stderr, "game rule broken at %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
