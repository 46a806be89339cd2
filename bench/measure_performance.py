#!/usr/bin/env python3
"""Measures the game's speed against what the machine allows and writes the
table to docs/performance.md.

    bench/measure_performance.py [--build build/default] [--rounds 5] [--clicks 20]

Every figure is a ratio to a baseline measured in the same run, because the
machine may be busy with other work: the window figures against a plain SDL2
window (bench/plain_sdl_window.cpp) on the same virtual X server, the browser
pages against a page that holds only a canvas, the drawing figures against
plain memory operations in the same benchmark program. Each figure is the
median of several rounds.

Needs the default build with the window tools (tools/install-deps.sh bench
installs what they need, then configure and build again), Xvfb and xdotool;
for the browser figures the web build (cmake --workflow --preset web) and
tests/web's node modules (npm ci there), else those rows are left out.

Only the part of docs/performance.md below its marker line is written; the
text above it is kept as it is.
"""

import argparse
import datetime
import json
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MARKER = "<!-- Everything below this line is written by bench/measure_performance.py. -->"
GAME_TITLE = "Zahlenraten"
GALLERY_TITLE = "rgui-Galerie"
PLAIN_TITLE = "plain SDL window"
SCALE = 2
# Window pixels (scale 2) of the game's widgets, from the picture positions.
OK_BUTTON = (2 * 200, 2 * 150)
GUESS_FIELD = (2 * 100, 2 * 95)
CONTINUE_BUTTON = (2 * 200, 2 * 170)
# The rectangle the game redraws for a press on OK, in window pixels: the
# plain window fills and uploads one of the same size and place.
OK_BUTTON_RECT = (2 * 30, 2 * 130, 2 * 447, 2 * 40)
# The gallery's menu bar: the title "Seite" and the centres of its page items.
PAGE_MENU = (2 * 24, 2 * 8)
PAGE_ITEMS = {page: (2 * 40, 2 * (11 + 20 * page)) for page in (1, 2, 3, 4)}
IDLE_SECONDS = 10.0
# Time left to a program after the last input before its idle cost is read.
SETTLE_SECONDS = 1.0
# How long a click waits after the last one, so that it finds the program at rest.
CLICK_REST_MS = 1000


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


class VirtualScreen:
    """An Xvfb server of 1280 x 1024 on a free display number."""

    def __enter__(self):
        for number in range(71, 99):
            if os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            self.process = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.display = f":{number}"
            for _ in range(100):
                time.sleep(0.05)
                if self.process.poll() is not None:
                    break
                if subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(),
                                  capture_output=True).returncode == 0:
                    return self
            self.process.kill()
            self.process.wait()
        sys.exit("measure_performance: could not start Xvfb")

    def env(self):
        env = dict(os.environ, DISPLAY=self.display)
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait()


class Bench:
    def __init__(self, build, screen):
        self.build = build
        self.screen = screen
        self.timing = os.path.join(build, "bench", "window_timing")

    def tool(self, *args, cwd=None):
        return run([self.timing, *args], env=self.screen.env(), cwd=cwd)

    def start(self, title, program, cwd):
        """Starts a program; returns (pid, milliseconds to its first picture)."""
        out = self.tool("start", title, *program, cwd=cwd)
        values = dict(line.split(" ", 1) for line in out.splitlines())
        return int(values["pid"]), float(values["first_picture_ms"])

    def clicks(self, title, point, count):
        out = self.tool("click", title, str(point[0]), str(point[1]), str(count), "40", str(CLICK_REST_MS))
        return [float(line.split()[1]) for line in out.splitlines() if line.startswith("click_ms")]

    def checksum(self, title):
        return self.tool("checksum", title).split()[1]

    def xdotool(self, *args):
        run(["xdotool", *args], env=self.screen.env())

    def click_at(self, title, point):
        window = run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                     env=self.screen.env()).split()[0]
        self.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1")
        time.sleep(0.3)

    def hold_at(self, title, point):
        """Presses the left button at the point and lets it go there a moment later."""
        window = run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                     env=self.screen.env()).split()[0]
        self.xdotool("mousemove", "--window", window, str(point[0]), str(point[1]), "mousedown", "1")
        time.sleep(0.3)
        self.xdotool("mouseup", "1")
        time.sleep(0.3)

    def choose_page(self, title, page):
        """Presses "Seite", slides to the page's item and lets go there."""
        window = run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                     env=self.screen.env()).split()[0]
        item = PAGE_ITEMS[page]
        self.xdotool("mousemove", "--window", window, str(PAGE_MENU[0]), str(PAGE_MENU[1]), "mousedown", "1")
        time.sleep(0.3)
        self.xdotool("mousemove", "--window", window, str(item[0]), str(item[1]))
        time.sleep(0.3)
        self.xdotool("mouseup", "1")
        time.sleep(0.3)

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", text)
        self.xdotool("key", "Return")
        time.sleep(0.3)


def cpu_usage(pid):
    """Processor time of all the process's threads in seconds, from the
    scheduler's nanosecond counters (the tick counters of /proc/<pid>/stat are
    too coarse for a hundredth of a percent), and how often they were woken."""
    total = 0
    wakes = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            fields = f.read().split()
        total += int(fields[0])
        wakes += int(fields[2])
    return total / 1e9, wakes


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def idle_usage(pid):
    """Share of a core and wake-ups per second while nothing happens."""
    seconds, wakes = cpu_usage(pid)
    started = time.monotonic()
    time.sleep(IDLE_SECONDS)
    seconds_after, wakes_after = cpu_usage(pid)
    elapsed = time.monotonic() - started
    return (seconds_after - seconds) / elapsed, (wakes_after - wakes) / elapsed


def stop(pid):
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    for _ in range(100):
        try:
            if os.waitpid(pid, os.WNOHANG)[0] == pid:
                return
        except ChildProcessError:
            # Not our child (window_timing started it): wait for it to vanish.
            if not os.path.exists(f"/proc/{pid}"):
                return
        time.sleep(0.05)
    os.kill(pid, signal.SIGKILL)


def save_file(directory, points):
    # Lines: total moves, level moves, points, level, secret, upper bound.
    with open(os.path.join(directory, "Savefile.sav"), "w", newline="") as f:
        f.write("".join(f"{value}\r\n" for value in (0, 0, points, 1, 77, 200)))


IDLE_SCREENS = (("offer", "the game's offer screen"), ("playing", "the game's playing screen"),
                ("solved", "the game's solved screen"), ("lost", "the game's lost screen"),
                ("gallery1", "gallery page 1, buttons"), ("gallery2", "gallery page 2, values"),
                ("gallery3", "gallery page 3, lists"), ("gallery4", "gallery page 4, characters"),
                ("gallery_menu", "gallery, drop-down open"))


def window_figures(bench, rounds, clicks, starts):
    game = os.path.join(bench.build, "numberguess")
    gallery = os.path.join(bench.build, "rgui-gallery")
    plain = [os.path.join(bench.build, "bench", "plain_sdl_window"), *map(str, OK_BUTTON_RECT)]
    keys = ["plain_start", "game_start", "plain_click", "game_click", "plain_idle", "pause_floor", "peak_kib",
            "plain_peak_kib"] + [f"{key}_idle" for key, _ in IDLE_SCREENS]
    figures = {key: [] for key in keys}
    wakes = {key: [] for key in keys if key.endswith("_idle") or key == "pause_floor"}
    unchanged = True
    menu_opened = True

    def idle(pid, title, key):
        nonlocal unchanged
        # At rest: the program has had the time it takes to notice.
        time.sleep(SETTLE_SECONDS)
        before = bench.checksum(title)
        share, wakeups = idle_usage(pid)
        figures[key].append(share)
        wakes[key].append(wakeups)
        unchanged = unchanged and bench.checksum(title) == before

    # Start-up varies most with the machine's load: many starts, each game
    # start right after a plain one.
    with tempfile.TemporaryDirectory() as work:
        for _ in range(starts):
            for title, program, key in ((PLAIN_TITLE, plain, "plain_start"), (GAME_TITLE, [game], "game_start")):
                pid, ms = bench.start(title, program, work)
                figures[key].append(ms)
                stop(pid)
                time.sleep(0.2)

    for round_number in range(rounds):
        print(f"round {round_number + 1} of {rounds}", file=sys.stderr)
        with tempfile.TemporaryDirectory() as work:
            pid, _ = bench.start(PLAIN_TITLE, plain, work)
            time.sleep(0.5)
            figures["plain_click"] += bench.clicks(PLAIN_TITLE, OK_BUTTON, clicks)
            idle(pid, PLAIN_TITLE, "plain_idle")
            figures["plain_peak_kib"].append(peak_memory_kib(pid))
            stop(pid)

            # Playing screen, then clicks on OK (an empty guess: the screen
            # stays the playing one).
            pid, _ = bench.start(GAME_TITLE, [game], work)
            time.sleep(0.5)
            idle(pid, GAME_TITLE, "playing_idle")
            figures["game_click"] += bench.clicks(GAME_TITLE, OK_BUTTON, clicks)
            figures["peak_kib"].append(peak_memory_kib(pid))
            stop(pid)

            # Offer, then solved: the saved secret is 77.
            save_file(work, 12)
            pid, _ = bench.start(GAME_TITLE, [game], work)
            time.sleep(0.5)
            idle(pid, GAME_TITLE, "offer_idle")
            bench.click_at(GAME_TITLE, CONTINUE_BUTTON)
            bench.click_at(GAME_TITLE, GUESS_FIELD)
            bench.type_text("77")
            idle(pid, GAME_TITLE, "solved_idle")
            figures["peak_kib"].append(peak_memory_kib(pid))
            stop(pid)

            # Lost: one point left and a wrong guess.
            save_file(work, 1)
            pid, _ = bench.start(GAME_TITLE, [game], work)
            time.sleep(0.5)
            bench.click_at(GAME_TITLE, CONTINUE_BUTTON)
            bench.click_at(GAME_TITLE, GUESS_FIELD)
            bench.type_text("1")
            idle(pid, GAME_TITLE, "lost_idle")
            figures["peak_kib"].append(peak_memory_kib(pid))
            stop(pid)

            # Each of the gallery's pages, chosen from its menu, and at last
            # the page menu left open (a press held on its title, let go there).
            pid, _ = bench.start(GALLERY_TITLE, [gallery], work)
            time.sleep(0.5)
            idle(pid, GALLERY_TITLE, "gallery1_idle")
            for page in (2, 3, 4):
                bench.choose_page(GALLERY_TITLE, page)
                idle(pid, GALLERY_TITLE, f"gallery{page}_idle")
            closed = bench.checksum(GALLERY_TITLE)
            bench.hold_at(GALLERY_TITLE, PAGE_MENU)
            menu_opened = menu_opened and bench.checksum(GALLERY_TITLE) != closed
            idle(pid, GALLERY_TITLE, "gallery_menu_idle")
            stop(pid)

            # What waking up 90 times a second costs by itself here.
            floor = subprocess.Popen([bench.timing, "pause_loop"])
            time.sleep(0.5)
            share, wakeups = idle_usage(floor.pid)
            figures["pause_floor"].append(share)
            wakes["pause_floor"].append(wakeups)
            floor.kill()
            floor.wait()
    if not menu_opened:
        print("measure_performance: the gallery's drop-down did not open", file=sys.stderr)
    return figures, wakes, unchanged


def browser_figures(site, rounds):
    """Idle pages in headless Chromium (tests/web/measure_idle.mjs), or None
    where the web build or the browser tools are missing."""
    script = os.path.join(ROOT, "tests", "web", "measure_idle.mjs")
    if not (os.path.isdir(os.path.join(site, "numberguess")) and shutil.which("node")
            and os.path.isdir(os.path.join(ROOT, "tests", "web", "node_modules", "playwright-core"))):
        print("measure_performance: no web build or no playwright-core; browser figures left out", file=sys.stderr)
        return None
    print("browser pages", file=sys.stderr)
    out = run(["node", script, "--seconds", f"{IDLE_SECONDS:g}", "--rounds", str(rounds), "--json"],
              env=dict(os.environ, RGUI_WEB_SITE=site))
    return json.loads(out.strip().splitlines()[-1])


def drawing_figures(build, repetitions):
    # Interleaved repetitions: a figure and its baseline see the machine's
    # busy and quiet moments alike.
    out = run([os.path.join(build, "bench", "rgui_bench"), f"--benchmark_repetitions={repetitions}",
               "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true",
               "--benchmark_format=json"])
    medians = {}
    counters = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            # Processor time: other programs on the machine stretch the
            # wall-clock time of both sides unevenly.
            medians[entry["run_name"]] = entry["cpu_time"]
            counters[entry["run_name"]] = {k: v for k, v in entry.items()
                                           if k in ("presents", "uploaded_pixels", "presents_per_click",
                                                    "view_bytes", "list_bytes")}
    return medians, counters


def machine():
    model = platform.processor()
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    model = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    return f"{model}, {os.cpu_count()} cores, {platform.system()} {platform.release()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--web-site", default=os.path.join(ROOT, "build", "web", "site"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--clicks", type=int, default=20)
    parser.add_argument("--starts", type=int, default=20)
    parser.add_argument("--output", default=os.path.join(ROOT, "docs", "performance.md"))
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            sys.exit(f"measure_performance: {tool} is missing (tools/install-deps.sh bench)")
    if not os.path.exists(os.path.join(args.build, "bench", "window_timing")):
        sys.exit("measure_performance: no bench/window_timing in the build "
                 "(tools/install-deps.sh bench, then configure and build again)")

    load_before = os.getloadavg()
    started = datetime.datetime.now(datetime.timezone.utc)
    medians, counters = drawing_figures(args.build, max(args.rounds, 5))
    with VirtualScreen() as screen:
        figures, wakes, unchanged = window_figures(Bench(args.build, screen), args.rounds, args.clicks, args.starts)
    pages = browser_figures(args.web_site, args.rounds)
    load_after = os.getloadavg()

    median = {key: statistics.median(values) if values else float("nan") for key, values in figures.items()}
    rows = []

    def add(figure, value, baseline_name, baseline, ratio, goal, met):
        rows.append((figure, value, baseline_name, baseline, ratio, goal, "met" if met else "**not met**"))

    click_ratio = median["game_click"] / median["plain_click"]
    add("Click to picture after 1 s at rest, median (ms)", f"{median['game_click']:.2f}",
        "plain SDL2 window, same rectangle", f"{median['plain_click']:.2f}", f"{click_ratio:.2f}", "≤ 1.5",
        click_ratio <= 1.5)
    start_ratio = median["game_start"] / median["plain_start"]
    add("Start to first picture, median (ms)", f"{median['game_start']:.1f}", "plain SDL2 window",
        f"{median['plain_start']:.1f}", f"{start_ratio:.2f}", "≤ 1.3", start_ratio <= 1.3)
    plain_idle = 100 * median["plain_idle"]
    for key, name in IDLE_SCREENS:
        share = 100 * median[f"{key}_idle"]
        add(f"Idle, {name} (% of a core)", f"{share:.3f}", "plain SDL2 window", f"{plain_idle:.3f}", "–",
            "≤ 0.05 %", share <= 0.05)
    add("Picture unchanged while idle", "yes" if unchanged else "no", "", "", "", "yes", unchanged)
    peak = max(figures["peak_kib"]) / 1024
    add("Peak resident memory at scale 2 (MiB)", f"{peak:.1f}", "before this work",
        "16", f"{peak / 16:.2f}", "≤ 1", peak <= 16)
    if pages is not None:
        page_median = {name: statistics.median(r["share"] for r in readings) for name, readings in pages.items()}
        for name, title in (("game", "game"), ("gallery", "gallery")):
            ratio = page_median[name] / page_median["canvas"]
            add(f"Browser page idle, {title} (% of a core, all processes)", f"{100 * page_median[name]:.2f}",
                "page with only a canvas", f"{100 * page_median['canvas']:.2f}", f"{ratio:.2f}", "≤ 1.5",
                ratio <= 1.5)

    def draw(figure, name, baseline_name, baseline, goal):
        value = medians[name]
        base = medians[baseline]
        ratio = value / base
        add(figure, f"{value / 1000:.2f}", baseline_name, f"{base / 1000:.2f}", f"{ratio:.2f}", f"≤ {goal}",
            ratio <= goal)

    draw("fillBox of the whole screen (µs)", "BM_FillBoxWholeScreen", "std::fill, same pixels",
         "BM_Baseline_FillScreenPixels", 1.2)
    draw("drawText, 64 characters (µs)", "BM_DrawText64", "memcpy of 512 × 16", "BM_Baseline_Copy512x16", 3)
    draw("Drawing a push button (µs)", "BM_DrawPushButton", "memcpy of its 447 × 40", "BM_Baseline_CopyButtonRect",
         2)

    lines = [
        MARKER,
        "",
        "## The last run",
        "",
        f"Run: {started:%Y-%m-%d %H:%M} UTC, {args.rounds} rounds of every window and page figure,",
        f"{args.clicks} clicks per program and round, {args.starts} starts of each program;",
        "every value is a median.",
        f"Machine: {machine()}; load average {load_before[0]:.1f} before and {load_after[0]:.1f}",
        "after the run (shared with other work, so single readings are noisy; the",
        "ratios come from readings taken side by side).",
        "",
        "| Figure | Value | Baseline | Baseline value | Ratio | Goal | |",
        "|---|---|---|---|---|---|---|",
    ]
    for row in rows:
        lines.append("| " + " | ".join(row) + " |")
    lines += ["", "Wake-ups while idle (thread switches per second, median):", ""]
    wake_names = dict(IDLE_SCREENS, plain="plain SDL2 window", pause="a loop that only pauses 11 ms")
    for key, values in wakes.items():
        name = wake_names.get(key.removesuffix("_idle").removesuffix("_floor"), key)
        share = 100 * median[key]
        lines.append(f"- {name}: {statistics.median(values):.1f} wake-ups/s, {share:.3f} % of a core")
    if pages is not None:
        lines += ["", "Browser pages while idle (all of the browser's processes, median):", ""]
        for name, title in (("canvas", "a page with only a canvas"), ("game", "the game's page"),
                            ("gallery", "the gallery's page")):
            readings = pages[name]
            lines.append(f"- {title}: {100 * statistics.median(r['share'] for r in readings):.2f} % of a core, "
                         f"{statistics.median(r['wakeups'] for r in readings):.0f} wake-ups/s, "
                         f"{sum(r['presents'] for r in readings)} pictures uploaded")

    lines += ["", "## How cost grows with the work", "",
              "A list view of 40 columns by 10 rows over lists of 10, 10,000 and 1,000,000",
              "entries (`bench/list_scaling_bench.cpp`, processor time, median). Creation is",
              "creating the view and drawing it the first time; a scroll step moves it one",
              "row and shows the change; an idle frame is the caller's frame update with",
              "nothing happening. The view reads the caller's list in place: its own memory",
              "is the same for every length (most of it the screen saved under it).",
              "",
              "| Entries | Creation (µs) | Scroll step (µs) | Idle frame (µs) | The view's memory (KiB) | "
              "The caller's list (KiB) |",
              "|---|---|---|---|---|---|"]
    for entries in (10, 10_000, 1_000_000):
        create = f"BM_ListViewCreate/{entries}"
        if create not in medians:
            continue
        lines.append(f"| {entries:,} | {medians[create] / 1000:.1f} | "
                     f"{medians[f'BM_ListViewScrollStep/{entries}'] / 1000:.1f} | "
                     f"{medians[f'BM_ListViewIdleFrame/{entries}'] / 1000:.3f} | "
                     f"{counters[create]['view_bytes'] / 1024:.0f} | {counters[create]['list_bytes'] / 1024:,.1f} |")
    lines += ["", "Presenting (headless display, counted by `rgui_bench`):", ""]
    for name, values in sorted(counters.items()):
        if values and not name.startswith("BM_ListView"):
            described = ", ".join(f"{key.replace('_', ' ')} {value:g}" for key, value in sorted(values.items()))
            lines.append(f"- `{name}`: {described}")
    lines += ["", "All benchmark medians (ns):", ""]
    for name, value in sorted(medians.items()):
        lines.append(f"- `{name}`: {value:.0f}")
    lines += ["", "Raw window readings (ms, or share of a core for idle):", ""]
    for key, values in figures.items():
        lines.append(f"- {key}: " + ", ".join(f"{v:.4g}" for v in values[:12]) + (" …" if len(values) > 12 else ""))
    if pages is not None:
        for name, readings in pages.items():
            lines.append(f"- browser_{name}: " + ", ".join(f"{r['share']:.4g}" for r in readings))

    kept = "# Performance\n\n"
    if os.path.exists(args.output):
        with open(args.output) as f:
            text = f.read()
        if MARKER in text:
            kept = text[:text.index(MARKER)]
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    with open(args.output, "w") as f:
        f.write(kept + "\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
