#!/usr/bin/env python3
"""Measures the game's speed against what the machine allows and writes the
table to docs/performance.md.

    bench/measure_performance.py [--build build/default] [--rounds 5] [--clicks 30]

Every figure is a ratio to a baseline measured in the same run, because the
machine may be busy with other work: the window figures against a plain SDL2
window (bench/plain_sdl_window.cpp) on the same virtual X server, the drawing
figures against plain memory operations in the same benchmark program. Each
figure is the median of several rounds.

Needs the default build with the window tools (tools/install-deps.sh bench
installs what they need, then configure and build again), Xvfb and xdotool.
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
GAME_TITLE = "Zahlenraten"
GALLERY_TITLE = "rgui-Galerie"
PLAIN_TITLE = "plain SDL window"
SCALE = 2
# Window pixels (scale 2) of the game's widgets, from the picture positions.
OK_BUTTON = (2 * 200, 2 * 150)
GUESS_FIELD = (2 * 100, 2 * 95)
CONTINUE_BUTTON = (2 * 200, 2 * 170)
IDLE_SECONDS = 10.0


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
        out = self.tool("start", title, program, cwd=cwd)
        values = dict(line.split(" ", 1) for line in out.splitlines())
        return int(values["pid"]), float(values["first_picture_ms"])

    def clicks(self, title, point, count):
        out = self.tool("click", title, str(point[0]), str(point[1]), str(count), "40")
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

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", text)
        self.xdotool("key", "Return")
        time.sleep(0.3)


def cpu_seconds(pid):
    """Processor time of all the process's threads, from the scheduler's
    nanosecond counters (the tick counters of /proc/<pid>/stat are too coarse
    for a tenth of a percent)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e9


def peak_memory_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def idle_share(pid):
    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    return (cpu_seconds(pid) - before) / IDLE_SECONDS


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


def window_figures(bench, rounds, clicks, starts):
    game = os.path.join(bench.build, "numberguess")
    gallery = os.path.join(bench.build, "rgui-gallery")
    plain = os.path.join(bench.build, "bench", "plain_sdl_window")
    figures = {key: [] for key in ("plain_start", "game_start", "plain_click", "game_click", "plain_idle",
                                   "playing_idle", "offer_idle", "solved_idle", "lost_idle", "gallery_idle",
                                   "pause_floor", "peak_kib", "plain_peak_kib")}
    unchanged = True

    def idle(pid, title, key):
        nonlocal unchanged
        before = bench.checksum(title)
        figures[key].append(idle_share(pid))
        unchanged = unchanged and bench.checksum(title) == before

    # Start-up varies most with the machine's load: many starts, each game
    # start right after a plain one.
    with tempfile.TemporaryDirectory() as work:
        for _ in range(starts):
            for title, program, key in ((PLAIN_TITLE, plain, "plain_start"), (GAME_TITLE, game, "game_start")):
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
            pid, _ = bench.start(GAME_TITLE, game, work)
            time.sleep(0.5)
            idle(pid, GAME_TITLE, "playing_idle")
            figures["game_click"] += bench.clicks(GAME_TITLE, OK_BUTTON, clicks)
            figures["peak_kib"].append(peak_memory_kib(pid))
            stop(pid)

            # Offer, then solved: the saved secret is 77.
            save_file(work, 12)
            pid, _ = bench.start(GAME_TITLE, game, work)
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
            pid, _ = bench.start(GAME_TITLE, game, work)
            time.sleep(0.5)
            bench.click_at(GAME_TITLE, CONTINUE_BUTTON)
            bench.click_at(GAME_TITLE, GUESS_FIELD)
            bench.type_text("1")
            idle(pid, GAME_TITLE, "lost_idle")
            figures["peak_kib"].append(peak_memory_kib(pid))
            stop(pid)

            pid, _ = bench.start(GALLERY_TITLE, gallery, work)
            time.sleep(0.5)
            idle(pid, GALLERY_TITLE, "gallery_idle")
            stop(pid)

            # What waking up 90 times a second costs by itself here.
            floor = subprocess.Popen([bench.timing, "pause_loop"])
            time.sleep(0.5)
            figures["pause_floor"].append(idle_share(floor.pid))
            floor.kill()
            floor.wait()
    return figures, unchanged


def drawing_figures(build, repetitions):
    out = run([os.path.join(build, "bench", "rgui_bench"), f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true", "--benchmark_format=json"])
    medians = {}
    counters = {}
    for entry in json.loads(out)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            # Processor time: other programs on the machine stretch the
            # wall-clock time of both sides unevenly.
            medians[entry["run_name"]] = entry["cpu_time"]
            counters[entry["run_name"]] = {k: v for k, v in entry.items()
                                           if k in ("presents", "uploaded_pixels", "presents_per_click")}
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
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--clicks", type=int, default=30)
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
        figures, unchanged = window_figures(Bench(args.build, screen), args.rounds, args.clicks, args.starts)
    load_after = os.getloadavg()

    median = {key: statistics.median(values) if values else float("nan") for key, values in figures.items()}
    rows = []

    def add(figure, value, baseline_name, baseline, ratio, goal, met, unit=""):
        rows.append((figure, value, baseline_name, baseline, ratio, goal, "met" if met else "**not met**", unit))

    click_ratio = median["game_click"] / median["plain_click"]
    add("Click to picture, median (ms)", f"{median['game_click']:.2f}", "plain SDL2 window",
        f"{median['plain_click']:.2f}", f"{click_ratio:.2f}", "≤ 2", click_ratio <= 2)
    start_ratio = median["game_start"] / median["plain_start"]
    add("Start to first picture, median (ms)", f"{median['game_start']:.1f}", "plain SDL2 window",
        f"{median['plain_start']:.1f}", f"{start_ratio:.2f}", "≤ 1.3", start_ratio <= 1.3)
    floor = 100 * median["pause_floor"]
    for key, name in (("playing_idle", "playing"), ("solved_idle", "solved"), ("lost_idle", "lost"),
                      ("offer_idle", "offer"), ("gallery_idle", "gallery")):
        share = 100 * median[key]
        add(f"Idle, {name} screen (% of a core)", f"{share:.3f}", "a loop that only pauses 11 ms",
            f"{floor:.3f}", f"{share / floor:.2f}" if floor > 0 else "–", "≤ 0.3 %", share <= 0.3)
    add("Picture unchanged while idle", "yes" if unchanged else "no", "", "", "", "yes", unchanged)
    peak = max(figures["peak_kib"]) / 1024
    add("Peak resident memory at scale 2 (MiB)", f"{peak:.1f}", "before this work",
        "16", f"{peak / 16:.2f}", "≤ 1", peak <= 16)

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
        "# Performance",
        "",
        "Written by `bench/measure_performance.py`; each figure is compared with a",
        "baseline measured in the same run. The window figures come from one Xvfb",
        f"server of 1280 × 1024 (the game's window at scale {SCALE}); the comparison",
        "program is `bench/plain_sdl_window.cpp`, an SDL2 window of the same size",
        "that blocks in `SDL_WaitEvent` and refills itself on each press. Clicks",
        "are sent through the XTest extension and timed until the pixels around",
        "the pointer change; idle time is the processor time of all the program's",
        f"threads over {IDLE_SECONDS:.0f} s on each screen. Drawing figures are",
        "Google Benchmark medians of processor time (`rgui_bench`) against plain",
        "memory operations. The plain window costs nothing while idle because it",
        "never wakes; the game's loop must wake about 90 times a second (its 10 ms",
        "pause and the frame update's 1 ms), so the idle rows also show a loop",
        "that does nothing but pause 11 ms at a time (`window_timing pause_loop`):",
        "the cost of waking alone on this machine.",
        "",
        f"Run: {started:%Y-%m-%d %H:%M} UTC, {args.rounds} rounds of every window figure,",
        f"{args.clicks} clicks per program and round, {args.starts} starts of each program;",
        "every value is a median.",
        f"Machine: {machine()}; load average {load_before[0]:.1f} before and {load_after[0]:.1f}",
        "after the run (shared with other work, so single readings are noisy; the",
        "ratios come from readings taken side by side).",
        "",
        "| Figure | Value | Baseline | Baseline value | Ratio | Goal | |",
        "|---|---|---|---|---|---|---|",
    ]
    for figure, value, baseline_name, baseline, ratio, goal, verdict, _ in rows:
        lines.append(f"| {figure} | {value} | {baseline_name} | {baseline} | {ratio} | {goal} | {verdict} |")
    lines += ["", "Presenting (headless display, counted by `rgui_bench`):", ""]
    for name, values in sorted(counters.items()):
        if values:
            described = ", ".join(f"{key.replace('_', ' ')} {value:g}" for key, value in sorted(values.items()))
            lines.append(f"- `{name}`: {described}")
    lines += ["", "All benchmark medians (ns):", ""]
    for name, value in sorted(medians.items()):
        lines.append(f"- `{name}`: {value:.0f}")
    lines += ["", "Raw window readings (ms, or share of a core for idle):", ""]
    for key, values in figures.items():
        lines.append(f"- {key}: " + ", ".join(f"{v:.4g}" for v in values[:12]) + (" …" if len(values) > 12 else ""))
    os.makedirs(os.path.dirname(args.output), exist_ok=True)
    with open(args.output, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("\n".join(lines))


if __name__ == "__main__":
    main()
