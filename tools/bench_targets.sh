#!/usr/bin/env bash
# Runs the benchmarks and the headless simulation and prints one table: every figure that has a
# target, its median and whether it is met, then the benchmarks without a target. A target whose
# benchmark does not exist is listed as missing.
#
#   tools/bench_targets.sh [--build DIR] [--repetitions N] [--sim-repeats N] [--filter REGEX]
#                          [--no-sim] [--desktop ROUNDS] [--keep DIR]
#
# --build DIR        the build folder (default build; RelWithDebInfo or Release)
# --repetitions N    repetitions of each benchmark, the table shows their median (default 5)
# --sim-repeats N    runs of `simulate --level 1-30 --player greedy --runs 5 --timing` (default 3)
# --filter REGEX     only the benchmarks that match (the others' targets show "not run")
# --no-sim           no simulation (its two targets show "not run")
# --desktop ROUNDS   also run tools/desktopcost with that many rounds (an X server of its own,
#                    the peer games; installs them with apt-get when missing) for its four targets
# --keep DIR         keep the raw output (benchmark JSON, simulate's timing lines) in DIR
# Figures are judged on CPU time (the wall time beside it), which the machine's load stretches far
# less; a benchmark timing a child process (start to first frame, peak memory) on its wall time;
# the flight frame on its counter of the flight-alone frames' wall time, against the busy frame's
# wall time.
# The load goes with the table (uptime before and after). Exit 0 when every run worked (whether
# or not the targets are met), 1 when a run failed, 2 on bad arguments or a missing executable.
set -uo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
reps=5
simreps=3
filter=""
sim=1
desktop=0
keep=""
need() { [ "$2" -ge 2 ] || { echo "bench_targets: $1 needs a value" >&2; exit 2; }; }
while [ $# -gt 0 ]; do
    case "$1" in
        --build) need "$1" $#; build="$2"; shift 2 ;;
        --repetitions) need "$1" $#; reps="$2"; shift 2 ;;
        --sim-repeats) need "$1" $#; simreps="$2"; shift 2 ;;
        --filter) need "$1" $#; filter="$2"; shift 2 ;;
        --no-sim) sim=0; shift ;;
        --desktop) need "$1" $#; desktop="$2"; shift 2 ;;
        --keep) need "$1" $#; keep="$2"; shift 2 ;;
        -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "bench_targets: unknown argument $1 (see --help)" >&2; exit 2 ;;
    esac
done
for n in "$reps" "$simreps" "$desktop"; do
    case "$n" in ''|*[!0-9]*) echo "bench_targets: $n is no count" >&2; exit 2 ;; esac
done
[ "$reps" -ge 1 ] && [ "$simreps" -ge 1 ] || { echo "bench_targets: counts start at 1" >&2; exit 2; }
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
for t in benchmarks simulate bubblegame; do
    [ -x "$build/$t" ] || { echo "bench_targets: no $build/$t (cmake --build $build)" >&2; exit 2; }
done
command -v python3 >/dev/null || { echo "bench_targets: python3 is missing (tools/setup.sh)" >&2; exit 2; }

if [ -n "$keep" ]; then
    mkdir -p "$keep" || { echo "bench_targets: cannot create $keep" >&2; exit 2; }
    raw="$(cd "$keep" && pwd)"
else
    raw="$(mktemp -d "${TMPDIR:-/tmp}/bench_targets.XXXXXX")" || exit 2
    trap 'rm -rf "$raw"' EXIT
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# A working folder of its own: the game makes its desktop folders and logs there.
mkdir -p "$raw/work" && cd "$raw/work" || exit 2

failed=0
uptime >"$raw/uptime_before.txt"
"$build/benchmarks" --benchmark_list_tests >"$raw/bench_list.txt" 2>/dev/null || {
    echo "bench_targets: benchmarks --benchmark_list_tests failed" >&2; exit 1; }
echo "bench_targets: benchmarks, $reps repetitions each" >&2
bench_args=(--benchmark_repetitions="$reps" --benchmark_format=json --benchmark_out="$raw/bench.json"
            --benchmark_out_format=json)
[ "$reps" -gt 1 ] && bench_args+=(--benchmark_report_aggregates_only=true)
[ -n "$filter" ] && bench_args+=(--benchmark_filter="$filter")
if ! "$build/benchmarks" "${bench_args[@]}" >/dev/null 2>"$raw/bench.err"; then
    echo "bench_targets: the benchmarks failed, see $raw/bench.err" >&2
    failed=1
fi
if [ "$sim" = 1 ]; then
    for i in $(seq 1 "$simreps"); do
        echo "bench_targets: simulate, run $i of $simreps" >&2
        if ! "$build/simulate" --level 1-30 --player greedy --runs 5 --timing >/dev/null 2>"$raw/simulate_$i.txt"; then
            echo "bench_targets: simulate failed, see $raw/simulate_$i.txt" >&2
            failed=1
        fi
    done
fi
if [ "$desktop" -gt 0 ]; then
    echo "bench_targets: tools/desktopcost --rounds $desktop" >&2
    if ! "$root/tools/desktopcost" --game "$build/bubblegame" --rounds "$desktop" --out "$raw/desktopcost" \
            >"$raw/desktop.txt" 2>"$raw/desktop.err"; then
        echo "bench_targets: tools/desktopcost failed, see $raw/desktop.err" >&2
        failed=1
    fi
fi
uptime >"$raw/uptime_after.txt"

data="$(sed -n 's/^BG_DATA_DIR:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null)"
python3 - "$raw" "$build" "${data:-$root/data}" "$sim" "$desktop" "$reps" "$simreps" "$filter" <<'EOF' || failed=1
import glob, json, math, os, re, statistics, subprocess, sys

raw, build, data, sim, desktop, reps, simreps, flt = sys.argv[1:]
sim, desktop = sim == "1", int(desktop) > 0

# The budgets the work items set. Each: the benchmark (a pattern over the names, so that an
# argument that changes still finds its row), what is compared, and the target.
#   ("time", "<", value, unit)      the median wall time per iteration
#   ("time", "<", "ref", NAME, k)   under k times the median of benchmark NAME run beside it
#   ("counter", NAME, op, value)    a counter of the benchmark (value may be "counter:OTHER")
#   ("counter_us", NAME, "<", "ref", REF, k)
#                                   a counter of wall microseconds under k times the median wall
#                                   time of benchmark REF run beside it
T = [
    (r"BM_BusyLevelFrame/0/25", "busy level frame, logic", ("time", "<", 80, "us")),
    (r"BM_BusyLevelFrame/0/(?!25$)\d+", "Ghost level, ten webs, logic", ("time", "<", 80, "us")),
    (r"BM_FloatingSearch/2100", "floating search, 2,100 cells", ("time", "<", 100, "us")),
    (r"BM_ProcessStartToFirstFrame\b.*", "start to first frame (headless)", ("time", "<", 300, "ms")),
    (r"BM_LevelPeakMemory\b.*", "peak memory of a level in play", ("counter", "peak_MB", "<", 150)),
    (r"BM_StillFrame", "home frame, nothing changed", ("time", "<", 20, "us")),
    (r"BM_StillFrame", "frames drawn when nothing changed", ("counter", "drawn", "==", 0)),
    # Judged on the frames where the flight is all that changes; every timed frame's mean, what
    # else moves meanwhile among them, is in the split table under the main one.
    (r"BM_FlyingBubbleFrame/\d+", "a bubble in flight alone, drawn",
     ("counter_us", "alone_us", "<", "ref", "BM_BusyLevelFrame/1/25", 0.2)),
    (r"BM_SameBoosterGroups/\d+", "same-colour booster's groups", ("time", "<", 150, "us")),
    (r"BM_RocketPath", "rocket's path", ("time", "<", 150, "us")),
    (r"BM_BubbleBombChain", "20 bombs' chain, logic summed", ("time", "<", 2, "ms")),
    (r"BM_HomeMapFrame/\d+/0", "home map scrolled, not drawn", ("time", "<", 0.2, "ms")),
    (r"BM_HomeMapFrame/\d+/1", "home map scrolled, drawn", ("time", "<", "ref", "BM_BusyLevelFrame/1/25", 1)),
    (r"BM_RandomColorTurn", "1,000 random-colour bubbles' turn", ("time", "<", 1, "ms")),
    (r"BM_ChainLinks", "chain links of 630 cells", ("time", "<", 0.5, "ms")),
    (r"BM_ChainLinks", "chain links against level 1's build", ("time", "<", "ref", "BM_LevelBoardBuild/1", 1)),
    (r"BM_MagicBottle", "magic bottle's frame", ("time", "<", 2, "ms")),
    (r"BM_MonkeyHangCell", "monkey's hang cell, 2,100 cells", ("time", "<", 50, "us")),
    (r"BM_RotateFrame", "full Rotate level's frame", ("time", "<", 80, "us")),
    (r"BM_ListOf5000ScrolledEveryFrame", "5,000-row list scrolled", ("time", "<", 0.2, "ms")),
    (r"BM_ListOf5000ScrolledEveryFrame", "its nodes against the visible band", ("counter", "nodes", "<=", "counter:band")),
    (r"BM_EditorSave500Levels", "editor save, 500 levels", ("time", "<", 0.5, "s")),
    (r"BM_EditorFrame20x300", "editor frame, 20 x 300 board", ("time", "<", 2, "ms")),
    (r"BM_HomePeakMemory\b.*", "peak memory of the home", ("counter", "peak_MB", "<", 150)),
]
TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def fmt_us(us, unit=None):
    if us is None or math.isnan(us):
        return "-"
    if unit is None:
        unit = "us" if us < 1e3 else "ms" if us < 1e6 else "s"
    v = us / TO_US[unit]
    return f"{v:.3g} {unit}" if v < 100 else f"{v:.0f} {unit}"


def fmt_num(v):
    return f"{v:.3g}" if abs(v) < 1000 else f"{v:.0f}"


listed = [l.strip() for l in open(os.path.join(raw, "bench_list.txt")) if l.strip()]
medians = {}  # run name -> the median entry
try:
    doc = json.load(open(os.path.join(raw, "bench.json")))
    for b in doc.get("benchmarks", []):
        if b.get("error_occurred"):
            medians[b["run_name"]] = {"error": b.get("error_message", "error")}
        elif int(reps) == 1 and b.get("run_type") == "iteration":
            medians[b["run_name"]] = b
        elif b.get("aggregate_name") == "median":
            medians[b["run_name"]] = b
except (OSError, ValueError) as e:
    print(f"bench_targets: no benchmark results ({e})", file=sys.stderr)
    doc = {}


def wall_us(b):
    return b["real_time"] * TO_US[b.get("time_unit", "ns")]


def cpu_us(b):
    return b["cpu_time"] * TO_US[b.get("time_unit", "ns")]


def judged_us(name, b):
    # A benchmark that times a child process (manual time) is judged on its wall time; the others
    # on their CPU time, which a loaded machine stretches far less (they run on one thread).
    return wall_us(b) if "manual_time" in name else cpu_us(b)


def shown_time(name, b):
    if "manual_time" in name:
        return fmt_us(wall_us(b)) + " (wall)"
    return fmt_us(cpu_us(b)) + f" (wall {fmt_us(wall_us(b))})"


def ref_limit(name, k, measure):
    # k times benchmark `name`'s figure as `measure` reads it; None where it did not run.
    ref = medians.get(name)
    return measure(ref) * k if ref and "error" not in ref else None


rows, used = [], set()
for pattern, what, target in T:
    names = [n for n in listed if re.fullmatch(pattern, n)]
    if not names:
        shown_name = re.sub(r"\\b.*$", "", pattern).replace("\\", "")
        tgt = target[1:]
        rows.append((shown_name, what, "-", " ".join(str(t) for t in tgt), "missing"))
        continue
    for name in names:
        b = medians.get(name)
        kind = target[0]
        if kind == "counter_us":
            limit = ref_limit(target[4], target[5], wall_us)
            tgt_text = f"< {target[5]:g} x {target[4]}, wall" + (f" ({fmt_us(limit)})" if limit is not None else "")
        elif kind == "time":
            if target[2] == "ref":
                limit = ref_limit(target[3], target[4], lambda ref: judged_us(target[3], ref))
                tgt_text = (f"< {target[4]:g} x {target[3]}" if target[4] != 1 else f"< {target[3]}")
                if limit is not None:
                    tgt_text += f" ({fmt_us(limit)})"
            else:
                limit = target[2] * TO_US[target[3]]
                tgt_text = f"< {target[2]:g} {target[3]}"
        else:
            tgt_text = f"{target[1]} {target[2]} " + (target[3].split(':')[1] if isinstance(target[3], str) else f"{target[3]:g}")
        if b is None:
            rows.append((name, what, "-", tgt_text, "not run"))
            continue
        if "error" in b:
            rows.append((name, what, "-", tgt_text, "failed: " + b["error"]))
            continue
        used.add(name)
        if kind == "counter_us":
            value = b.get(target[1])
            shown = "-" if value is None else fmt_us(value) + " (wall)"
            met = None if value is None or limit is None else value < limit
        elif kind == "time":
            value = judged_us(name, b)
            shown = shown_time(name, b)
            met = None if limit is None else value < limit
        else:
            value = b.get(target[1])
            other = b.get(target[3].split(":")[1]) if isinstance(target[3], str) else target[3]
            if isinstance(target[3], str) and other is not None:
                tgt_text += f" ({fmt_num(other)})"
            shown = "-" if value is None else fmt_num(value)
            ops = {"<": lambda a, c: a < c, "<=": lambda a, c: a <= c, "==": lambda a, c: a == c}
            met = None if value is None or other is None else ops[target[2]](value, other)
        rows.append((name, what, shown, tgt_text, "-" if met is None else "yes" if met else "NO"))

# The simulation: every run's frames and wall time summed; the median over the repeats.
if sim:
    per_frame, cpu_frame, ratio, frames = [], [], [], []
    for path in sorted(glob.glob(os.path.join(raw, "simulate_*.txt"))):
        f = w = c = 0.0
        for line in open(path, errors="replace"):
            m = re.search(r": (\d+) frames in (\d+) ms, [\d.]+ us a frame, [\d.]+ times real time; cpu ([\d.]+) us a frame", line)
            if m:
                n = int(m.group(1))
                f += n
                w += int(m.group(2)) * 1e3
                c += float(m.group(3)) * n
        if f:
            frames.append(f)
            per_frame.append(w / f)
            cpu_frame.append(c / f)
            ratio.append(1e6 / 60 / (w / f) if w > 0 else math.inf)
    if per_frame:
        pf, cf, rt = statistics.median(per_frame), statistics.median(cpu_frame), statistics.median(ratio)
        name = "simulate --level 1-30 --player greedy --runs 5"
        crt = 1e6 / 60 / cf if cf > 0 else math.inf
        rows.append((name, "whole levels, average frame", f"{cf:.1f} us (wall {pf:.1f} us)", "< 80 us",
                     "yes" if cf < 80 else "NO"))
        rows.append((name, "times real time", f"{crt:.0f} (wall {rt:.0f})", ">= 1000",
                     "yes" if crt >= 1000 else "NO"))
        sim_note = f"simulate: {len(per_frame)} repeats, {int(statistics.median(frames))} frames each, medians"
    else:
        rows.append(("simulate --level 1-30 --player greedy --runs 5", "whole levels, real time", "-", ">= 1000", "failed"))
        sim_note = "simulate: no timing lines"
else:
    for what, tgt in (("whole levels, average frame", "< 80 us"), ("times real time", ">= 1000")):
        rows.append(("simulate --level 1-30 --player greedy --runs 5", what, "-", tgt, "not run"))
    sim_note = ""

# The desktop cost beside the peers (tools/desktopcost's table).
dname = "tools/desktopcost"
dtargets = [("idle home CPU", "<= 2 %"), ("play CPU", "<= 2 x frozen-bubble's"),
            ("RSS in play", "<= half frozen-bubble's"), ("first frame", "<= xbubble's")]
desk_note = ""
if desktop:
    table = {}
    try:
        text = open(os.path.join(raw, "desktop.txt")).read()
    except OSError:
        text = ""
    for line in text.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) == 6 and cells[0] in ("frozen-bubble", "xbubble", "this game"):
            num = lambda s: float(re.findall(r"[\d.]+|nan", s)[0]) if re.findall(r"[\d.]+|nan", s) else float("nan")
            rss = re.findall(r"[\d.]+", cells[4])
            table[cells[0]] = {"first": num(cells[1]), "idle": num(cells[2]), "play": num(cells[3]),
                               "rss_play": float(rss[1]) if len(rss) > 1 else float("nan")}
        elif line.startswith(tuple("0123456789")) and "rounds" in line:
            desk_note = "desktopcost: " + line.strip()
    g, fb, xb = table.get("this game"), table.get("frozen-bubble"), table.get("xbubble")
    checks = [
        (g and f"{g['idle']:.1f} %", g and g["idle"] <= 2),
        (g and fb and f"{g['play']:.1f} % ({fb['play']:.1f} %)", g and fb and g["play"] <= 2 * fb["play"]),
        (g and fb and f"{g['rss_play']:.1f} MiB ({fb['rss_play']:.1f} MiB)", g and fb and g["rss_play"] <= fb["rss_play"] / 2),
        (g and xb and f"{g['first']:.0f} ms ({xb['first']:.0f} ms)", g and xb and g["first"] <= xb["first"]),
    ]
    for (what, tgt), (shown, met) in zip(dtargets, checks):
        rows.append((dname, what, shown or "-", tgt, "failed" if shown is None else "yes" if met else "NO"))
else:
    for what, tgt in dtargets:
        rows.append((dname, what, "-", tgt, "not run (--desktop N)"))

# Header: the machine, its load, the build and the shipped levels the benchmarks read.
def first_line(cmd):
    try:
        return subprocess.run(cmd, capture_output=True, text=True, timeout=10).stdout.strip()
    except (OSError, subprocess.SubprocessError):
        return ""

model = ""
for line in first_line(["lscpu"]).splitlines():
    if line.startswith("Model name:"):
        model = line.split(":", 1)[1].strip()
commit = first_line(["git", "-C", os.path.dirname(os.path.abspath(build)), "log", "-1", "--format=%h %cs"]) or \
    first_line(["git", "-C", data, "log", "-1", "--format=%h %cs"])
levels = len(glob.glob(os.path.join(data, "Levels", "ktv_[0-9]*.txt")))
print(f"machine: {model or 'unknown'}, {os.cpu_count()} cores; commit {commit or 'unknown'}; "
      f"shipped levels read: {levels} ({os.path.join(data, 'Levels')})")
print("load before: " + open(os.path.join(raw, "uptime_before.txt")).read().strip())
print("load after:  " + open(os.path.join(raw, "uptime_after.txt")).read().strip())
print(f"benchmarks: {reps} repetitions, medians; judged on CPU time (wall beside it), those timing a "
      f"child process on wall time, the flight frames' counter against the busy frame's wall time" +
      (f"; filter {flt}" if flt else ""))
if sim_note:
    print(sim_note)
if desk_note:
    print(desk_note)
print()


def table(header, body):
    widths = [max(len(str(r[i])) for r in body + [header]) for i in range(len(header))]
    line = lambda r: "| " + " | ".join(str(v).ljust(w) for v, w in zip(r, widths)) + " |"
    print(line(header))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in body:
        print(line(r))


table(("benchmark", "what", "median", "target", "met"), [(f"`{r[0]}`", *r[1:]) for r in rows])

# The flight frames split by what else moves in them (the benchmark's counters, wall time): the
# flight alone, with the shooter's turning halo, with a one-shot animation, and every timed frame
# (the benchmark's own time); beside the busy frame.
busy = medians.get("BM_BusyLevelFrame/1/25")


def vs_busy(us):
    shown = fmt_us(us)
    return shown + (f", {us / wall_us(busy):.2f} x busy" if busy and "error" not in busy and us else "")


split = []
for n in listed:
    b = medians.get(n)
    if not re.fullmatch(r"BM_FlyingBubbleFrame/\d+", n) or not b or "alone_share" not in b:
        continue
    # A kind without frames has no time counter.
    cells = [f"{100 * b.get(k + '_share', 0):.0f} %: {vs_busy(b.get(k + '_us'))}" for k in ("alone", "halo", "other")]
    cells.append(vs_busy(wall_us(b)))
    split.append((f"`{n}`", *cells))
if split:
    print()
    table(("flight frames", "the flight alone", "with the halo turning", "with a one-shot animation",
           "every timed frame"), split)
rest = [(f"`{n}`", shown_time(n, medians[n]))
        for n in listed if n in medians and n not in used and "error" not in medians[n]]
if rest:
    print()
    table(("benchmark without a target", "median"), rest)
unmet = sum(1 for r in rows if r[4] == "NO")
missing = sum(1 for r in rows if r[4] == "missing")
print()
print(f"{sum(1 for r in rows if r[4] == 'yes')} met, {unmet} not met, {missing} missing, "
      f"{sum(1 for r in rows if r[4].startswith('not run'))} not run")
EOF
exit "$failed"
