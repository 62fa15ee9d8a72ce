#!/usr/bin/env python3
"""Sums up a --frame-stats CSV of the windowed game: start-up, frame rate, late frames, and the
per-frame times of logic, drawing and the whole frame.

    frame_stats.py STATS.csv [LABEL]

Start-up counts from the launch (bench/frame/launch.py names it; else from the program's first
static objects). The loading scene's own time is the game clock from its first frame to the frame
that loaded the main scene (its scripted waits and the pool build); whatever the main page's first
showing comes later than that is the start-up's own cost. STATS.csv.startup, when there, holds the
milestones before the first frame.

A frame is late when it took more than 1.25 frames of 60 Hz (20.8 ms) from the start of the one
before; the steady figures leave out the loading scene and the first second of the main scene.
"""
import csv
import sys


def pct(values, p):
    if not values:
        return float("nan")
    s = sorted(values)
    return s[min(len(s) - 1, int(round(p / 100.0 * (len(s) - 1))))]


def main():
    rows = list(csv.DictReader(open(sys.argv[1])))
    label = sys.argv[2] if len(sys.argv) > 2 else sys.argv[1]
    f = lambda r, k: float(r[k])
    first = rows[0]
    main_rows = [i for i, r in enumerate(rows) if r["main_scene"] == "1"]
    if not main_rows:
        print(f"{label}: the main scene never showed")
        return
    m = main_rows[0]
    shown_main = f(rows[m], "at") + f(rows[m], "input") + f(rows[m], "logic") + f(rows[m], "draw") + f(rows[m], "swap")
    loading_frames = m
    # Frame times after the first frame: the longest, and how many passed 50 ms.
    intervals_after_first = [f(r, "interval") for r in rows[2:]]
    over50 = sum(1 for v in intervals_after_first if v > 50.0)
    worst = max(intervals_after_first) if intervals_after_first else 0.0
    steady = rows[m + 60:]
    iv = [f(r, "interval") for r in steady]
    late = sum(1 for v in iv if v > 1.25 * 1000.0 / 60.0)
    span = f(steady[-1], "at") - f(steady[0], "at") if len(steady) > 1 else float("nan")
    fps = (len(steady) - 1) / span * 1000.0 if span == span and span > 0 else float("nan")
    logic = [f(r, "logic") * 1000.0 for r in steady]
    draw = [f(r, "draw") + f(r, "swap") for r in steady]
    print(f"{label}:")
    shown_first = f(first, 'at') + f(first, 'input') + f(first, 'logic') + f(first, 'draw') + f(first, 'swap')
    print(f"  start-up: first frame shown at {shown_first:.0f} ms, main page shown (and tappable) at {shown_main:.0f} ms "
          f"after launch ({loading_frames} loading frames); the first main-page frame took "
          f"{f(rows[m], 'logic') + f(rows[m], 'draw'):.0f} ms ({f(rows[m], 'logic'):.0f} logic)")
    if "clock" in rows[0]:
        own = f(rows[m], "clock") - f(first, "clock")
        print(f"  the loading scene's own time {own:.0f} ms; the main page came {shown_main - own:.0f} ms after it")
    try:
        marks = list(csv.DictReader(open(sys.argv[1] + ".startup")))
        print("  before the first frame: " + ", ".join(f"{r['mark']} {float(r['at']):.0f}" for r in marks))
    except OSError:
        pass
    if "compiled" in rows[0]:
        # Programs the driver compiled for a first drawing: in the loading frames, on the main page.
        loading = sum(int(r["compiled"]) for r in rows[:m])
        after = sum(int(r["compiled"]) for r in rows[m:])
        print(f"  programs compiled: {loading} in the loading frames, {after} after the main page showed")
    print(f"  after the first frame: longest frame {worst:.1f} ms, {over50} frames over 50 ms")
    print(f"  steady ({len(steady)} frames): {fps:.1f} fps, {late} late ({100.0 * late / max(1, len(iv)):.1f}%), "
          f"frame p50 {pct(iv, 50):.2f} ms p99 {pct(iv, 99):.2f} ms")
    print(f"  logic p50 {pct(logic, 50):.0f} us p99 {pct(logic, 99):.0f} us; "
          f"draw+swap p50 {pct(draw, 50):.2f} ms p99 {pct(draw, 99):.2f} ms")


if __name__ == "__main__":
    main()
