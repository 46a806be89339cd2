#!/usr/bin/env bash
# The toolkit and the programs as a new user gets them.
#
#   install_test.sh library-only <source dir> <tree>
#       the README's library-only recipe, its commands as written there
#       (configure with its options, build, install) with <tree> for its
#       build directory and a temporary prefix: a static library, no programs
#   install_test.sh release <source dir> <tree>
#       configures and builds a packager's Release build in <tree> (shared
#       library, warnings as errors, GoogleTest and Google Benchmark not
#       looked for), which the next two look at; the configure output stays
#       in <tree>/rgui-configure.log
#   install_test.sh library shared <source dir> <tree>
#       installs that Release build into a temporary prefix
#     Both: the public headers are there and the private ones are not,
#     docs/examples builds against the install in a fresh build directory
#     with CMake (find_package), and a program of each package (rgui,
#     rgui-testing) with pkg-config; the headless programs pass. For the
#     shared library: it is versioned and
#     exports namespace rgui only.
#   install_test.sh desktop <source dir> <build dir>
#       installs the programs; the desktop entries pass desktop-file-validate,
#       their icons exist, and the game's entry starts the game in
#       $XDG_DATA_HOME/numberguess, made when missing
#   install_test.sh components <source dir> <build dir>
#       the Toolkit and Programs components install apart; the programs
#       come with their manual pages
#   install_test.sh plain <source dir> <tree>
#       the Release build without GoogleTest and Google Benchmark: one
#       message about what is skipped, the programs and no tests
#   install_test.sh subproject <source dir>
#       a program of another project that brings rgui in with add_subdirectory
#   install_test.sh icons <source dir> <make_icons>
#       desktop/icons/ holds exactly what tools/make_icons.cpp draws

set -euo pipefail

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# run LOG COMMAND...: runs quietly, shows the log when the command fails.
run() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        cat "$log" >&2
        fail "$*"
    fi
}

# The CMake package and pkg-config directories of an install.
find_pc_dir() { dirname "$(find "$1" -name rgui.pc -print -quit)"; }

check_headers() {
    local source=$1 prefix=$2 header
    [[ -f $prefix/include/rgui/rgui.hpp ]] || fail "the umbrella header rgui/rgui.hpp is not installed"
    while IFS= read -r header; do
        case "$header" in
            */internal/* | display/backends/browser/*)
                [[ ! -e $prefix/include/rgui/$header ]] || fail "$header, not part of this build, is installed" ;;
            *) [[ -f $prefix/include/rgui/$header ]] || fail "rgui/$header is not installed" ;;
        esac
    done < <(cd "$source/rgui" && find . -name '*.hpp' | sed 's|^\./||')
}

check_shared_exports() {
    local prefix=$1 library
    library="$(find "$prefix" -name 'librgui.so.*.*.*' -print -quit)"
    [[ -n $library ]] || fail "no versioned librgui.so.X.Y.Z installed"
    [[ -L $(dirname "$library")/librgui.so ]] || fail "no librgui.so link for the linker"
    local soname
    soname="$(objdump -p "$library" | awk '/SONAME/ {print $2}')"
    [[ $soname == librgui.so.0.2 ]] || fail "soname is '$soname'"
    local exported
    exported="$(nm -D --defined-only -C "$library" | cut -d' ' -f3-)"
    grep -q '^rgui::buttonCreate(' <<<"$exported" || fail "rgui::buttonCreate is not exported"
    grep -q '^rgui::useHeadlessBackend()' <<<"$exported" || fail "rgui::useHeadlessBackend is not exported"
    grep -q '^vtable for rgui::HeadlessBackend' <<<"$exported" || fail "HeadlessBackend's vtable is not exported"
    local foreign
    foreign="$(grep -v -E '^((vtable|typeinfo|typeinfo name) for )?rgui::' <<<"$exported" | grep -v -E '^RGUI_' || true)"
    [[ -z $foreign ]] || fail "exported beyond namespace rgui:"$'\n'"$foreign"
    ! grep -q 'font_data' <<<"$exported" || fail "the font tables are exported"
    ! grep -q 'rgui::presenting' <<<"$exported" || fail "the presenter is exported"
}

# Builds docs/examples against the install both ways and runs the headless programs.
check_examples() {
    local source=$1 prefix=$2
    local examples="$work/examples"
    cp -r "$source/docs/examples" "$examples"

    run "$work/cmake-configure.log" cmake -S "$examples" -B "$work/examples-build" \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release
    run "$work/cmake-build.log" cmake --build "$work/examples-build"
    for program in hello_test hello_replay_test counter_widget widgets; do
        (cd "$work/examples-build" && run "$work/run.log" "./$program") || fail "$program (CMake build) failed"
    done

    # With pkg-config, one program of each package: rgui and rgui-testing.
    local pc_dir
    pc_dir="$(find_pc_dir "$prefix")"
    mkdir "$work/pkg-config-build"
    for program in counter_widget hello_test; do
        local modules=rgui flags=""
        if [[ $program == hello_test || $program == hello_replay_test ]]; then
            modules=rgui-testing
            flags="-DREFERENCE_DIR=\"$examples/reference\""
        fi
        # shellcheck disable=SC2046
        run "$work/pkg-config-build.log" env PKG_CONFIG_PATH="$pc_dir" \
            bash -c 'g++ -std=c++20 $4 "$1" $(pkg-config --cflags --libs "$3") -o "$2"' \
            _ "$examples/$program.cpp" "$work/pkg-config-build/$program" "$modules" "$flags"
    done
    # A temporary prefix is not on the loader's path (an install to
    # /usr/local is, after ldconfig).
    local libdir
    libdir="$(PKG_CONFIG_PATH="$pc_dir" pkg-config --variable=libdir rgui)"
    for program in counter_widget hello_test; do
        (cd "$work/pkg-config-build" && run "$work/run.log" env LD_LIBRARY_PATH="$libdir" "./$program") ||
            fail "$program (pkg-config build) failed"
    done
}

# What every install of the toolkit has: the CMake package beside the
# pkg-config files, the licences, the public headers, and the guide's
# programs build against it both ways.
check_toolkit() {
    local source=$1 prefix=$2 file
    [[ -f $(find_pc_dir "$prefix")/../cmake/rgui/rguiConfig.cmake ]] || fail "no CMake package beside rgui.pc"
    for file in LICENSE FONT-LICENSE.txt; do
        [[ -f $prefix/share/doc/rgui/$file ]] || fail "share/doc/rgui/$file is not installed"
    done
    check_headers "$source" "$prefix"
    check_examples "$source" "$prefix"
}

# run_readme_library_recipe SOURCE TREE PREFIX: the README's library-only
# recipe (the sh block whose configure line has -DRGUI_BUILD_PROGRAMS=OFF),
# each command as written, run from SOURCE with TREE for "build" and the
# install going to PREFIX. The tree is kept, so a later run builds only what
# changed, but configured afresh, with the README's options alone.
run_readme_library_recipe() {
    local source=$1 tree=$2 prefix=$3 line steps=""
    local -a words
    local recipe
    recipe="$(awk '/^```sh$/ { block = ""; inside = 1; next }
                   /^```$/ { if (inside && block ~ /-DRGUI_BUILD_PROGRAMS=OFF/) { printf "%s", block; exit }
                             inside = 0; next }
                   inside { block = block $0 "\n" }' "$source/README.md")"
    [[ -n $recipe ]] || fail "the README has no library-only recipe (an sh block with -DRGUI_BUILD_PROGRAMS=OFF)"
    mkdir -p "$tree"
    rm -f "$tree/CMakeCache.txt"
    while IFS= read -r line; do
        read -ra words <<<"${line%%#*}"
        [[ ${#words[@]} -gt 0 ]] || continue
        case "${words[*]:0:3}" in
            "cmake -B build")
                (cd "$source" && run "$tree/rgui-configure.log" cmake -B "$tree" "${words[@]:3}")
                steps+=c ;;
            "cmake --build build")
                run "$work/build.log" cmake --build "$tree" -j2 "${words[@]:3}"
                steps+=b ;;
            "cmake --install build")
                run "$work/install.log" cmake --install "$tree" --prefix "$prefix" "${words[@]:3}"
                steps+=i ;;
            *) fail "a command of the README's library-only recipe that this test does not know: $line" ;;
        esac
    done <<<"$recipe"
    [[ $steps == cbi ]] || fail "the README's library-only recipe is not configure, build, install (steps: $steps)"
}

mode=${1:-}
case "$mode" in
    library-only)
        source=$2 tree=$3
        prefix="$work/prefix"
        run_readme_library_recipe "$source" "$tree" "$prefix"
        for library in librgui.a librgui-testing.a; do
            [[ -f $tree/$library ]] || fail "the recipe did not build $library"
            [[ -n $(find "$prefix" -name "$library") ]] || fail "$library is not installed"
        done
        [[ -z $(find "$tree" -maxdepth 1 -type f \( -name numberguess -o -name rgui-gallery -o -name rgui-replay \)) ]] ||
            fail "the library-only build built programs"
        [[ ! -e $prefix/bin && ! -e $prefix/share/man && ! -e $prefix/share/applications && ! -e $prefix/share/icons ]] ||
            fail "the library-only install has programs, manual pages, desktop entries or icons"
        check_toolkit "$source" "$prefix"
        # A moved (or DESTDIR-staged) install: pkg-config finds the prefix
        # from the .pc file's own place.
        mv "$prefix" "$work/moved"
        pc_dir="$(find_pc_dir "$work/moved")"
        [[ $(PKG_CONFIG_PATH="$pc_dir" pkg-config --variable=includedir rgui) -ef "$work/moved/include" ]] ||
            fail "rgui.pc does not follow its prefix"
        run "$work/moved.log" env PKG_CONFIG_PATH="$pc_dir" bash -c \
            'g++ -std=c++20 "$1" $(pkg-config --cflags --libs rgui) -o "$2"' \
            _ "$source/docs/examples/counter_widget.cpp" "$work/moved-counter"
        run "$work/moved-run.log" "$work/moved-counter"
        ;;
    library)
        # The packager's build, shared: the toolkit and the programs.
        source=$3 prefix="$work/prefix"
        [[ $2 == shared ]] || fail "usage: install_test.sh library shared <source> <tree>"
        run "$work/install.log" cmake --install "$4" --prefix "$prefix"
        check_shared_exports "$prefix"
        # The installed programs find the installed library.
        for program in "$prefix"/bin/*; do
            [[ $(head -c 4 "$program") == $'\x7fELF' ]] || continue
            ! ldd "$program" | grep -q 'librgui.*not found' || fail "$(basename "$program") cannot find librgui"
        done
        [[ -x $prefix/bin/numberguess ]] || fail "numberguess is not installed"
        [[ -f $prefix/share/man/man6/numberguess.6 && -f $prefix/share/man/man1/rgui-gallery.1 ]] ||
            fail "the manual pages are not installed"
        check_toolkit "$source" "$prefix"
        ;;
    components)
        # The toolkit installs apart from the programs.
        source=$2 build=$3
        run "$work/install.log" cmake --install "$build" --prefix "$work/toolkit" --component Toolkit
        [[ -f $work/toolkit/include/rgui/rgui.hpp && -n $(find "$work/toolkit" -name rgui.pc) ]] ||
            fail "the Toolkit component lacks the headers or rgui.pc"
        # Of the programs, only rgui-replay goes with the toolkit.
        [[ ! -e $work/toolkit/bin || $(ls "$work/toolkit/bin") == rgui-replay ]] ||
            fail "the Toolkit component installs programs other than rgui-replay"
        [[ ! -e $build/rgui-replay || -x $work/toolkit/bin/rgui-replay ]] ||
            fail "the Toolkit component lacks rgui-replay"
        run "$work/install.log" cmake --install "$build" --prefix "$work/programs" --component Programs
        [[ -x $work/programs/bin/numberguess && ! -e $work/programs/include ]] ||
            fail "the Programs component is not the programs alone"
        [[ -f $work/programs/share/man/man6/numberguess.6 && -f $work/programs/share/man/man1/rgui-gallery.1 ]] ||
            fail "the Programs component lacks the manual pages"
        ;;
    release)
        # A packager's build: the library and the programs, no tests.
        source=$2 tree=$3
        mkdir -p "$tree"
        run "$tree/rgui-configure.log" cmake -S "$source" -B "$tree" -DCMAKE_BUILD_TYPE=Release \
            -DBUILD_SHARED_LIBS=ON -DRGUI_WARNINGS_AS_ERRORS=ON \
            -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
        run "$work/build.log" cmake --build "$tree" -j2
        ;;
    plain)
        # A packager's build without GoogleTest and Google Benchmark: the
        # library and the programs, no tests, one message.
        source=$2 tree=$3
        [[ -f $tree/rgui-configure.log ]] || fail "no Release build in $tree (install.release_build makes it)"
        [[ $(grep -c 'not building' "$tree/rgui-configure.log") == 1 ]] ||
            fail "expected one message about what is skipped"
        [[ -x $tree/numberguess && -x $tree/rgui-gallery ]] || fail "the programs were not built"
        [[ ! -e $tree/tests/rgui_tests ]] || fail "the tests were built"
        ;;
    subproject)
        # Another project brings the toolkit in with add_subdirectory: only
        # the library is built, with C++20 passed on.
        source=$2
        mkdir -p "$work/app"
        cp "$source/docs/examples/counter_widget.cpp" "$work/app/"
        printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(app LANGUAGES CXX)' \
            "add_subdirectory(\"$source\" rgui)" 'add_executable(app counter_widget.cpp)' \
            'target_link_libraries(app PRIVATE rgui::rgui)' >"$work/app/CMakeLists.txt"
        run "$work/configure.log" cmake -S "$work/app" -B "$work/build" -DCMAKE_BUILD_TYPE=Release
        ! grep -q 'not building' "$work/configure.log" || fail "a subproject speaks of tests"
        run "$work/build.log" cmake --build "$work/build" -j2
        (cd "$work/build" && run "$work/run.log" ./app) || fail "the program built with add_subdirectory failed"
        [[ -z $(find "$work/build" -type f \( -name rgui_tests -o -name numberguess \)) ]] ||
            fail "tests or programs were built for a subproject"
        ;;
    desktop)
        source=$2 build=$3
        prefix="$work/the prefix"  # a space, as in a user's folder name
        run "$work/install.log" cmake --install "$build" --prefix "$prefix"
        for program in numberguess rgui-gallery; do
            entry="$prefix/share/applications/$program.desktop"
            [[ -f $entry ]] || fail "$program.desktop is not installed"
            run "$work/validate.log" desktop-file-validate "$entry"
            icon="$(sed -n 's/^Icon=//p' "$entry")"
            for size in 64 128 256; do
                [[ -f $prefix/share/icons/hicolor/${size}x$size/apps/$icon.png ]] || fail "no $size-pixel icon for $program"
            done
        done
        # Start the game the way a desktop does: the Exec line, unquoted by
        # the entry rules (here: one program path, possibly in double quotes).
        exec_line="$(sed -n 's/^Exec=//p' "$prefix/share/applications/numberguess.desktop")"
        program="$(sed -e 's/^"\(.*\)"$/\1/' -e 's/\\\\\(.\)/\1/g' <<<"$exec_line")"
        [[ $program == "$prefix/bin/numberguess-launcher" ]] || fail "Exec line '$exec_line' names '$program'"
        mkdir -p "$work/home"
        # SDL's offscreen driver: a window in memory, so the game runs without an X server.
        env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/home/data" SDL_VIDEODRIVER=offscreen \
            "$program" >"$work/game.log" 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            [[ $(readlink "/proc/$pid/exe" 2>/dev/null) == "$prefix/bin/numberguess" ]] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        game_exe="$(readlink "/proc/$pid/exe" 2>/dev/null || true)"
        game_dir="$(readlink "/proc/$pid/cwd" 2>/dev/null || true)"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        [[ $game_exe == "$prefix/bin/numberguess" ]] || { cat "$work/game.log" >&2; fail "the launcher did not start the installed game"; }
        [[ $game_dir == "$work/home/data/numberguess" ]] || fail "the game runs in '$game_dir'"
        # Without XDG_DATA_HOME the folder lies in ~/.local/share.
        env -i PATH=/usr/bin:/bin HOME="$work/home" bash -c 'cd / && exec "$1"' _ "$program" >/dev/null 2>&1 &
        pid=$!
        for _ in $(seq 100); do
            [[ $(readlink "/proc/$pid/cwd" 2>/dev/null) == "$work/home/.local/share/numberguess" ]] && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        [[ -d $work/home/.local/share/numberguess ]] || fail "the launcher did not make ~/.local/share/numberguess"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        ;;
    icons)
        source=$2 make_icons=$3
        mkdir "$work/icons"
        run "$work/icons.log" "$make_icons" "$work/icons"
        diff -r "$source/desktop/icons" "$work/icons" >/dev/null ||
            fail "desktop/icons/ differs from what tools/make_icons.cpp draws; run make_icons desktop/icons and review"
        # Byte 25 of a PNG is the colour type of its header; 6 is RGBA, so
        # the corners outside the rounded face can be see-through.
        for icon in "$source"/desktop/icons/*.png; do
            [[ $(od -An -tu1 -j25 -N1 "$icon" | tr -d ' ') == 6 ]] ||
                fail "$icon has no alpha channel: its corners would not be see-through"
        done
        ;;
    *)
        fail "usage: install_test.sh library-only <source> <tree> | release <source> <tree> | library shared <source> <tree> | plain <source> <tree> | components|desktop <source> <build> | subproject <source> | icons <source> <make_icons>"
        ;;
esac
echo "ok"
