#!/usr/bin/env python3
"""Reads the dumps of autopilot runs (DIR/runs/*.jsonl) and prints the distribution of run
length, score, coins and cause of death; writes the histograms as a PNG.

A run starts at a "start-run" that does not continue one (after "extra-life" or "level" the run
goes on) and ends at the death that leads to a "lost" not followed by an extra life. Its length is
unscaled seconds from its start to that death, its score and coins the working record's at the
loss menu (after any doubling). Runs still flying when a dump ends are counted apart.

usage: balance-report.py DIR OUT.png
"""
import glob
import json
import os
import struct
import sys
import zlib


def runs_of(path):
    finished, flying = [], []
    run, carry = None, False  # carry: the next start-run continues the run

    def close(r):
        (finished if r["died"] is not None else flying).append(r)

    for raw in open(path, encoding="utf-8"):
        try:
            line = json.loads(raw)
        except ValueError:
            continue
        ev = line.get("event")
        if ev == "start-run":
            if run is not None and not carry:
                close(run)
            if run is None or not carry:
                run = {"start": line["t"], "died": None, "cause": None, "score": 0, "coins": 0,
                       "levels": 0, "last": line["t"]}
            carry = False
            continue
        if run is None:
            continue
        run["last"] = line["t"]
        if ev in ("die", "swallowed"):
            run["died"] = line["t"]
            run["cause"] = line.get("cause", "?") if ev == "die" else "BlackHole"
        elif ev == "level":
            run["levels"] += 1
            carry = True
        elif ev == "extra-life":
            run["died"] = None
            carry = True
        # The working record starts again at zero once a run is saved: its highest values are the
        # run's.
        if line.get("runScore") is not None:
            run["score"] = max(run["score"], line["runScore"])
            run["coins"] = max(run["coins"], line.get("runCoins") or 0)
    if run is not None:
        close(run)
    return finished, flying


def quantiles(values):
    v = sorted(values)
    if not v:
        return ["-"] * 8
    def q(p):
        return v[min(len(v) - 1, int(round(p * (len(v) - 1))))]
    mean = sum(v) / len(v)
    return [v[0], q(0.1), q(0.25), q(0.5), q(0.75), q(0.9), v[-1], mean]


# ---- a PNG without libraries: bars and a 3x5 pixel font --------------------------------------

FONT = {
    "0": "111101101101111", "1": "010110010010111", "2": "111001111100111",
    "3": "111001111001111", "4": "101101111001001", "5": "111100111001111",
    "6": "111100111101111", "7": "111001001010010", "8": "111101111101111",
    "9": "111101111001111", "A": "010101111101101", "B": "110101110101110",
    "C": "011100100100011", "D": "110101101101110", "E": "111100110100111",
    "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "K": "101101110101101", "L": "100100100100111",
    "M": "101111111101101", "N": "110101101101101", "O": "010101101101010",
    "P": "110101110100100", "R": "110101110101101", "S": "011100010001110",
    "T": "111010010010010", "U": "101101101101111", "V": "101101101101010",
    "W": "101101111111101", "Y": "101101010010010", "Z": "111001010100111",
    " ": "000000000000000", ".": "000000000000010", "-": "000000111000000",
    "%": "101001010100101", "/": "001001010100100", ":": "000010000010000",
}


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([18, 20, 30] * (w * h))

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.h, y1)):
            row = y * self.w
            for x in range(max(0, x0), min(self.w, x1)):
                i = (row + x) * 3
                self.px[i:i + 3] = bytes(color)

    def text(self, x, y, s, color=(220, 225, 235), k=2):
        for ch in s.upper():
            g = FONT.get(ch, FONT[" "])
            for r in range(5):
                for c in range(3):
                    if g[r * 3 + c] == "1":
                        self.rect(x + c * k, y + r * k, x + (c + 1) * k, y + (r + 1) * k, color)
            x += 4 * k

    def png(self, path):
        raw = b"".join(b"\0" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3])
                       for y in range(self.h))
        def chunk(tag, data):
            return (struct.pack(">I", len(data)) + tag + data +
                    struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


def panel(cv, top, title, bins, labels, color):
    cv.text(20, top + 8, title)  # 10 px tall at scale 2
    height = 150
    # The tallest bar's count (5 px, 9 px above the bar) sits clear below the title.
    base = top + 36 + height
    peak = max(bins) if bins and max(bins) > 0 else 1
    width = (cv.w - 40) // max(1, len(bins))
    for i, b in enumerate(bins):
        x = 20 + i * width
        h = int(height * b / peak)
        cv.rect(x + 1, base - h, x + width - 1, base, color)
        if b:
            cv.text(x + 2, base - h - 9, str(b), (160, 170, 190), 1)
    cv.rect(20, base, cv.w - 20, base + 1, (90, 95, 110))
    for i, lab in enumerate(labels):
        if i % max(1, len(labels) // 8) == 0:
            cv.text(20 + i * width, base + 6, lab, (160, 170, 190), 1)
    return base + 24


def histogram(values, count=20):
    if not values:
        return [0] * count, [""] * count
    lo, hi = min(values), max(values)
    step = max(1e-9, (hi - lo) / count)
    bins = [0] * count
    for v in values:
        bins[min(count - 1, int((v - lo) / step))] += 1
    return bins, [str(int(lo + i * step)) for i in range(count)]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, out = sys.argv[1], sys.argv[2]
    files = sorted(glob.glob(os.path.join(folder, "runs", "*.jsonl")))
    finished, flying = [], []
    for f in files:
        a, b = runs_of(f)
        finished += a
        flying += b
    lengths = [r["died"] - r["start"] for r in finished]
    scores = [r["score"] for r in finished]
    coins = [r["coins"] for r in finished]
    causes = {}
    for r in finished:
        causes[r["cause"]] = causes.get(r["cause"], 0) + 1
    print(f"{len(finished)} runs ended in a loss, {len(flying)} still flying at the end, "
          f"from {len(files)} seeds; {sum(r['levels'] for r in finished + flying)} level passes")
    print(f"{'':10}" + "".join(f"{h:>9}" for h in
                               ("min", "p10", "p25", "median", "p75", "p90", "max", "mean")))
    for name, vals in (("length s", lengths), ("score", scores), ("coins", coins)):
        cells = quantiles(vals)
        print(f"{name:10}" + "".join(f"{c:>9.1f}" if isinstance(c, (int, float)) else f"{c:>9}"
                                     for c in cells))
    if flying:
        still = [r["last"] - r["start"] for r in flying]
        print(f"still flying: {len(flying)} runs, {sum(still) / len(still):.1f} s on average so far")
    print("cause of death:")
    for cause, k in sorted(causes.items(), key=lambda kv: -kv[1]):
        print(f"  {cause:16}{k:6}  {100.0 * k / max(1, len(finished)):5.1f} %")

    cv = Canvas(720, 4 * 210 + 20)
    y = 10
    for title, vals, color in (("run length s", lengths, (90, 170, 255)),
                               ("score", scores, (255, 190, 70)),
                               ("coins", coins, (120, 220, 140))):
        bins, labels = histogram(vals)
        y = panel(cv, y, title + f"  n {len(vals)}", bins, labels, color)
    names = sorted(causes, key=lambda c: -causes[c])
    short = {"CompletePlanet": "PLANET", "MeteorEnemy": "ENEMY", "BlackHole": "HOLE",
             "Satellite": "SATELLITE", "Bomb": "BOMB"}
    panel(cv, y, "cause of death", [causes[c] for c in names],
          [short.get(c, str(c)[:8]) for c in names], (240, 100, 100))
    cv.png(out)
    print(f"histograms: {out}")


if __name__ == "__main__":
    main()
