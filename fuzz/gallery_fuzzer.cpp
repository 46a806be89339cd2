// libFuzzer target: the gallery run with frames decoded from the input, its
// widgets checked after every pass (GalleryFuzzDriver).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/gallery_fuzz_driver.hpp"
#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/display/display.hpp>

namespace {

// Set once by LLVMFuzzerInitialize and used for every input; the object it points to is a static
// there, so it outlives all the inputs.
gallery::fuzzing::GalleryFuzzDriver* driver = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    auto backend = std::make_unique<rgui::HeadlessBackend>();
    // Taken before the move below, which leaves backend null while the driver still needs the
    // object.
    rgui::HeadlessBackend& display = *backend;
    rgui::useDisplayBackend(std::move(backend));
    if (!rgui::openScreen()) std::abort();
    static gallery::fuzzing::GalleryFuzzDriver instance(display);
    driver = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string problem = driver->run({data, size});
    if (!problem.empty()) {
        std::fprintf(stderr, "gallery rule broken at %s\n", problem.c_str());
        // An abort is what libFuzzer counts as a crash, so it keeps the input that led here.
        std::abort();
    }
    return 0;
}
