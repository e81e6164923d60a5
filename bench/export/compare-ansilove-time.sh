#!/usr/bin/env bash
# The processor time (user + system, start-up included) of the whole process of
# `vellumo-cat --png` and of `vellumo-thumbnailer` against ansilove 4.1's on the same ANSI art:
# generated art of several sizes and seeds (bench/ansi/make-ansi-art.py, some with every byte
# and iCE colours), samples/vellumo.ans and a file of one byte. Each file is drawn many times by
# each tool, taking turns, with the glyph masks already kept (as on every run after the first
# in a font); the median of each tool's runs is printed, one line a file and tool:
#
#   name vellumo_ms ansilove_ms ratio
#
# where name is cat:FILE or thumbnailer:FILE and ratio is vellumo's time over ansilove's.
# The first run of each tool on each file with nothing kept, which draws the masks with the font
# engine and keeps them, is printed after them as cold:TOOL:FILE lines.
#
# With --gui-path nothing can be kept, so that every picture is drawn as the first one is:
# through the GUI libraries, the font engine and fontconfig.
#
#   bench/export/compare-ansilove-time.sh [--gui-path] [BUILD_DIR] [RUNS]
#                                                        (default build/release, 40 runs)
set -euo pipefail
gui_path=false
if [ "${1:-}" = --gui-path ]; then
    gui_path=true
    shift
fi
build=
if [ $# -gt 0 ] && [ -d "$1" ]; then
    build=$(realpath "$1")
    shift
fi
runs=${1:-40}
cd "$(dirname "$0")/../.."
build=${build:-$PWD/build/release}
cat_bin=$build/bin/vellumo-cat
thumbnailer_bin=$build/bin/vellumo-thumbnailer
for tool in "$cat_bin" "$thumbnailer_bin"; do
    [ -x "$tool" ] || { echo "missing $tool: build $build first" >&2; exit 1; }
done

. bench/need-ansilove.sh

work=$(mktemp -d /tmp/vellumo-compare-ansilove-time-XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/art"
make_art=bench/ansi/make-ansi-art.py
python3 "$make_art" "$work/art/s1-25.ans" --rows 25 --seed 1
python3 "$make_art" "$work/art/s2-100.ans" --rows 100 --seed 2
python3 "$make_art" "$work/art/s3-100-bytes.ans" --rows 100 --seed 3 --every-byte
python3 "$make_art" "$work/art/s4-500-ice.ans" --rows 500 --seed 4 --ice-record --steady-blink
python3 "$make_art" "$work/art/s5-500-bytes.ans" --rows 500 --seed 5 --every-byte
python3 "$make_art" "$work/art/s6-2000.ans" --rows 2000 --seed 6
cp samples/vellumo.ans "$work/art/vellumo.ans"
printf 'x' >"$work/art/one-byte.ans"

# The masks are kept in a folder of this run's own, so that the user's are never touched; where
# a file stands in the way, they cannot be kept.
if $gui_path; then
    touch "$work/cache"
fi
export XDG_CACHE_HOME=$work/cache

WORK=$work RUNS=$runs CAT=$cat_bin THUMBNAILER=$thumbnailer_bin python3 - <<'PY'
import os
import shutil
import statistics

work = os.environ["WORK"]
runs = int(os.environ["RUNS"])
out = os.path.join(work, "out.png")


def processor_ms(argv):
    """Runs a command to its end; the user and system time it took, in milliseconds."""
    with open(os.devnull, "wb") as null:
        pid = os.posix_spawnp(argv[0], argv, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, null.fileno(), 1),
                                            (os.POSIX_SPAWN_DUP2, null.fileno(), 2)])
    _, status, usage = os.wait4(pid, 0)
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"failed: {' '.join(argv)}")
    return (usage.ru_utime + usage.ru_stime) * 1000.0


tools = {
    "cat": lambda f: [os.environ["CAT"], "--png", out, f],
    "thumbnailer": lambda f: [os.environ["THUMBNAILER"], "-s", "256", f, out],
}
ansilove = lambda f: ["ansilove", "-q", "-o", out, f]
files = sorted(os.listdir(os.path.join(work, "art")))
cold = []
cache = os.environ["XDG_CACHE_HOME"]
for name in files:
    path = os.path.join(work, "art", name)
    for tool, argv in tools.items():
        if os.path.isdir(cache):
            shutil.rmtree(cache)
        cold.append((f"cold:{tool}:{name}", processor_ms(argv(path))))
    theirs, ours = [], {tool: [] for tool in tools}
    for round in range(runs):
        # Each goes first in every other round: the second of two runs tends to find the
        # machine readier.
        order = [("ansilove", ansilove)] + list(tools.items())
        if round % 2:
            order.reverse()
        for tool, argv in order:
            ms = processor_ms(argv(path))
            (theirs if tool == "ansilove" else ours[tool]).append(ms)
    reference = statistics.median(theirs)
    for tool in tools:
        mine = statistics.median(ours[tool])
        print(f"{tool}:{name} {mine:.2f} {reference:.2f} {mine / reference:.2f}", flush=True)
for label, ms in cold:
    print(f"{label} {ms:.2f}")
PY
