#!/usr/bin/python3
"""Draws random art of every format the reference reads with `ansilove -S` and with
`vellumo-cat --png`, and compares the pictures pixel for pixel. A difference that no departure
in departures.py explains fails.

    check.py --vellumo-cat PATH [--streams N] [--seed S] [--format NAME] [--keep DIR]
    check.py --vellumo-cat PATH --explain FORMAT INDEX [--seed S]
        the first step of a failing stream after which the pictures differ
    check.py --readme README.md
        whether the README's table of departures names those of departures.py
"""

import argparse
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
from collections import Counter
from concurrent.futures import ThreadPoolExecutor

from PIL import Image

import ansi_streams
import binary_streams
import pcboard_streams
import tundra_streams
from departures import DEPARTURES

FORMATS = {
    "ansi": ansi_streams.generate,
    "pcboard": pcboard_streams.generate,
    "binarytext": binary_streams.binary_text,
    "xbin": binary_streams.xbin,
    "artworx": binary_streams.artworx,
    "icedraw": binary_streams.ice_draw,
    "tundra": tundra_streams.generate,
}


def rgb_pixels(path: pathlib.Path) -> tuple[tuple[int, int], bytes]:
    with Image.open(path) as image:
        rgb = image.convert("RGB")
        return rgb.size, rgb.tobytes()


def differing_pixels(ours: pathlib.Path, theirs: pathlib.Path) -> tuple[int, str]:
    """Pixels that differ, counting those of one picture outside the other's size."""
    (our_size, our_pixels), (their_size, their_pixels) = rgb_pixels(ours), rgb_pixels(theirs)
    if our_size == their_size:
        if our_pixels == their_pixels:
            return 0, ""
        count = sum(1 for i in range(0, len(our_pixels), 3)
                    if our_pixels[i:i + 3] != their_pixels[i:i + 3])
        return count, "pixels differ"
    width = min(our_size[0], their_size[0])
    height = min(our_size[1], their_size[1])
    outside = our_size[0] * our_size[1] + their_size[0] * their_size[1] - 2 * width * height
    return outside, f"sizes differ: {our_size} against {their_size}"


def generated(name: str, index: int, seed: int):
    return FORMATS[name](random.Random(f"{name}:{seed}:{index}"))


def draw_both(name: str, index: int, pair, extension: str, ours: bytes, theirs: bytes,
              work: pathlib.Path, cat: str, env: dict):
    """The pictures of both copies, or why one could not be drawn."""
    our_file = work / f"{name}-{index}-ours.{extension}"
    their_file = work / f"{name}-{index}-theirs.{extension}"
    our_file.write_bytes(ours)
    their_file.write_bytes(theirs)
    our_png, their_png = our_file.with_suffix(".png"), their_file.with_suffix(".png")
    drawn = subprocess.run([cat, "--png", str(our_png), str(our_file)], env=env,
                           capture_output=True, text=True)
    if drawn.returncode != 0:
        return None, "vellumo-cat failed: " + drawn.stderr.strip()
    reference = subprocess.run(["ansilove", "-q", "-S", *pair.reference_options, "-o",
                                str(their_png), str(their_file)], capture_output=True, text=True)
    if reference.returncode != 0:
        return None, "ansilove failed: " + reference.stderr.strip()
    return (our_png, their_png), ""


def run_one(name: str, index: int, seed: int, work: pathlib.Path, cat: str, env: dict):
    pair, extension = generated(name, index, seed)
    pictures, why = draw_both(name, index, pair, extension, bytes(pair.ours), bytes(pair.theirs),
                              work, cat, env)
    if pictures is None:
        return name, index, pair, -1, why
    count, why = differing_pixels(*pictures)
    return name, index, pair, count, why


def explain(name: str, index: int, seed: int, work: pathlib.Path, cat: str, env: dict) -> None:
    """Finds, by halving, the first step of the generator after which the pictures differ."""
    pair, extension = generated(name, index, seed)
    end_ours, end_theirs = pair.steps[-1] if pair.steps else (0, 0)
    tail_ours, tail_theirs = bytes(pair.ours[end_ours:]), bytes(pair.theirs[end_theirs:])

    def differs(step: int) -> bool:
        ours, theirs = pair.steps[step]
        pictures, why = draw_both(name, index, pair, extension,
                                  bytes(pair.ours[:ours]) + tail_ours,
                                  bytes(pair.theirs[:theirs]) + tail_theirs, work, cat, env)
        return pictures is None or differing_pixels(*pictures)[0] > 0

    if not pair.steps or not differs(len(pair.steps) - 1):
        print("the pictures are the same")
        return
    low, high = 0, len(pair.steps) - 1
    while low < high:
        middle = (low + high) // 2
        if differs(middle):
            high = middle
        else:
            low = middle + 1
    before = pair.steps[low - 1] if low else (0, 0)
    context = pair.steps[max(low - 3, 0)] if low else (0, 0)
    print(f"step {low} of {len(pair.steps)}")
    for label, copy, side in (("ours", pair.ours, 0), ("theirs", pair.theirs, 1)):
        print(f"{label} before: {bytes(copy[context[side]:before[side]])!r}")
        print(f"{label}:        {bytes(copy[before[side]:pair.steps[low][side]])!r}")


def readme_departures(readme: pathlib.Path) -> set[str]:
    """The names in the first column of the README's table of the reference's departures."""
    names = set()
    inside = False
    for line in readme.read_text(encoding="utf-8").splitlines():
        if line.startswith("| departure |"):
            inside = True
        elif inside and line.startswith("|") and not line.startswith("| ---"):
            names.add(line.split("|")[1].strip().strip("`"))
        elif inside and not line.startswith("|"):
            break
    return names
    drawn = subprocess.run([cat, "--png", str(our_png), str(ours)], env=env,
                           capture_output=True, text=True)
    if drawn.returncode != 0:
        return name, index, pair, -1, "vellumo-cat failed: " + drawn.stderr.strip()
    reference = subprocess.run(["ansilove", "-q", "-S", *pair.reference_options, "-o", str(their_png),
                                str(theirs)],
                               capture_output=True, text=True)
    if reference.returncode != 0:
        return name, index, pair, -1, "ansilove failed: " + reference.stderr.strip()
    count, why = differing_pixels(our_png, their_png)
    return name, index, pair, count, why


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--vellumo-cat")
    parser.add_argument("--streams", type=int, default=40, help="streams of each format")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--format", choices=sorted(FORMATS), action="append")
    parser.add_argument("--keep", help="a folder to keep the files that differ in")
    parser.add_argument("--explain", nargs=2, metavar=("FORMAT", "INDEX"))
    parser.add_argument("--readme", type=pathlib.Path)
    arguments = parser.parse_args()
    if arguments.readme:
        listed = readme_departures(arguments.readme)
        missing, unknown = set(DEPARTURES) - listed, listed - set(DEPARTURES)
        for name in sorted(missing):
            print(f"the README does not list the departure {name!r}")
        for name in sorted(unknown):
            print(f"the README lists {name!r}, which departures.py does not have")
        return 1 if missing or unknown else 0
    if not arguments.vellumo_cat:
        parser.error("--vellumo-cat is needed")
    if shutil.which("ansilove") is None:
        print("ansilove is not installed (Debian package ansilove)", file=sys.stderr)
        return 77
    formats = arguments.format or sorted(FORMATS)
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        work = pathlib.Path(folder)
        env = dict(os.environ, XDG_CACHE_HOME=str(work / "cache"), QT_QPA_PLATFORM="offscreen")
        if arguments.explain:
            explain(arguments.explain[0], int(arguments.explain[1]), arguments.seed, work,
                    arguments.vellumo_cat, env)
            return 0
        jobs = [(name, index) for name in formats for index in range(arguments.streams)]
        with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            results = list(pool.map(
                lambda job: run_one(job[0], job[1], arguments.seed, work,
                                    arguments.vellumo_cat, env), jobs))
        streams: Counter[str] = Counter()
        differing: Counter[str] = Counter()
        pixels: Counter[str] = Counter()
        departed: Counter[str] = Counter()
        for name, index, pair, count, why in results:
            streams[name] += 1
            departed.update(pair.departures)
            if count == 0:
                continue
            failures += 1
            differing[name] += 1
            pixels[name] += max(count, 0)
            print(f"FAIL {name} stream {index} (seed {arguments.seed}): {count} pixels, {why}")
            if arguments.keep:
                keep = pathlib.Path(arguments.keep)
                keep.mkdir(parents=True, exist_ok=True)
                for file in work.glob(f"{name}-{index}-*"):
                    shutil.copy(file, keep / file.name)
    print(f"{'format':<12}{'streams':>9}{'differing':>11}{'pixels':>12}")
    for name in formats:
        print(f"{name:<12}{streams[name]:>9}{differing[name]:>11}{pixels[name]:>12}")
    print("departures of the reference, masked:")
    for name in DEPARTURES:
        print(f"  {name:<40}{departed[name]:>8}")
    total = sum(streams.values())
    print(f"{total - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
