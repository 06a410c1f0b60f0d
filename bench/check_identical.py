#!/usr/bin/env python3
"""Checks that two builds of terrion write the same output for every verb.

Text and SVG must match byte for byte, PNG pixel for pixel, PDF in page count and page text
(pdftotext). Lots: the sample lots, the test lot files and a generated closed lot of N courses
(default 100000; 0 skips it). Then the ways a run can fail or be spelled (a missing or unreadable
lot, an output that cannot be written, each form of plot's -o), where the exit status, both
streams and any file written must match. Exit status 0 when every output matches, 1 otherwise.

usage: check_identical.py REFERENCE/terrion NEW/terrion [--courses N] [--work DIR] [LOT.map ...]
A reference build of a commit:
  git worktree add --detach /tmp/ref COMMIT && cmake -S /tmp/ref -B /tmp/ref/build \
    -DCMAKE_BUILD_TYPE=Release -DTERRION_TESTS=OFF && cmake --build /tmp/ref/build -j4
"""
import argparse, math, os, struct, subprocess, sys, zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)

# (name, arguments after the verb's lot file, output suffix or None for standard output)
CASES = [
    ("report", ["report"], None),
    ("describe", ["describe"], None),
    ("plot-svg", ["plot"], ".svg"),
    ("plot-png", ["plot"], ".png"),
    ("plot-pdf", ["plot"], ".pdf"),
    ("print-map", ["print"], ".pdf"),
    ("print-map-options", ["print", "--reference-points", "off", "--frame", "on",
                           "--balance-gap", "on", "--scale", "400", "--paper", "a4"], ".pdf"),
    ("print-data", ["print", "--data"], ".pdf"),
]


def generated_lot(n, path):
    """A closed lot of n courses, a curve every tenth, as a .map file (CP1252, CR LF)."""
    rows, x, y = [], 0.0, 0.0

    def bearing(az):
        az %= 360.0
        if az <= 90: ns, a, ew = "N", az, "E"
        elif az <= 180: ns, a, ew = "S", 180 - az, "E"
        elif az <= 270: ns, a, ew = "S", az - 180, "W"
        else: ns, a, ew = "N", 360 - az, "W"
        deg, rem = divmod(round(a * 36000), 36000)
        mn, s10 = divmod(rem, 600)
        return [ns, str(deg), str(mn), ("%.1f" % (s10 / 10)).rstrip("0").rstrip("."), ew]

    for i in range(n - 1):
        az = 90.0 + i * 360.0 / n
        cells = bearing(az) + [""] * 5
        if i % 10 == 9:
            d = round(2 * 286.84 * math.sin(math.radians(5)), 6)
            cells[6], cells[7], cells[8] = "%.6f" % d, "286.8400", "R"
        else:
            d = round(50 + 0.37 * math.sin(i * 1.7), 2)
            cells[5] = "%.6f" % d
        x += d * math.sin(math.radians(az)); y += d * math.cos(math.radians(az))
        rows.append(cells)
    rows.append([""] * 9 + ["C"])
    text = "".join("\t".join(c) + "\r\n" for c in rows) + "~generated lot\r\n*spec=0Standard\r\n"
    with open(path, "wb") as f:
        f.write(text.encode("cp1252"))


# (name, arguments; LOT is a sample lot, WORK the work folder, OUT the output both builds write)
FAILURES = [
    ("report missing", ["report", "/nonexistent/lot.map"]),
    ("describe missing", ["describe", "/nonexistent/lot.map"]),
    ("plot missing", ["plot", "/nonexistent/lot.map", "-o", "OUT"]),
    ("report folder", ["report", "WORK"]),
    ("plot device", ["plot", "/dev/null", "-o", "OUT"]),
    ("plot into missing folder", ["plot", "LOT", "-o", "WORK/missing/x.svg"]),
    ("plot over a folder", ["plot", "LOT", "-o", "WORK/folder.svg"]),
    ("plot -o first", ["plot", "-o", "OUT", "LOT"]),
    ("plot --output", ["plot", "LOT", "--output", "OUT"]),
    ("plot --output=", ["plot", "--output=OUT", "LOT"]),
    ("plot upper case", ["plot", "LOT", "-o", "WORK/x.SVG"]),
    ("plot dot name", ["plot", "LOT", "-o", "WORK/.svg"]),
    ("plot no -o", ["plot", "LOT"]),
    ("plot two lots", ["plot", "LOT", "LOT", "-o", "OUT"]),
    ("plot -o twice", ["plot", "LOT", "-o", "OUT", "-o", "OUT"]),
    ("plot bad option", ["plot", "LOT", "-o", "OUT", "--bogus"]),
    ("report option", ["report", "--bogus", "LOT"]),
    ("report -o", ["report", "LOT", "-o", "OUT"]),
]


def failure_cases(reference, new, work):
    """The FAILURES with both builds: how many differ."""
    lot = os.path.join(ROOT, "examples", "sample1.map")
    os.makedirs(os.path.join(work, "folder.svg"), exist_ok=True)
    failures = 0
    for name, args in FAILURES:
        argv = [a.replace("LOT", lot).replace("WORK", work).replace("OUT", os.path.join(work, "err.svg"))
                for a in args]
        names = [a.split("=", 1)[-1] for a in argv[1:]]
        written = [a for a in names if a.startswith(work + "/") and not os.path.isdir(a)]
        results = []
        for binary in (reference, new):
            for f in written:
                if os.path.exists(f): os.remove(f)
            env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
            p = subprocess.run([binary] + argv, capture_output=True, env=env, stdin=subprocess.DEVNULL)
            files = [open(f, "rb").read() if os.path.exists(f) else None for f in written]
            results.append((p.returncode, p.stdout, p.stderr, files))
        if results[0] != results[1]:
            failures += 1
            print("DIFFERS: %s (exit %d vs %d)" % (name, results[0][0], results[1][0]))
    return failures


def png_pixels(path):
    """(width, height, rows of unfiltered bytes) of an 8-bit non-interlaced PNG."""
    data = open(path, "rb").read()
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR": head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT": idat += body
        pos += 12 + length
    w, h, depth, ctype, _, _, interlace = head
    if depth != 8 or interlace: raise ValueError("unsupported PNG form")
    bpp = {0: 1, 2: 3, 4: 2, 6: 4}[ctype]
    raw, stride, out, prev = zlib.decompress(idat), w * bpp, [], bytearray(w * bpp)
    for r in range(h):
        f, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(bytes(line)); prev = line
    return w, h, ctype, out


def pdf_summary(path):
    info = subprocess.run(["pdfinfo", path], capture_output=True, text=True).stdout
    pages = [l.split()[-1] for l in info.splitlines() if l.startswith("Pages:")]
    text = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True).stdout
    return pages, text


def run(binary, args, lot, out):
    argv = [binary] + args + [lot] + (["-o", out] if out else [])
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    p = subprocess.run(argv, capture_output=True, env=env, stdin=subprocess.DEVNULL)
    return p.returncode, p.stdout, p.stderr


def same(kind, a, b):
    if kind is None or kind == ".svg": return open(a, "rb").read() == open(b, "rb").read()
    if kind == ".png":
        return open(a, "rb").read() == open(b, "rb").read() or png_pixels(a) == png_pixels(b)
    return pdf_summary(a) == pdf_summary(b)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("reference"); ap.add_argument("new")
    ap.add_argument("--courses", type=int, default=100000)
    ap.add_argument("--work", default="/tmp/terrion-identical")
    ap.add_argument("lots", nargs="*")
    o = ap.parse_args()
    os.makedirs(o.work, exist_ok=True)
    lots = o.lots or sorted(
        os.path.join(d, f) for top in ("examples", os.path.join("tests", "data"))
        for d, _, files in os.walk(os.path.join(ROOT, top)) for f in files if f.endswith(".map"))
    if o.courses:
        big = os.path.join(o.work, "generated-%d.map" % o.courses)
        if not os.path.exists(big): generated_lot(o.courses, big)
        lots.append(big)
    failures = 0
    for lot in lots:
        for name, args, suffix in CASES:
            outs = [os.path.join(o.work, "%s%s" % (w, suffix)) if suffix else None for w in ("ref", "new")]
            for f in outs:
                if f and os.path.exists(f): os.remove(f)
            r = [run(b, args, lot, f) for b, f in zip((o.reference, o.new), outs)]
            ok = r[0][0] == r[1][0] and r[0][1] == r[1][1] and r[0][2] == r[1][2]
            if ok and suffix and r[0][0] == 0: ok = same(suffix, *outs)
            if not ok:
                failures += 1
                print("DIFFERS: %s %s (exit %d vs %d)" % (os.path.basename(lot), name, r[0][0], r[1][0]))
    print("%d of %d outputs differ" % (failures, len(lots) * len(CASES)))
    failed = failure_cases(o.reference, o.new, o.work)
    print("%d of %d failing or differently spelled runs differ" % (failed, len(FAILURES)))
    return 1 if failures or failed else 0


if __name__ == "__main__":
    sys.exit(main())
