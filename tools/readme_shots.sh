#!/usr/bin/env bash
# Writes every picture the README shows: runs the picture tools and the game headless with
# fixed seeds into a scratch folder and copies the pictures the README links into docs/screens/
# and docs/languages/. A README picture that no run wrote, or a failed run, is listed and
# nothing is copied (exit 1).
#
#   tools/readme_shots.sh [--build DIR] [--keep DIR] [--languages]
#
# --build DIR   the build folder with the tools (default build)
# --keep DIR    keep every picture the runs wrote in DIR (default: a temporary folder, removed)
# --languages   then the language pass: every screen in the ten languages into BUILD/languages
#               and the text-fit report (tools/language_shots.sh), which must be empty
# Exit 0 when every README picture was written, 1 when some are missing or a run failed,
# 2 on bad arguments or a missing tool or folder.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
keep=""
languages=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build) [ $# -ge 2 ] || { echo "readme_shots: --build needs a folder" >&2; exit 2; }; build="$2"; shift 2 ;;
        --keep) [ $# -ge 2 ] || { echo "readme_shots: --keep needs a folder" >&2; exit 2; }; keep="$2"; shift 2 ;;
        --languages) languages=1; shift ;;
        -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "readme_shots: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
done
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac

readme="$root/README.md"
[ -f "$readme" ] || { echo "readme_shots: no README at $readme" >&2; exit 2; }
[ -d "$build" ] || { echo "readme_shots: no build folder $build (configure and build first)" >&2; exit 2; }
tools=(bubblegame boardshots homeshots hudshots levelshots popupshots guideshots uishots shotshots
       standinshots langsample editorrun editorshots artshots simulate)
missing=()
for t in "${tools[@]}"; do [ -x "$build/$t" ] || missing+=("$t"); done
if [ ${#missing[@]} -gt 0 ]; then
    echo "readme_shots: missing in $build: ${missing[*]} (build them: cmake --build $build)" >&2
    exit 2
fi
replay_levels="$root/tests/fixtures/replay/Levels"
[ -d "$replay_levels" ] || { echo "readme_shots: no folder $replay_levels" >&2; exit 2; }

if [ -n "$keep" ]; then
    mkdir -p "$keep" || { echo "readme_shots: cannot create $keep" >&2; exit 2; }
    stage="$(cd "$keep" && pwd)"
else
    stage="$(mktemp -d "${TMPDIR:-/tmp}/readme_shots.XXXXXX")" || exit 2
    trap 'rm -rf "$stage"' EXIT
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A scratch working folder: the game writes its analytics log and "Levels/" there.
mkdir -p "$stage/work" && cd "$stage/work" || exit 2

failed=()
# run NAME COMMAND...: one picture run, its output in $stage/NAME.log
run() {
    local name="$1"; shift
    echo "readme_shots: $name"
    if ! "$@" >"$stage/$name.log" 2>&1; then
        echo "readme_shots: $name failed (exit $?), see $stage/$name.log" >&2
        failed+=("$name")
    fi
}
tall=(--width=600 --height=1400)

seed=(--seed=1)
for t in boardshots homeshots hudshots levelshots popupshots guideshots uishots shotshots standinshots; do
    run "$t" "$build/$t" "$stage/$t" "${seed[@]}"
done
for t in homeshots hudshots; do
    run "${t}_9x21" "$build/$t" "$stage/${t}_9x21" "${tall[@]}" "${seed[@]}"
done
run langsample "$build/langsample" "$stage/languages" "${seed[@]}"

# The game itself, headless, each in a fresh store of its own.
mkdir -p "$stage/game"
run first_launch "$build/bubblegame" --headless --PrefsFile="$stage/game/first/prefs.db" \
    --frames 400 --screenshot "$stage/game/first_launch.png"
# Level 6 (no tutorial step over the aim), its shot bouncing off the left wall.
run aim_guide "$build/bubblegame" --headless --PrefsFile="$stage/game/aim/prefs.db" \
    --FreshPlayerLevel=6 --level 6 --seed=7 --frames 420 --touch=193,520 --screenshot "$stage/game/aim_guide.png"
# A recorded level 26 replayed: its rocket's laser mid-blast.
mkdir -p "$stage/replay" && cp -r "$replay_levels" "$stage/replay/Levels"
run replay_rocket_laser bash -c 'cd "$1" && "$2" --headless --PrefsFile=prefs/prefs.db --FreshPlayerLevel=26 \
    --seed=1 --replay=Levels/replay-26.json --frames 1000 --screenshot "$3"' _ \
    "$stage/replay" "$build/bubblegame" "$stage/game/replay_rocket_laser.png"
# Level 1 won by the greedy player: its goal banner, moves bonus and result.
run simulate_pictures "$build/simulate" --level 1 --seed 1 --pictures "$stage/simulate"
# The editor opened from the home, a small level painted and saved.
mkdir -p "$stage/editor"
run editor_board "$build/editorrun" "$stage/editor/work" --picture "$stage/editor/editor_board.png"
# The editor's tool window: the palette, the config and the seed panels.
run editorshots "$build/editorshots" "$stage/editorshots"
# The introduction cards' pictures on one sheet, in their order.
cards=() card_files=()
for n in $(seq 0 29); do cards+=("ktv_Guide$n"); card_files+=("$stage/cards/ktv_Guide$n.png"); done
if command -v montage >/dev/null; then
    mkdir -p "$stage/cards" "$stage/sheets"
    run guide_card_art "$build/artshots" "$stage/cards" "${cards[@]}"
    run guide_cards montage "${card_files[@]}" -tile 6x -geometry +6+6 -background "#26324d" \
        "$stage/sheets/guide_cards.png"
else
    echo "readme_shots: no montage (ImageMagick) for the card sheet" >&2
    failed+=(guide_cards)
fi

# Each run's picture under the README's name: a tool's window-size suffix is dropped, the
# tall window's pictures end in "_9x21" and the in-level popups begin with "popup_".
declare -A written
for f in $(cd "$stage" && find . -name '*.png' | sort); do
    base="$(basename "$f" .png)"
    base="${base%_720x1280}"
    base="${base%_600x1400}"
    case "$f" in
        ./*_9x21/*) base="${base}_9x21" ;;
        ./popupshots/*) base="popup_$base" ;;
    esac
    case "$f" in ./languages/*) key="docs/languages/$base.png" ;; *) key="docs/screens/$base.png" ;; esac
    written[$key]="$stage/${f#./}"
done

linked=$(grep -o 'docs/\(screens\|languages\)/[A-Za-z0-9_.-]*\.png' "$readme" | sort -u)
absent=()
for img in $linked; do [ -n "${written[$img]:-}" ] || absent+=("$img"); done
# All or nothing: a failed run or a missing picture leaves the README's pictures as they were.
rc=0
if [ ${#absent[@]} -gt 0 ]; then
    echo "readme_shots: README pictures no run wrote:" >&2
    printf '  %s\n' "${absent[@]}" >&2
    rc=1
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "readme_shots: runs that failed: ${failed[*]}" >&2
    rc=1
fi
if [ $rc -ne 0 ]; then
    echo "readme_shots: nothing copied" >&2
    exit $rc
fi
copied=0
for img in $linked; do
    mkdir -p "$(dirname "$root/$img")" && cp "${written[$img]}" "$root/$img" || exit 1
    copied=$((copied + 1))
done
echo "readme_shots: $copied README pictures written"

# The language pass, on request: its exit code is the script's.
if [ -n "$languages" ]; then
    "$root/tools/language_shots.sh" --build "$build" || exit $?
fi
