#!/usr/bin/env bash
# Drives the real window under a virtual X server with xdotool and checks
# what window_probe reports.
#
#   window_test.sh session <window_probe> <send_close> <window_pixel>
#       mouse mapping, scaling, resizing, keys, characters of any script
#       (typed, composed, pasted), key repeat, close button
#   window_test.sh busy <window_probe> <send_close> <window_pixel>
#       the same program polling only every 400 ms: taps, bursts of keys and
#       the close button must all survive
#   window_test.sh paste <window_probe> <clipboard_owner>
#       Ctrl+V against clipboard owners of our own: one that answers, one
#       that never does (a key typed meanwhile is answered, and the
#       clipboard stays its own), a field without room (nothing is read) and
#       a run of pastes against an owner whose transfer never ends
#   window_test.sh title <window_probe> <send_close> <window_pixel>
#       a program that names nothing is titled after its executable; named
#       while open (in code page 437), the window takes the name in UTF-8
#   window_test.sh game <numberguess> <send_close> <window_pixel>
#       a player's route: in an empty directory, click the field, type a
#       guess, Enter, save, close (status 0); start again, continue the
#       saved game, guess, close
#   window_test.sh gallery <rgui-gallery> <send_close> <window_pixel>
#       a newcomer's tour: choose the lists page from the menu, select a
#       row of the list box, scroll the list view, quit from the menu
#   window_test.sh options <rgui-gallery>
#       --help and --version answer without a display; an unknown option fails
#   window_test.sh record-game <numberguess-record> <send_close> <window_pixel> <window_capture> <rgui-replay>
#       a recorded game at scale 1: guesses, a save, a lost game; a second
#       session continues the save. Each recording replayed headless must
#       show the pictures the window showed, pixel for pixel
#   window_test.sh record-gallery <rgui-gallery> <send_close> <window_pixel> <window_capture> <rgui-replay>
#       the same with the gallery: its menu, a list row, the list view's
#       bar, the wheel over the list box, an arrow button held down (the
#       clock's readings)
#   window_test.sh no-display <program> [<argument> ...]
#       without an X display the program fails with one line on stderr
#
# Every wait is bounded; a failure names what was awaited and shows the
# probe's output.

set -u

# The virtual screen. The window's first scale is the largest that still
# leaves room for a title bar: 3 on this screen (1536 x 1152).
readonly SCREEN_WIDTH=1600
readonly SCREEN_HEIGHT=1280
readonly EXPECTED_SCALE=3
readonly PICTURE_WIDTH=512
readonly PICTURE_HEIGHT=384
readonly TITLE='rgui window probe'
# Colours of window_probe's picture.
readonly BACKGROUND=203040 MARKER=ff0000 TOP_LEFT=00ff00 BOTTOM_RIGHT=0000ff LETTERBOX=000000

out='' err='' pid='' work='' clipboard='' owner_out=''

fail() {
    echo "FAIL: $*" >&2
    if [[ -n $out && -f $out ]]; then
        echo "--- probe output (lines read so far: ${cursor:-0}):" >&2
        cat "$out" >&2
    fi
    if [[ -n $err && -s $err ]]; then
        echo "--- probe errors:" >&2
        cat "$err" >&2
    fi
    exit 1
}

cleanup() {
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    fi
    if [[ -n $clipboard ]] && kill -0 "$clipboard" 2>/dev/null; then
        kill "$clipboard" 2>/dev/null
        wait "$clipboard" 2>/dev/null
    fi
    [[ -n $work ]] && rm -rf "$work"
}

# --- the probe's output -----------------------------------------------------

cursor=0  # lines of the probe's output already consumed
line=''

# next_line REGEX SECONDS: the first unread line matching REGEX goes into
# $line and everything up to it counts as read. Fails after SECONDS.
next_line() {
    local pattern=$1 deadline=$((SECONDS + $2)) hit alive
    while true; do
        alive=1
        kill -0 "$pid" 2>/dev/null || alive=0
        hit=$(tail -n "+$((cursor + 1))" "$out" | grep -n -m1 -E -- "$pattern")
        if [[ -n $hit ]]; then
            cursor=$((cursor + ${hit%%:*}))
            line=${hit#*:}
            return 0
        fi
        ((alive)) || fail "the probe ended while waiting for /$pattern/"
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# expect REGEX: some later line matches; lines in between are skipped.
expect() {
    next_line "$1" 30 || fail "no line /$1/ within 30 s"
}

# expect_button LINE: the next press or release line is exactly LINE.
expect_button() {
    next_line '^(press|release) ' 30 || fail "no press or release within 30 s, expected '$1'"
    [[ $line == "$1" ]] || fail "expected '$1', got '$line'"
}

# expect_keys CODES...: the next key lines are exactly these, in order;
# "255:75" stands for "key 255 75", "255:0:226:130:172" for the euro sign.
expect_keys() {
    local code
    for code in "$@"; do
        next_line '^key ' 30 || fail "no key within 30 s, expected 'key ${code//:/ }'"
        [[ $line == "key ${code//:/ }" ]] || fail "expected 'key ${code//:/ }', got '$line'"
    done
}

start_probe() {
    local interval=$1
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    "$probe" "$interval" 240 >"$out" 2>"$err" &
    pid=$!
    expect '^ready '
    window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$TITLE\$" | head -n 1)
    [[ -n $window ]] || fail "no visible window titled '$TITLE'"
    # No window manager gives the focus away under Xvfb; take it.
    timeout 30 xdotool windowfocus --sync "$window" || fail "the window does not take the keyboard focus"
}

finish_probe() {
    xdotool key F10
    expect_keys 255:68
    expect '^bye$'
    local status=0
    wait "$pid" || status=$?
    pid=''
    ((status == 0)) || fail "the probe ended with status $status"
}

# --- the window's geometry ----------------------------------------------------

# Reads the window's position and size, and derives where the picture must
# be: the largest whole scale that fits, centred.
read_geometry() {
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$window")"
    window_x=$X window_y=$Y window_width=$WIDTH window_height=$HEIGHT
    scale=$((WIDTH / PICTURE_WIDTH < HEIGHT / PICTURE_HEIGHT ? WIDTH / PICTURE_WIDTH : HEIGHT / PICTURE_HEIGHT))
    ((scale >= 1)) || scale=1
    picture_x=$(((WIDTH - PICTURE_WIDTH * scale) / 2))
    picture_y=$(((HEIGHT - PICTURE_HEIGHT * scale) / 2))
}

resize_window() {
    local width=$1 height=$2 deadline=$((SECONDS + 30))
    xdotool windowsize "$window" "$width" "$height"
    while read_geometry; ((window_width != width || window_height != height)); do
        ((SECONDS < deadline)) || fail "the window did not become $width x $height"
        sleep 0.05
    done
}

# Screen position of the middle of picture pixel (x, y).
screen_x() { echo $((window_x + picture_x + $1 * scale + scale / 2)); }
screen_y() { echo $((window_y + picture_y + $1 * scale + scale / 2)); }

click_pixel() {  # click_pixel X Y BUTTON
    xdotool mousemove "$(screen_x "$1")" "$(screen_y "$2")" click "$3"
}

# expect_pixels "X Y DX DY COLOUR" ...: the window shows COLOUR at the window
# point (DX, DY) away from the top-left corner of picture pixel (X, Y).
# The window may still be catching up with a resize, so this waits a while.
expect_pixels() {
    local points=() wanted=() point x y dx dy colour got deadline=$((SECONDS + 30))
    for point in "$@"; do
        read -r x y dx dy colour <<<"$point"
        points+=($((picture_x + x * scale + dx)) $((picture_y + y * scale + dy)))
        wanted+=("$colour")
    done
    while true; do
        got=$("$window_pixel" "$window" "${points[@]}" | tr '\n' ' ')
        [[ $got == "${wanted[*]} " ]] && return 0
        ((SECONDS < deadline)) || fail "window shows '$got', expected '${wanted[*]}' at ${points[*]} (scale $scale)"
        sleep 0.1
    done
}

# The marker pixel is a sharp block of scale x scale window pixels, its
# neighbours are background, and the corners reach the picture's edges.
expect_sharp_picture() {
    local last=$((scale - 1))
    expect_pixels "100 50 0 0 $MARKER" "100 50 $last $last $MARKER" \
        "100 50 -1 0 $BACKGROUND" "100 50 $scale 0 $BACKGROUND" \
        "100 50 0 -1 $BACKGROUND" "100 50 0 $scale $BACKGROUND" \
        "0 0 0 0 $TOP_LEFT" "511 383 $last $last $BOTTOM_RIGHT"
}

# --- the scenarios ------------------------------------------------------------

# Binds each keysym (lower:upper for a pair on one key) to an unused key
# code of the virtual keyboard. The server tells the window of the new map
# before any key typed afterwards, so those keys are read with it.
give_keys() {
    local spare=($(xmodmap -pke | awk 'NF == 3 { print $2 }'))
    ((${#spare[@]} >= $#)) || fail "the virtual keyboard has too few unused key codes"
    local i=0 symbols
    for symbols in "$@"; do
        xmodmap -e "keycode ${spare[i]} = ${symbols/:/ }"
        i=$((i + 1))
    done
}

run_session() {
    start_probe 5
    [[ $line == "ready $PICTURE_WIDTH $PICTURE_HEIGHT $EXPECTED_SCALE" ]] || fail "started as '$line'"
    read_geometry
    ((window_width == PICTURE_WIDTH * EXPECTED_SCALE && window_height == PICTURE_HEIGHT * EXPECTED_SCALE)) ||
        fail "window is $window_width x $window_height"
    expect_sharp_picture

    # Each button, at pixels across the picture.
    click_pixel 100 50 1
    expect_button 'press 100 50 1'
    expect_button 'release 100 50 0'
    click_pixel 511 383 3
    expect_button 'press 511 383 2'
    expect_button 'release 511 383 0'
    click_pixel 0 0 2
    expect_button 'press 0 0 4'
    expect_button 'release 0 0 0'

    # Off the window the position is negative, also while dragging.
    xdotool mousemove 5 5
    expect '^move -1 -1 0$'
    xdotool mousemove "$(screen_x 200)" "$(screen_y 100)"
    expect '^move 200 100 0$'
    xdotool mousedown 1
    expect_button 'press 200 100 1'
    xdotool mousemove 5 5
    expect '^move -1 -1 1$'
    xdotool mouseup 1
    expect_button 'release -1 -1 0'

    # Text arrives as code-page-437 bytes; a character the code page lacks
    # (the euro sign, Polish, Danish, Russian, Greek letters) as 255 0 and
    # its UTF-8. The virtual keyboard has no keys for these letters. Left to
    # itself, xdotool lends each one a spare key and takes it back at once,
    # and on a busy machine the window can read the key after it was taken
    # back; so give them keys of their own first.
    xdotool type 'aZ9 '
    expect_keys 97 90 57 32
    give_keys adiaeresis:Adiaeresis odiaeresis:Odiaeresis udiaeresis:Udiaeresis ssharp eacute sterling EuroSign \
        lstroke:Lstroke oslash Cyrillic_zhe Greek_lambda
    xdotool key adiaeresis odiaeresis udiaeresis ssharp shift+Adiaeresis shift+Odiaeresis shift+Udiaeresis
    expect_keys 132 148 129 225 142 153 154
    xdotool key eacute sterling EuroSign x
    expect_keys 130 156 255:0:226:130:172 120
    xdotool key lstroke space oslash space EuroSign space Cyrillic_zhe space Greek_lambda shift+Lstroke
    expect_keys 255:0:197:130 32 255:0:195:184 32 255:0:226:130:172 32 255:0:208:182 32 255:0:206:187 255:0:197:129

    # Dead keys and the compose key give the characters they make, one key
    # each: é (in the code page), č and ø (not in it).
    give_keys dead_acute dead_caron Multi_key
    xdotool key dead_acute e dead_caron c Multi_key o slash
    expect_keys 130 255:0:196:141 255:0:195:184

    # Ctrl+V types the clipboard's text the same way.
    command -v xclip >/dev/null || fail "xclip is not installed (tools/install-deps.sh test)"
    printf 'Grüße €!' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clipboard=$!
    local deadline=$((SECONDS + 30))
    until [[ $(timeout 10 xclip -o -selection clipboard 2>/dev/null) == 'Grüße €!' ]]; do
        ((SECONDS < deadline)) || fail "the clipboard does not hold the text"
        sleep 0.1
    done
    xdotool key ctrl+v
    expect_keys 71 114 129 225 101 32 255:0:226:130:172 33

    # A letter and its accent apart arrive composed where there is one
    # character for both (ë, Å), and as they are where there is none.
    local decomposed=$'Zoe\xCC\x88 A\xCC\x8A q\xCC\x81'
    printf '%s' "$decomposed" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clipboard=$!
    deadline=$((SECONDS + 30))
    until [[ $(timeout 10 xclip -o -selection clipboard 2>/dev/null) == "$decomposed" ]]; do
        ((SECONDS < deadline)) || fail "the clipboard does not hold the decomposed text"
        sleep 0.1
    done
    xdotool key ctrl+v
    expect_keys 90 111 137 32 143 32 113 255:0:204:129

    # Shift turns the wheel sideways, with the Shift of the turn's own
    # moment: a turn with Shift and one without, sent while the program is
    # busy ('s'), are handled together after Shift was let go.
    xdotool mousemove "$(screen_x 300)" "$(screen_y 200)"
    expect '^move 300 200 0$'
    xdotool key s
    expect_keys 115
    xdotool keydown shift click 5 keyup shift click 5
    local right=0 down=0 turnedRight turnedDown
    while ((right + down < 2)); do
        next_line '^wheel ' 30 || fail "no wheel turn within 30 s"
        read -r _ turnedRight turnedDown <<<"$line"
        right=$((right + turnedRight))
        down=$((down + turnedDown))
    done
    [[ $right == 1 && $down == 1 ]] || fail "Shift+wheel and wheel gave $right steps right and $down down, not 1 and 1"

    # Keys without text, including the keypad's with Num Lock off.
    xdotool key Return KP_Enter BackSpace Tab Escape Left Right Up Down Home End Prior Next Insert Delete \
        F1 F2 F3 F4 F5 F6 F7 F8 F9 KP_Left KP_Home KP_Delete
    expect_keys 13 13 8 9 27 255:75 255:77 255:72 255:80 255:71 255:79 255:73 255:81 255:82 255:83 \
        255:59 255:60 255:61 255:62 255:63 255:64 255:65 255:66 255:67 255:75 255:71 255:83

    # A held key repeats until it is let go.
    xdotool keydown Right
    local repeats=0
    while ((repeats < 3)); do
        expect_keys 255:77
        repeats=$((repeats + 1))
    done
    xdotool keyup Right
    xdotool type m
    while next_line '^key ' 30 && [[ $line == 'key 255 77' ]]; do :; done
    [[ $line == 'key 109' ]] || fail "after the held key: expected 'key 109', got '$line'"

    # The close button is a key; the window stays.
    "$send_close" "$window" || fail "send_close failed"
    expect_keys 255:107
    xdotool type x
    expect_keys 120
    [[ -n $(xdotool search --onlyvisible --name "^$TITLE\$") ]] || fail "the window closed"

    # Resized windows show the picture centred at a whole scale at once,
    # without a new frame from the program, and map the pointer to it.
    local size
    for size in '1200 900' '1560 1180'; do
        resize_window $size
        expect_sharp_picture
        expect_pixels "0 0 -1 -1 $LETTERBOX" "511 383 $scale $scale $LETTERBOX"
        click_pixel 100 50 1
        expect_button 'press 100 50 1'
        expect_button 'release 100 50 0'
        click_pixel 300 200 1
        expect_button 'press 300 200 1'
        expect_button 'release 300 200 0'
        # The letterbox is off the picture.
        xdotool mousemove $((window_x + picture_x - 1)) $((window_y + picture_y + 10)) click 1
        expect_button 'press -1 -1 1'
        expect_button 'release -1 -1 0'
    done

    # Smaller than the picture the window does not get: it grows back to
    # the picture at scale 1 (a window manager would not even let it shrink).
    xdotool windowsize "$window" 100 1
    local deadline=$((SECONDS + 30))
    while read_geometry; ((window_width != PICTURE_WIDTH || window_height != PICTURE_HEIGHT)); do
        ((SECONDS < deadline)) || fail "the window stayed $window_width x $window_height, below the picture"
        sleep 0.05
    done
    expect_sharp_picture

    finish_probe
}

run_busy() {
    start_probe 400
    read_geometry

    # A tap followed at once by a move: down where it was tapped, then up.
    xdotool mousemove "$(screen_x 100)" "$(screen_y 50)" click 1 mousemove "$(screen_x 300)" "$(screen_y 200)"
    expect_button 'press 100 50 1'
    next_line '^(press|release) ' 30 || fail "the tap's release is missing"
    [[ $line == 'release 300 200 0' || $line == 'release 100 50 0' ]] || fail "tap released as '$line'"

    # A double click within one poll is two clicks.
    xdotool click --repeat 2 --delay 20 1
    expect_button 'press 300 200 1'
    expect_button 'release 300 200 0'
    expect_button 'press 300 200 1'
    expect_button 'release 300 200 0'

    # Keys and the close button wait in order while the program is busy.
    xdotool type --delay 5 'abc'
    xdotool key Return Left
    "$send_close" "$window" || fail "send_close failed"
    xdotool type q
    expect_keys 97 98 99 13 255:75 255:107 113

    finish_probe
}

# --- pastes from clipboard owners of our own -----------------------------------

# start_owner MODE [ARGUMENT]: a clipboard_owner in that mode takes the
# clipboard (from the last one, which ends); its window goes into
# $owner_window.
start_owner() {
    stop_owner
    owner_out=$work/owner.$RANDOM
    "$clipboard_owner" "$@" >"$owner_out" 2>&1 &
    clipboard=$!
    local deadline=$((SECONDS + 30))
    owner_window=''
    until [[ -n $owner_window ]]; do
        kill -0 "$clipboard" 2>/dev/null || fail "the clipboard owner ended: $(cat "$owner_out")"
        ((SECONDS < deadline)) || fail "the clipboard owner did not take the clipboard"
        sleep 0.05
        owner_window=$(sed -n 's/^owner //p' "$owner_out")
    done
}

stop_owner() {
    [[ -n $clipboard ]] || return 0
    kill "$clipboard" 2>/dev/null
    wait "$clipboard" 2>/dev/null
    clipboard=''
}

# How often the owner was asked for its text so far.
owner_asked() { grep -c '^asked ' "$owner_out"; }

# wait_until_asked COUNT: the owner has been asked COUNT times, now or within 30 s.
wait_until_asked() {
    local deadline=$((SECONDS + 30))
    until (($(owner_asked) >= $1)); do
        ((SECONDS < deadline)) || fail "the clipboard owner was asked $(owner_asked) times, not $1"
        sleep 0.05
    done
}

# The clipboard is still the owner's: no paste took it over.
expect_owner_kept() {
    local now
    now=$("$clipboard_owner" who) || fail "clipboard_owner who failed"
    [[ $now == "$owner_window" ]] || fail "the clipboard passed from its owner $owner_window to $now"
    ! grep -q '^lost$' "$owner_out" || fail "the clipboard owner lost the clipboard"
}

run_paste() {
    start_probe 5

    # An owner that answers: its text is typed.
    start_owner text 'Hallo 42'
    xdotool key ctrl+v
    expect_keys 72 97 108 108 111 32 52 50

    # An owner that never answers. A key typed while the paste waits for it
    # is answered all the same, also when the program was at rest (it waits
    # for input once it has seen none for half a second), and the clipboard
    # stays the owner's: reading it takes nothing from it.
    start_owner never
    sleep 2
    xdotool key ctrl+v
    wait_until_asked 1
    xdotool key k
    expect_keys 107
    expect_owner_kept

    # A field without room: the clipboard is not read at all. With room
    # again (F3) it is, once.
    start_owner text 'Hallo'
    xdotool key F2
    expect_keys 255:60
    xdotool key ctrl+v k
    expect_keys 107
    xdotool key F3
    expect_keys 255:61
    xdotool key ctrl+v
    expect_keys 72 97 108 108 111
    (($(owner_asked) == 1)) || fail "a paste into a field without room read the clipboard ($(owner_asked) requests)"

    # Ten pastes in a row against an owner whose transfer never ends, of a
    # line end, which types nothing, so the room stays: the first spends the
    # time all pastes together may take, the others read nothing, and the
    # key after them is answered.
    start_owner endless $'\n'
    xdotool key ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v ctrl+v k
    expect_keys 107
    (($(owner_asked) == 1)) || fail "ten pastes asked the endless owner $(owner_asked) times, not once"
    expect_owner_kept

    stop_owner
    finish_probe
}

run_title() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    # "Größe °C" in code page 437.
    "$probe" 5 240 $'Gr\x94\xE1e \xF8C' >"$out" 2>"$err" &
    pid=$!
    expect '^ready '
    window=$(timeout 30 xdotool search --sync --onlyvisible --name '^window_probe$' | head -n 1)
    [[ -n $window ]] || fail "the window of a program that names nothing is not titled 'window_probe'"
    timeout 30 xdotool windowfocus --sync "$window" || fail "the window does not take the keyboard focus"
    xdotool type t
    expect '^titled$'
    local name deadline=$((SECONDS + 30))
    until name=$(xdotool getwindowname "$window") && [[ $name == 'Größe °C' ]]; do
        ((SECONDS < deadline)) || fail "the renamed window is titled '$name', expected 'Größe °C'"
        sleep 0.05
    done
    finish_probe
}

start_game() {
    (cd "$work" && exec "$game") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zahlenraten$' | head -n 1)
    [[ -n $window ]] || fail "the game shows no window titled 'Zahlenraten'"
    timeout 30 xdotool windowfocus --sync "$window" || fail "the game's window does not take the keyboard focus"
    read_geometry
}

close_game() {
    "$send_close" "$window" || fail "send_close failed"
    local deadline=$((SECONDS + 60))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the game did not end after its close button"
        sleep 0.05
    done
    local status=0
    wait "$pid" || status=$?
    pid=''
    ((status == 0)) || fail "the game ended with status $status"
}

# The save button's top rim: the accent's light shade while it can be
# clicked, the green face's light shade once disabled.
readonly SAVE_ACTIVE=ff7b7b SAVE_DISABLED=94f849

run_game() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    local save=$work/Savefile.sav

    # A player's first game: click the field, type a guess, Enter, save.
    start_game
    expect_pixels "60 6 0 0 $SAVE_ACTIVE"
    click_pixel 100 95 1
    xdotool type 100
    xdotool key Return
    click_pixel 80 20 1
    local deadline=$((SECONDS + 30))
    until [[ -s $save ]]; do
        ((SECONDS < deadline)) || fail "clicking 'Speichern!' wrote no save file"
        sleep 0.05
    done
    expect_pixels "60 6 0 0 $SAVE_DISABLED"
    # One move, one point spent (or, with a lucky first guess, 8 won).
    local bytes
    bytes=$(od -An -c "$save" | tr -s ' \n' ' ')
    [[ $bytes =~ ^\ 1\ \\r\ \\n\ 1\ \\r\ \\n\ 1\ (1|9)\ \\r\ \\n\ 1\ \\r\ \\n\ ([0-9]\ )+\\r\ \\n\ 2\ 0\ 0\ \\r\ \\n\ $ ]] ||
        fail "unexpected save file bytes:$bytes"
    close_game

    # The next start offers the saved game; continuing keeps the file.
    local saved
    saved=$(od -An -c "$save")
    start_game
    click_pixel 250 170 1
    expect_pixels "60 6 0 0 $SAVE_ACTIVE"
    click_pixel 100 95 1
    xdotool type 7
    xdotool key Return
    close_game
    [[ $(od -An -c "$save") == "$saved" ]] || fail "continuing changed the save file"

    # The same with the keyboard alone: Tab to the field, a guess, Enter,
    # Shift+Tab to "Speichern!" and Space.
    rm -f "$save"
    start_game
    expect_pixels "60 6 0 0 $SAVE_ACTIVE"
    xdotool key Tab
    xdotool type 100
    xdotool key Return shift+Tab space
    deadline=$((SECONDS + 30))
    until [[ -s $save ]]; do
        ((SECONDS < deadline)) || fail "Shift+Tab and Space on 'Speichern!' wrote no save file"
        sleep 0.05
    done
    expect_pixels "60 6 0 0 $SAVE_DISABLED"
    close_game
    # Restarted: Tab, Tab and Space continue the saved game; Tab goes round
    # to the field again.
    saved=$(od -An -c "$save")
    start_game
    xdotool key Tab Tab space
    expect_pixels "60 6 0 0 $SAVE_ACTIVE"
    xdotool key Tab
    xdotool type 7
    xdotool key Return
    close_game
    [[ $(od -An -c "$save") == "$saved" ]] || fail "continuing by keyboard changed the save file"

    # Two MiB of digits on the clipboard: Ctrl+V pastes what the guess field
    # holds, at once, so the Enter right after it is judged before the click
    # on "Speichern!" that follows: the save counts the move. (From 2^20
    # bytes on, xclip hands its text over in parts.)
    command -v xclip >/dev/null || fail "xclip is not installed (tools/install-deps.sh test)"
    rm -f "$save"
    start_game
    expect_pixels "60 6 0 0 $SAVE_ACTIVE"
    digits() { head -c 2097152 /dev/zero | tr '\0' '7'; }
    digits | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    clipboard=$!
    deadline=$((SECONDS + 30))
    # Read whole: a reader that leaves in the middle of a transfer in parts
    # would leave xclip waiting on it.
    until [[ $(timeout 10 xclip -o -selection clipboard 2>/dev/null | md5sum) == "$(digits | md5sum)" ]]; do
        ((SECONDS < deadline)) || fail "the clipboard does not hold the two MiB of digits"
        sleep 0.1
    done
    click_pixel 100 95 1
    xdotool key ctrl+v Return
    click_pixel 80 20 1
    deadline=$((SECONDS + 30))
    until [[ -s $save ]]; do
        ((SECONDS < deadline)) || fail "clicking 'Speichern!' after the paste wrote no save file"
        sleep 0.05
    done
    bytes=$(od -An -c "$save" | tr -s ' \n' ' ')
    [[ $bytes =~ ^\ 1\ \\r\ \\n\ 1\ \\r\ \\n\ 1\ 1\ \\r\ \\n\ 1\ \\r\ \\n\ ([0-9]\ )+\\r\ \\n\ 2\ 0\ 0\ \\r\ \\n\ $ ]] ||
        fail "the pasted guess was not judged before the save:$bytes"
    kill "$clipboard" 2>/dev/null
    wait "$clipboard" 2>/dev/null
    clipboard=''
    close_game
}

# Colours of the gallery: the push buttons' face, the list widgets' body,
# the selected row, text, and the light left edge and the body of an open
# drop-down.
readonly BUTTON_FACE=fbab00 LIST_BODY=ffffff SELECTED_ROW=3388dd TEXT=000000 DROP_DOWN_EDGE=ffffff
readonly DROP_DOWN_BODY=c8c8c8

start_gallery() {
    (cd "$work" && exec "$gallery") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^rgui-Galerie$' | head -n 1)
    [[ -n $window ]] || fail "the gallery shows no window titled 'rgui-Galerie'"
    read_geometry
}

# choose_page_item Y: presses the "Seite" title, waits for its drop-down,
# slides down to the item at picture row Y and lets go there. The drop-down
# is there when its light left edge and its body show: the lists page has
# white beneath both, the first page its button face beneath the edge.
choose_page_item() {
    xdotool mousemove "$(screen_x 24)" "$(screen_y 8)" mousedown 1
    expect_pixels "16 60 0 0 $DROP_DOWN_EDGE" "20 100 0 0 $DROP_DOWN_BODY"
    xdotool mousemove "$(screen_x 40)" "$(screen_y "$1")" mouseup 1
}

# press_until X Y "EXPECTATION": holds the left button down at picture pixel
# (X, Y) until the window shows what expect_pixels is given, then lets go.
press_until() {
    xdotool mousemove "$(screen_x "$1")" "$(screen_y "$2")" mousedown 1
    expect_pixels "$3"
    xdotool mouseup 1
}

run_gallery() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    start_gallery
    expect_pixels "150 60 0 0 $BUTTON_FACE"

    # "Listen", the third page, replaces the push buttons with the list box.
    # A quick click on the "Seite" title (press and release between two
    # polls) opens its drop-down and leaves it open; a click on the item
    # chooses it.
    xdotool mousemove "$(screen_x 24)" "$(screen_y 8)" click 1
    expect_pixels "16 60 0 0 $DROP_DOWN_EDGE"
    sleep 0.3
    expect_pixels "16 60 0 0 $DROP_DOWN_EDGE"
    xdotool mousemove "$(screen_x 40)" "$(screen_y 71)" click 1
    expect_pixels "150 60 0 0 $LIST_BODY"

    # A quick click on the third row of the list box selects "Ärger": press
    # and release may fall between two polls, and the list box's own poll
    # within the frame still sees the press.
    xdotool mousemove "$(screen_x 30)" "$(screen_y 84)" click 1
    expect_pixels "12 80 0 0 $SELECTED_ROW"

    # The wheel scrolls the list box by three rows a step: one step down
    # takes the selected third row out of sight, one step up brings it back.
    xdotool click 5
    expect_pixels "12 80 0 0 $LIST_BODY"
    xdotool click 4
    expect_pixels "12 80 0 0 $SELECTED_ROW"

    # A press on the list view's vertical bar below its thumb moves a page:
    # line 16 comes to the top, and a stroke of its "1" where "01" had
    # background.
    press_until 499 244 "204 49 0 0 $TEXT"

    # The text page: in the notes, Enter starts a new line, Shift+Home
    # selects it and Ctrl+C puts it on the clipboard, where other programs
    # read it. Until the page has come, the keys go elsewhere; they are sent
    # again, each round adding the same line once more.
    choose_page_item 151
    local copied='' round
    for round in 1 2 3 4 5; do
        sleep 0.5
        xdotool mousemove "$(screen_x 100)" "$(screen_y 60)" click 1
        xdotool key ctrl+End Return
        xdotool type --delay 30 'Hallo Welt'
        xdotool key shift+Home ctrl+c
        copied=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
        [[ $copied == 'Hallo Welt' ]] && break
    done
    [[ $copied == 'Hallo Welt' ]] || fail "the notes' new line was not copied: the clipboard holds '$copied'"

    # "Beenden", below the separator, ends the gallery with status 0.
    choose_page_item 175
    local deadline=$((SECONDS + 60))
    while kill -0 "$pid" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "the gallery did not end after 'Beenden'"
        sleep 0.05
    done
    local status=0
    wait "$pid" || status=$?
    pid=''
    ((status == 0)) || fail "the gallery ended with status $status"
}

# --- recording and replaying -----------------------------------------------

# Xvfb's screen for the recorded sessions: small enough that the window
# opens at scale 1, so its pixels are the picture's.
readonly RECORD_SCREEN_WIDTH=640 RECORD_SCREEN_HEIGHT=480

# capture NAME: waits until the window's picture holds still, then keeps it
# as $work/NAME.png.
capture() {
    local file=$work/$1.png before=$work/$1.before.png deadline=$((SECONDS + 30))
    "$window_capture" "$window" "$picture_x" "$picture_y" "$PICTURE_WIDTH" "$PICTURE_HEIGHT" "$before" ||
        fail "window_capture failed"
    while true; do
        sleep 0.3
        "$window_capture" "$window" "$picture_x" "$picture_y" "$PICTURE_WIDTH" "$PICTURE_HEIGHT" "$file" ||
            fail "window_capture failed"
        cmp -s "$file" "$before" && break
        ((SECONDS < deadline)) || fail "the window's picture for $1 did not hold still"
        mv "$file" "$before"
    done
    rm -f "$before"
}

# replay_matches RECORDING FINAL SHOWN...: the headless replay of the
# recording agrees with it poll by poll, shows the SHOWN pictures in order
# and ends on FINAL.
replay_matches() {
    local recording=$1 final=$2 shown
    shift 2
    local arguments=()
    for shown in "$@"; do arguments+=(--shows "$work/$shown.png"); done
    "$replay" "$work/$recording" "${arguments[@]}" --final "$work/$final.png" >"$work/replay.out" 2>&1 ||
        fail "the replay of $recording differs: $(cat "$work/replay.out"); its first lines: $(head -n 12 "$work/$recording")"
}

# The window opens at scale 1 (checked), the picture where read_geometry says.
expect_scale_one() {
    read_geometry
    ((scale == 1)) || fail "the window opened at scale $scale, not 1"
}

run_record_game() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    game=$recorder

    # A fresh game: a guess, a save, then guesses too high until it is lost.
    (cd "$work" && exec "$recorder" "$work/first.rec") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zahlenraten$' | head -n 1)
    [[ -n $window ]] || fail "numberguess-record shows no window titled 'Zahlenraten'"
    timeout 30 xdotool windowfocus --sync "$window" || fail "the window does not take the keyboard focus"
    expect_scale_one
    capture first-start
    click_pixel 100 95 1
    xdotool type 50
    xdotool key Return
    capture first-guess
    click_pixel 80 20 1
    local deadline=$((SECONDS + 30))
    until [[ -s $work/Savefile.sav ]]; do
        ((SECONDS < deadline)) || fail "clicking 'Speichern!' wrote no save file"
        sleep 0.05
    done
    capture first-saved
    # Twenty guesses lose any game that began with 12 points, even one whose
    # first guess was right; keys after the loss go nowhere.
    click_pixel 100 95 1
    local i
    for ((i = 0; i < 20; i++)); do
        xdotool type 999
        xdotool key Return
    done
    capture first-lost
    close_game
    replay_matches first.rec first-lost first-start first-guess first-saved

    # The next start finds the save: continue it, guess once.
    (cd "$work" && exec "$recorder" "$work/second.rec") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Zahlenraten$' | head -n 1)
    [[ -n $window ]] || fail "numberguess-record shows no window the second time"
    timeout 30 xdotool windowfocus --sync "$window" || fail "the window does not take the keyboard focus"
    expect_scale_one
    capture second-offer
    click_pixel 250 170 1
    capture second-continued
    click_pixel 100 95 1
    xdotool type 7
    xdotool key Return
    capture second-guess
    close_game
    grep -q '^@save-file-found yes$' "$work/second.rec" || fail "the second recording does not note the save file"
    # The replay finds the saved game in its own directory, not this one.
    rm -f "$work/Savefile.sav"
    replay_matches second.rec second-guess second-offer second-continued
}

run_record_gallery() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    (cd "$work" && exec "$gallery" --record "$work/tour.rec") >"$out" 2>"$err" &
    pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^rgui-Galerie$' | head -n 1)
    [[ -n $window ]] || fail "the gallery shows no window titled 'rgui-Galerie'"
    expect_scale_one
    capture tour-start
    choose_page_item 71
    expect_pixels "150 60 0 0 $LIST_BODY"
    capture tour-lists
    xdotool mousemove "$(screen_x 30)" "$(screen_y 84)" click 1
    expect_pixels "12 80 0 0 $SELECTED_ROW"
    capture tour-row
    press_until 499 244 "204 49 0 0 $TEXT"
    capture tour-scrolled
    # Three turns of the wheel over the list box.
    xdotool mousemove "$(screen_x 60)" "$(screen_y 150)" click 5 click 5 click 5
    capture tour-wheel
    # The second page: the left arrow held down repeats on the clock.
    choose_page_item 55
    xdotool mousemove "$(screen_x 16)" "$(screen_y 51)" mousedown 1
    sleep 1.5
    xdotool mouseup 1
    capture tour-held
    close_game
    grep -q ' clock=' "$work/tour.rec" || fail "holding the arrow recorded no clock readings"
    grep -q ' wy=1' "$work/tour.rec" || fail "the wheel's turns were not recorded"
    replay_matches tour.rec tour-held tour-start tour-lists tour-row tour-scrolled tour-wheel
}

run_no_display() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    local status=0
    # Should a display turn up after all, the arguments end the window probe
    # soon; the other programs take their own.
    local arguments=("$@")
    [[ $(basename "$program") == window_probe ]] && arguments=(5 10)
    (cd "$work" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" "${arguments[@]}") >"$out" 2>"$err" ||
        status=$?
    ((status != 0)) || fail "the program succeeded without a display"
    [[ ! -s $out ]] || fail "the program printed on stdout without a display"
    local lines
    lines=$(wc -l <"$err")
    ((lines == 1)) || fail "expected one line on stderr, got $lines"
    grep -q 'cannot open the window' "$err" || fail "unclear reason: $(cat "$err")"
}

# The gallery answers --help and --version at once, without a window.
run_options() {
    work=$(mktemp -d)
    out=$work/out
    err=$work/err
    local option
    for option in --help --version; do
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" "$option" >"$out" 2>"$err" ||
            fail "$option ended with status $?"
        [[ ! -s $err ]] || fail "$option wrote to stderr"
    done
    grep -q '^rgui-gallery [0-9][0-9.]*$' "$out" || fail "--version printed '$(cat "$out")'"
    env -u DISPLAY "$program" --help | grep -q '^Usage: rgui-gallery' || fail "--help shows no usage line"
    local status=0
    env -u DISPLAY "$program" --no-such-option >"$out" 2>"$err" || status=$?
    ((status == 2)) || fail "an unknown option ended with status $status"
    grep -q "unknown argument '--no-such-option'" "$err" || fail "an unknown option is not named: $(cat "$err")"
}

trap cleanup EXIT
mode=${1:-}
shift || true
case $mode in
session | busy | title | game | gallery)
    [[ $# -eq 3 ]] || fail "usage: $0 $mode <program> <send_close> <window_pixel>"
    for tool in xvfb-run Xvfb xauth xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    exec xvfb-run -a -s "-screen 0 ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24 -nolisten tcp" bash "$0" "inside-$mode" "$@"
    ;;
paste)
    [[ $# -eq 2 ]] || fail "usage: $0 paste <window_probe> <clipboard_owner>"
    for tool in xvfb-run Xvfb xauth xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    exec xvfb-run -a -s "-screen 0 ${SCREEN_WIDTH}x${SCREEN_HEIGHT}x24 -nolisten tcp" bash "$0" inside-paste "$@"
    ;;
inside-paste)
    probe=$1 clipboard_owner=$2
    [[ -n ${DISPLAY:-} ]] || fail "no virtual display"
    run_paste
    ;;
inside-session | inside-busy | inside-title)
    probe=$1 send_close=$2 window_pixel=$3
    [[ -n ${DISPLAY:-} ]] || fail "no virtual display"
    case $mode in
        inside-session) run_session ;;
        inside-busy) run_busy ;;
        *) run_title ;;
    esac
    ;;
inside-game)
    game=$1 send_close=$2 window_pixel=$3
    [[ -n ${DISPLAY:-} ]] || fail "no virtual display"
    run_game
    ;;
record-game | record-gallery)
    [[ $# -eq 5 ]] || fail "usage: $0 $mode <program> <send_close> <window_pixel> <window_capture> <rgui-replay>"
    for tool in xvfb-run Xvfb xauth xdotool; do
        command -v "$tool" >/dev/null || fail "$tool is not installed"
    done
    exec xvfb-run -a -s "-screen 0 ${RECORD_SCREEN_WIDTH}x${RECORD_SCREEN_HEIGHT}x24 -nolisten tcp" \
        bash "$0" "inside-$mode" "$@"
    ;;
inside-record-game | inside-record-gallery)
    send_close=$2 window_pixel=$3 window_capture=$4 replay=$5
    [[ -n ${DISPLAY:-} ]] || fail "no virtual display"
    if [[ $mode == inside-record-game ]]; then
        recorder=$1
        run_record_game
    else
        gallery=$1
        run_record_gallery
    fi
    ;;
inside-gallery)
    gallery=$1 send_close=$2 window_pixel=$3
    [[ -n ${DISPLAY:-} ]] || fail "no virtual display"
    run_gallery
    ;;
no-display)
    [[ $# -ge 1 ]] || fail "usage: $0 no-display <program> [<argument> ...]"
    program=$1
    shift
    run_no_display "$@"
    ;;
options)
    [[ $# -eq 1 ]] || fail "usage: $0 options <rgui-gallery>"
    program=$1
    run_options
    ;;
*)
    fail "usage: $0 session|busy|paste|title|game|gallery|options|record-game|record-gallery|no-display <program> [<helpers> ...]"
    ;;
esac
echo "PASS: $mode"
