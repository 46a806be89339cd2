#!/usr/bin/env bash
# The desktop's colour settings in the real window: a stand-in for the XDG
# desktop portal (stand_in_portal.py) on a session bus of its own, and the
# window under a virtual X server.
#
#   appearance_test.sh probe <appearance_probe> <stand_in_portal.py>
#       the settings read as the window opens; each SettingChanged followed
#       at once, also by a program at rest, which stays without wake-ups
#       while connected to the portal; a portal of the first version (Read
#       only), values of the wrong type, a portal that never answers, one
#       that starts after the program, no portal and no session bus at all:
#       each the default or what was asked, with nothing on stderr
#   appearance_test.sh game|gallery <program> <stand_in_portal.py> <window_capture> <headless_picture> <send_close>
#       the program opens in the scheme the portal asks for and changes
#       scheme as the settings change, back to the default: each time the
#       window shows, pixel for pixel, the headless backend's picture for
#       that wish
#
# Every wait is bounded; a failure names what was awaited and shows the
# probe's output.

set -u

out='' err='' pid='' portal='' portal_out='' work='' runtime=''

fail() {
    echo "FAIL: $*" >&2
    if [[ -n $out && -f $out ]]; then
        echo "--- probe output:" >&2
        cat "$out" >&2
    fi
    if [[ -n $err && -s $err ]]; then
        echo "--- probe errors:" >&2
        cat "$err" >&2
    fi
    if [[ -n $portal_out && -s $portal_out ]]; then
        echo "--- portal output:" >&2
        cat "$portal_out" >&2
    fi
    exit 1
}

cleanup() {
    local process
    for process in "$pid" "$portal"; do
        if [[ -n $process ]] && kill -0 "$process" 2>/dev/null; then
            kill "$process" 2>/dev/null
            wait "$process" 2>/dev/null
        fi
    done
    [[ -n $work ]] && rm -rf "$work"
    [[ -n $runtime ]] && rm -rf "$runtime"
}
trap cleanup EXIT

# wait_for_line FILE REGEX: FILE has a line matching REGEX within 30 s.
wait_for_line() {
    local deadline=$((SECONDS + 30))
    until grep -Eq -- "$2" "$1" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "no line /$2/ in $(basename "$1") within 30 s"
        sleep 0.05
    done
}

# start_portal [OPTIONS] [NAMESPACE KEY TYPE VALUE]...: the stand-in owns
# the portal's name.
start_portal() {
    portal_out=$work/portal
    /usr/bin/python3 "$stand_in" "$@" >"$portal_out" 2>&1 &
    portal=$!
    wait_for_line "$portal_out" '^ready$'
}

stop_portal() {
    kill "$portal" 2>/dev/null
    wait "$portal" 2>/dev/null
    portal=''
}

# change KEY TYPE:VALUE: the portal reports a changed appearance setting.
change() {
    dbus-send --session --print-reply=literal --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
        org.rgui.StandIn.Change string:org.freedesktop.appearance "string:$1" "variant:$2" >/dev/null \
        || fail "the stand-in portal did not take the change of $1"
}

start_probe() {
    out=$work/out
    err=$work/err
    : >"$out"
    "$probe" >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^rgui appearance probe$' | head -n 1)
    [[ -n $window ]] || fail "no window titled 'rgui appearance probe'"
}

# expect_appearances LINE...: the probe has reported exactly these lines,
# waiting up to 30 s for the last.
expect_appearances() {
    local expected deadline=$((SECONDS + 30))
    expected=$(printf '%s\n' "$@")
    until [[ $(grep '^appearance ' "$out") == "$expected" ]]; do
        kill -0 "$pid" 2>/dev/null || fail "the probe ended; expected:"$'\n'"$expected"
        ((SECONDS < deadline)) || fail "the probe did not report, in this order:"$'\n'"$expected"
        sleep 0.05
    done
}

finish_probe() {
    timeout 30 xdotool windowfocus --sync "$window" || fail "the window does not take the keyboard focus"
    xdotool key F10
    local deadline=$((SECONDS + 30))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the probe did not end after F10"
        sleep 0.05
    done
    wait "$pid" || fail "the probe ended with status $?"
    pid=''
    grep -q '^bye$' "$out" || fail "the probe did not say bye"
    [[ ! -s $err ]] || fail "the probe wrote to stderr"
}

# Times the probe's threads were put on a processor so far, together.
wake_ups() {
    local total=0 task fields
    for task in /proc/"$pid"/task/*; do
        read -r -a fields <"$task/schedstat" || continue
        total=$((total + fields[2]))
    done
    echo "$total"
}

# A program at rest, connected to the portal, is not woken until something
# happens: no timer of its own, nothing from the bus. A few wake-ups are
# allowed for what the system may do to any process; a poll at 1 Hz or more
# is far above that.
expect_rest() {
    # Waiting for input starts after half a second without any.
    sleep 1.5
    local before after
    before=$(wake_ups)
    sleep 5
    after=$(wake_ups)
    ((after - before <= 2)) || fail "the program at rest was woken $((after - before)) times in 5 s"
}

run_probe() {
    work=$(mktemp -d)

    # Read as the window opens, each change followed, also at rest; values
    # the look does not change for (prefer light) change nothing.
    start_portal org.freedesktop.appearance color-scheme u 1
    start_probe
    expect_appearances 'appearance 1 0'
    grep -q '^read contrast$' "$portal_out" || fail "the contrast setting was not read"
    change contrast uint32:1
    expect_appearances 'appearance 1 0' 'appearance 1 1'
    change color-scheme uint32:2
    change color-scheme uint32:0
    change contrast uint32:0
    expect_appearances 'appearance 1 0' 'appearance 1 1' 'appearance 0 1' 'appearance 0 0'
    expect_rest
    change color-scheme uint32:1
    expect_appearances 'appearance 1 0' 'appearance 1 1' 'appearance 0 1' 'appearance 0 0' 'appearance 1 0'
    finish_probe
    stop_portal

    # A portal of the first version: Read, its value in two variants.
    start_portal --version 1 org.freedesktop.appearance contrast u 1
    start_probe
    expect_appearances 'appearance 0 1'
    finish_probe
    stop_portal

    # Values of the wrong type ask for nothing, read or reported; the
    # program goes on following the portal.
    start_portal org.freedesktop.appearance color-scheme s "'dark'" org.freedesktop.appearance contrast i 1
    start_probe
    expect_appearances 'appearance 0 0'
    change color-scheme string:dark
    change contrast int32:1
    change contrast uint32:1
    expect_appearances 'appearance 0 0' 'appearance 0 1'
    finish_probe
    stop_portal

    # A portal that never answers its reads: the window opens all the
    # same, and the changes it reports are followed.
    start_portal --silent org.freedesktop.appearance color-scheme u 1
    start_probe
    expect_appearances 'appearance 0 0'
    change color-scheme uint32:1
    expect_appearances 'appearance 0 0' 'appearance 1 0'
    finish_probe
    stop_portal

    # No portal at first: nothing asked. A portal that starts later is read.
    start_probe
    expect_appearances 'appearance 0 0'
    start_portal org.freedesktop.appearance color-scheme u 1 org.freedesktop.appearance contrast u 1
    expect_appearances 'appearance 0 0' 'appearance 1 1'
    finish_probe
    stop_portal

    # No session bus at all: nothing asked, and no bus started for it.
    local address=$DBUS_SESSION_BUS_ADDRESS
    unset DBUS_SESSION_BUS_ADDRESS
    XDG_RUNTIME_DIR=$work start_probe
    expect_appearances 'appearance 0 0'
    finish_probe
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# expect_picture WISH: the window shows what the headless backend draws at
# the program's start for the wish (headless_picture's form), within 30 s.
# On a failure both pictures stay in the kept folder named.
expect_picture() {
    local name=${1:-none} expected actual deadline=$((SECONDS + 30))
    name=${name//,/-}
    expected=$work/expected-$name.rgba
    actual=$work/actual-$name.png
    (cd "$work/reference" && "$headless_picture" ${1:+"--appearance=$1"} "$program_kind" /dev/null "$expected") ||
        fail "headless_picture failed for '$1'"
    until "$window_capture" "$window" 0 0 512 384 "$actual" && cmp -s "$actual" "$expected.png"; do
        if ((SECONDS >= deadline)); then
            kept=$(mktemp -d)
            cp "$actual" "$expected.png" "$kept/"
            fail "the window does not show the picture for '$1' (both pictures in $kept)"
        fi
        sleep 0.2
    done
}

run_program() {
    work=$(mktemp -d)
    mkdir "$work/reference" "$work/program"
    out=$work/out
    err=$work/err
    start_portal org.freedesktop.appearance color-scheme u 1
    (cd "$work/program" && exec "$program") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1)
    [[ -n $window ]] || fail "no window titled '$title'"
    local X Y WIDTH HEIGHT SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    ((WIDTH == 512 && HEIGHT == 384)) || fail "the window opened at $WIDTH x $HEIGHT, not at scale 1"

    expect_picture dark
    change contrast uint32:1
    expect_picture dark,contrast
    change color-scheme uint32:0
    expect_picture contrast
    change contrast uint32:0
    expect_picture ''
    change color-scheme uint32:1
    expect_picture dark
    # The program follows at all: its pictures differ with the wish.
    ! cmp -s "$work/expected-dark.rgba" "$work/expected-none.rgba" ||
        fail "the headless backend draws the $program_kind dark as it draws it with nothing asked"

    "$send_close" "$window" || fail "send_close failed"
    local deadline=$((SECONDS + 30))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the program did not end after its window was closed"
        sleep 0.05
    done
    wait "$pid" || fail "the program ended with status $?"
    pid=''
    [[ ! -s $err ]] || fail "the program wrote to stderr"
    stop_portal
}

check_tools() {
    for tool in dbus-run-session dbus-send xvfb-run Xvfb xauth xdotool /usr/bin/python3; do
        command -v "$tool" >/dev/null || fail "$tool is missing (tools/install-deps.sh test)"
    done
    /usr/bin/python3 -c 'from gi.repository import Gio' 2>/dev/null \
        || fail "python3-gi is missing for /usr/bin/python3 (tools/install-deps.sh test)"
    # The accessibility bus, which the window's screen-reader bridge
    # starts, puts its socket in the runtime directory: a private one.
    runtime=$(mktemp -d) || fail "no private runtime directory"
    export XDG_RUNTIME_DIR=$runtime
}

mode=${1:-}
shift || true
case $mode in
    probe)
        check_tools
        dbus-run-session -- xvfb-run -a -s "-screen 0 1600x1280x24 -nolisten tcp" bash "$0" "inside-$mode" "$@"
        exit $?
        ;;
    game | gallery)
        check_tools
        # Small enough that the window opens at scale 1: its pixels are the
        # picture's.
        dbus-run-session -- xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" bash "$0" "inside-$mode" "$@"
        exit $?
        ;;
    inside-probe)
        probe=$1
        stand_in=$2
        run_probe
        echo "PASS"
        ;;
    inside-game | inside-gallery)
        program_kind=${mode#inside-}
        program=$1
        stand_in=$2
        window_capture=$3
        headless_picture=$4
        send_close=$5
        title=Zahlenraten
        [[ $program_kind == gallery ]] && title=rgui-Galerie
        run_program
        echo "PASS"
        ;;
    *) fail "usage: $0 probe <appearance_probe> <stand_in_portal.py>"$'\n'"       $0 game|gallery <program> <stand_in_portal.py> <window_capture> <headless_picture> <send_close>" ;;
esac
