#!/usr/bin/env bash
# Draws every screen of the picture tools in each of the ten languages into the build tree and
# checks that every shown text fits its rect at its smallest best-fit size.
#
#   tools/language_shots.sh [--build DIR] [--out DIR] [--languages L1,L2,..] [--tools T1,T2,..] [-j N] [--share S]
#
# --build DIR      the build folder with the tools (default build)
# --out DIR        where the pictures and the report go (default BUILD/languages): OUT/LANGUAGE/TOOL/*.png,
#                  the report OUT/textfit.tsv (picture, language, node path, what, text)
# --languages ..   languages by name or number (default all ten)
# --tools ..       picture tools (default every one)
# -j N             runs at a time (default 4)
# --share S        check best fit from S (0..1) of each text's largest size (default 0.4), to
#                  find the texts that shrink most
# Prints the misfits per language. Exit 0 when the report is empty, 1 when some text does not fit
# or a run failed, 2 on bad arguments or a missing tool.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
out=""
languages="English,French,Russian,SimplifiedChinese,German,Italian,Spanish,TraditionalChinese,Japanese,Korean"
tools="boardshots,homeshots,hudshots,levelshots,popupshots,guideshots,uishots,shotshots,standinshots,editorshots"
jobs=4
share=""
while [ $# -gt 0 ]; do
    case "$1" in
        --build|--out|--languages|--tools|-j|--share)
            [ $# -ge 2 ] || { echo "language_shots: $1 needs a value" >&2; exit 2; }
            case "$1" in
                --build) build="$2" ;; --out) out="$2" ;; --languages) languages="$2" ;;
                --tools) tools="$2" ;; -j) jobs="$2" ;; --share) share="--textfitshare=$2" ;;
            esac
            shift 2 ;;
        -h|--help) sed -n '2,18p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "language_shots: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
done
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
[ -d "$build" ] || { echo "language_shots: no build folder $build (configure and build first)" >&2; exit 2; }
[ -n "$out" ] || out="$build/languages"
case "$out" in /*) ;; *) out="$PWD/$out" ;; esac
case "$jobs" in ''|*[!0-9]*|0) echo "language_shots: -j needs a positive number" >&2; exit 2 ;; esac
IFS=, read -r -a langs <<<"$languages"
IFS=, read -r -a picture_tools <<<"$tools"
all_languages=(English French Russian SimplifiedChinese German Italian Spanish TraditionalChinese Japanese Korean)
for l in "${langs[@]}"; do
    case " ${all_languages[*]} 0 1 2 3 4 5 6 7 8 9 " in
        *" $l "*) ;;
        *) echo "language_shots: unknown language $l (one of: ${all_languages[*]}, or 0..9)" >&2; exit 2 ;;
    esac
done
missing=()
for t in "${picture_tools[@]}" langsample; do [ -x "$build/$t" ] || missing+=("$t"); done
if [ ${#missing[@]} -gt 0 ]; then
    echo "language_shots: missing in $build: ${missing[*]} (build them: cmake --build $build)" >&2
    exit 2
fi

rm -rf "$out" && mkdir -p "$out/reports" "$out/logs" || { echo "language_shots: cannot create $out" >&2; exit 2; }
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# Scratch working folders, one a run: the tools write their analytics log and "Levels/" there,
# and a level file one run leaves would change what the next one loads.
mkdir -p "$out/work" && cd "$out/work" || exit 2

# One run per language and tool, a few at a time; each writes its own part of the report.
runs=()
for l in "${langs[@]}"; do
    for t in "${picture_tools[@]}"; do runs+=("$l $t"); done
done
export build out share
printf '%s\n' "${runs[@]}" | xargs -P "$jobs" -n 2 bash -c '
    l="$1" t="$2"
    mkdir -p "$out/work/$l-$t" && cd "$out/work/$l-$t" || exit 1
    if ! "$build/$t" "$out/$l/$t" --seed=1 --language="$l" --textfit="$out/reports/$l-$t.tsv" $share \
            >"$out/logs/$l-$t.log" 2>&1; then
        echo "language_shots: $t in $l failed (exit $?), see $out/logs/$l-$t.log" >&2
        touch "$out/logs/$l-$t.failed"
    fi' _
# The language sample draws all ten by itself.
mkdir -p "$out/work/langsample" && cd "$out/work/langsample" || exit 2
if ! "$build/langsample" "$out/langsample" --seed=1 --textfit="$out/reports/all-langsample.tsv" $share \
        >"$out/logs/langsample.log" 2>&1; then
    echo "language_shots: langsample failed, see $out/logs/langsample.log" >&2
    touch "$out/logs/langsample.failed"
fi

report="$out/textfit.tsv"
: >"$report"
for f in "$out"/reports/*.tsv; do [ -f "$f" ] && cat "$f" >>"$report"; done
total=$(wc -l <"$report")
echo "language_shots: texts that do not fit, per language (report $report):"
for l in "${all_languages[@]}"; do
    n=$(awk -F'\t' -v l="$l" '$2 == l' "$report" | wc -l)
    printf '  %-20s %d\n' "$l" "$n"
done
failed=$(cd "$out/logs" && ls *.failed 2>/dev/null | sed 's/\.failed$//')
rc=0
if [ "$total" -gt 0 ]; then
    cut -f1-4 "$report" | head -n 40 | sed 's/^/  /' >&2
    [ "$total" -gt 40 ] && echo "  ... $((total - 40)) more in $report" >&2
    rc=1
fi
if [ -n "$failed" ]; then
    echo "language_shots: runs that failed: $(echo $failed)" >&2
    rc=1
fi
echo "language_shots: $total misfits, pictures in $out"
exit $rc
