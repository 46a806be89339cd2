#!/usr/bin/python3
"""Measures what screen-reader support costs the game on the desktop: the
processor share and wake-ups per second of the game at rest, without the
reader bridge, with it and nobody asking, and with a reader attached that
has read the tree; and how long a reader waits for an answer while the game
waits for input.

    bench/measure_reader.py [--build build/default] [--seconds 10] [--questions 200]

Runs itself on a session bus of its own with the accessibility bus and a
virtual X server (dbus-run-session, xvfb-run; tools/install-deps.sh test
installs them and pyatspi). The figures are printed as a Markdown table.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

GAME_TITLE = "Zahlenraten"


def cpu_usage(pid):
    """Processor seconds of all the process's threads, and how often they
    were woken (the scheduler's counters)."""
    total = wakes = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                fields = f.read().split()
        except FileNotFoundError:
            continue  # a thread that ended meanwhile
        total += int(fields[0])
        wakes += int(fields[2])
    return total / 1e9, wakes


def at_rest(pid, seconds):
    before, wakes_before = cpu_usage(pid)
    started = time.monotonic()
    time.sleep(seconds)
    after, wakes_after = cpu_usage(pid)
    elapsed = time.monotonic() - started
    return (after - before) / elapsed, (wakes_after - wakes_before) / elapsed


def start_game(build, work, environment):
    program = os.path.join(build, "numberguess")
    process = subprocess.Popen([program], cwd=work, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    subprocess.run(["timeout", "60", "xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{GAME_TITLE}$"],
                   check=True, stdout=subprocess.DEVNULL)
    time.sleep(1.0)  # the first pictures and the bridge's start are over
    return process


def stop(process):
    process.terminate()
    try:
        process.wait(timeout=5)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def find_guess_field():
    import pyatspi

    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.name == "numberguess":
                field = pyatspi.findDescendant(app, lambda node: node.name == "Deine Zahl")
                if field is not None:
                    return field
        time.sleep(0.1)
    sys.exit("measure_reader: the game's guess field is not on the accessibility bus")


def answer_times(field, questions):
    """Milliseconds per question a reader sends that the bridge must answer
    itself (the text and the extents are never cached on the reader's side)."""
    import pyatspi

    text = field.queryText()
    component = field.queryComponent()
    times = []
    for number in range(questions):
        started = time.perf_counter()
        if number % 2:
            text.getText(0, -1)
        else:
            component.getExtents(pyatspi.DESKTOP_COORDS)
        times.append((time.perf_counter() - started) * 1000)
        time.sleep(0.02)
    return times


def inside(arguments):
    environment = dict(os.environ)
    rows = []
    with tempfile.TemporaryDirectory() as work:
        quiet = dict(environment, NO_AT_BRIDGE="1")
        game = start_game(arguments.build, work, quiet)
        rows.append(("without the bridge", *at_rest(game.pid, arguments.seconds)))
        stop(game)

        game = start_game(arguments.build, work, environment)
        rows.append(("with the bridge, nobody asking", *at_rest(game.pid, arguments.seconds)))
        field = find_guess_field()
        rows.append(("with a reader that read the tree", *at_rest(game.pid, arguments.seconds)))
        times = answer_times(field, arguments.questions)
        rows.append(("after the reader's questions", *at_rest(game.pid, arguments.seconds)))
        stop(game)

    print("| The game at rest | share of a core | wake-ups per second |")
    print("|---|---:|---:|")
    for what, share, wakes in rows:
        print(f"| {what} | {share * 100:.3f} % | {wakes:.2f} |")
    print()
    times.sort()
    print(f"A reader's question while the game waits for input ({len(times)} questions): "
          f"median {statistics.median(times):.2f} ms, 95th percentile {times[int(len(times) * 0.95) - 1]:.2f} ms, "
          f"slowest {times[-1]:.2f} ms.")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                                        "build", "default"))
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--questions", type=int, default=200)
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    arguments = parser.parse_args()
    arguments.build = os.path.abspath(arguments.build)
    if arguments.inside:
        inside(arguments)
        return
    for tool in ("dbus-run-session", "xvfb-run", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"measure_reader: {tool} is missing (tools/install-deps.sh test)")
    command = ["dbus-run-session", "--", "xvfb-run", "-a", "-s", "-screen 0 1600x1280x24 -nolisten tcp",
               "/usr/bin/python3", os.path.abspath(__file__), "--inside", "--build", arguments.build,
               "--seconds", str(arguments.seconds), "--questions", str(arguments.questions)]
    # The accessibility bus's socket goes into a runtime directory of this
    # run's own, not under ~/.cache where every session of the user shares it.
    with tempfile.TemporaryDirectory() as runtime:
        environment = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        returncode = subprocess.run(command, env=environment).returncode
    sys.exit(returncode)


if __name__ == "__main__":
    main()
