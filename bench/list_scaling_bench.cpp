// How the list view's cost grows with the list it shows: creating and first
// drawing a view, one scroll step, and an idle frame, over lists of 10,
// 10,000 and 1,000,000 entries. The view reads the caller's list in place,
// so its own memory should not grow with the list; the counters say how much
// heap the view itself takes (glibc's allocator statistics, read around the
// creation) and how much the caller's list holds.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include <rgui/display/backends/headless_backend.hpp>
#include <rgui/gui/gui.hpp>
#include <rgui/gui/look.hpp>
#include <rgui/gui/widgets/list_view.hpp>

namespace {

constexpr int Columns = 40;
constexpr int Rows = 10;

rgui::HeadlessBackend* openHeadless() {
    rgui::HeadlessBackend& display = rgui::useHeadlessBackend();
    rgui::openScreen();
    rgui::guiApplyScheme();
    return &display;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

// The caller's list: its array of strings and the texts too long to be kept
// inside a string.
std::size_t listBytes(const rgui::StringList& list) {
    std::size_t bytes = list.capacity() * sizeof(std::string);
    for (const std::string& entry : list)
        if (entry.capacity() > std::string().capacity()) bytes += entry.capacity() + 1;
    return bytes;
}

// Element 0 is never shown; entries 1 ... count read "Eintrag <n>".
rgui::StringList makeList(long long count) {
    rgui::StringList list;
    list.reserve(static_cast<std::size_t>(count) + 1);
    list.emplace_back();
    for (long long i = 1; i <= count; ++i)
        list.push_back("Eintrag " + std::to_string(i));
    return list;
}

// Creating a view over the list and showing it: the view measures the
// longest entry and draws its first page.
void BM_ListViewCreate(benchmark::State& state) {
    const rgui::StringList list = makeList(state.range(0));
    openHeadless();
    std::size_t viewBytes = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        rgui::OwnedRoot root(rgui::guiCreateRoot());
        rgui::Widget* view = rgui::listViewCreate(*root, 10, 10, Columns, Rows, &list);
        rgui::widgetShow(*view);
        viewBytes = heapInUse() - before;
        benchmark::DoNotOptimize(view);
    }
    state.counters["view_bytes"] = static_cast<double>(viewBytes);
    state.counters["list_bytes"] = static_cast<double>(listBytes(list));
    rgui::closeScreen();
}
BENCHMARK(BM_ListViewCreate)->Arg(10)->Arg(10'000)->Arg(1'000'000);

// One step down and back up in the middle of the list (over 10 entries the
// view already shows them all, so the step changes nothing there).
void BM_ListViewScrollStep(benchmark::State& state) {
    const rgui::StringList list = makeList(state.range(0));
    openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* view = rgui::listViewCreate(*root, 10, 10, Columns, Rows, &list);
    rgui::widgetShow(*view);
    const int middle = static_cast<int>(state.range(0) / 2);
    int row = middle;
    for (auto _ : state) {
        row = row == middle ? middle + 1 : middle;
        rgui::listViewScrollTo(*view, row);
        rgui::pollMouse();  // shows the step
    }
    rgui::closeScreen();
}
BENCHMARK(BM_ListViewScrollStep)->Arg(10)->Arg(10'000)->Arg(1'000'000);

// A frame with the view on the screen and nothing happening: the caller's
// poll and dispatch and the view's own nested update.
void BM_ListViewIdleFrame(benchmark::State& state) {
    const rgui::StringList list = makeList(state.range(0));
    rgui::HeadlessBackend* display = openHeadless();
    rgui::OwnedRoot root(rgui::guiCreateRoot());
    rgui::Widget* view = rgui::listViewCreate(*root, 10, 10, Columns, Rows, &list);
    rgui::widgetShow(*view);
    for (auto _ : state) {
        display->queue(rgui::InputFrame{100, 100, 0, {}, {}});
        rgui::guiUpdate(*root, 0, 1);
    }
    rgui::closeScreen();
}
BENCHMARK(BM_ListViewIdleFrame)->Arg(10)->Arg(10'000)->Arg(1'000'000);

}  // namespace
