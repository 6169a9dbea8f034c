#!/usr/bin/env python3
"""Compares two folders of engine outputs (as /work/tools/outrun.sh makes them)
number by number rather than byte for byte: a change of the order in which the
solver sums moves the last bits of the results, and with them, now and then,
the last printed digit of a report.

    compare_outputs.py OLD NEW [--rtol 1e-9] [--list N]

Reports (*.out) and screen logs (screen.txt) are compared line by line: the
text between numbers must be the same, and two numbers agree when they differ
by at most rtol of the largest number on their line (a table row's noise
near zero is measured against the row) or by one unit of the last printed
digit. The
result files are compared record by record (sequential files unframed, direct
files by bytes); a record that differs is read as 8-byte reals (at both 4-byte
alignments) and, where those do not match, as 4-byte reals, each pair agreeing
within rtol of the largest value of its record (4-byte reals within 1e-6,
their own precision). Prints, per
file, how many printed numbers moved in their last digit and the largest
relative difference, and every difference beyond the tolerance; exits 1 when
there is one.
"""
import argparse
import math
import os
import re
import struct
import sys

NUMBER = re.compile(r"[-+]?(?:\d+\.\d*|\.\d+|\d+)(?:[EeDd][-+]?\d+)?")
SEQUENTIAL_LEAD = 0x4B


def last_digit_unit(text):
    """One unit of the last printed digit of a number as printed."""
    mantissa = re.split(r"[EeDd]", text)[0]
    exponent = 0
    m = re.search(r"[EeDd]([-+]?\d+)$", text)
    if m:
        exponent = int(m.group(1))
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return 10.0 ** (exponent - decimals)


def compare_text(old_lines, new_lines, rtol):
    """(moved, worst relative difference, problems) of two text files."""
    moved, worst, problems = 0, 0.0, []
    if len(old_lines) != len(new_lines):
        problems.append("line count %d -> %d" % (len(old_lines), len(new_lines)))
    for no, (a, b) in enumerate(zip(old_lines, new_lines), 1):
        if a == b:
            continue
        na, nb = NUMBER.findall(a), NUMBER.findall(b)
        if NUMBER.sub("#", a) != NUMBER.sub("#", b) or len(na) != len(nb):
            problems.append("line %d: text differs:\n    - %s\n    + %s" % (no, a.rstrip(), b.rstrip()))
            continue
        def value(t):
            return float(t.replace("D", "E").replace("d", "e"))
        line_scale = max([abs(value(t)) for t in na + nb] + [0.0])
        for x, y in zip(na, nb):
            if x == y:
                continue
            fx, fy = value(x), value(y)
            scale = max(abs(fx), abs(fy))
            diff = abs(fx - fy)
            if diff == 0.0:
                moved += 1  # -0.000 against 0.000
                continue
            rel = diff / scale if scale > 0 else 0.0
            unit = max(last_digit_unit(x), last_digit_unit(y))
            if diff <= rtol * line_scale or diff <= unit * 1.000001:
                moved += 1
                worst = max(worst, rel)
            else:
                problems.append("line %d: %s -> %s (relative %.3g)\n    - %s\n    + %s"
                                % (no, x, y, rel, a.rstrip(), b.rstrip()))
    return moved, worst, problems


def sequential_records(data):
    """The records of a sequential result file, or None when it is not one."""
    if not data or data[0] != SEQUENTIAL_LEAD:
        return None
    records, record, at = [], bytearray(), 1
    while at < len(data):
        n = data[at]
        if n == 0x82 and at == len(data) - 1:
            break
        if n == 129:
            record += data[at + 1:at + 129]
            at += 130
            continue
        record += data[at + 1:at + 1 + n]
        at += n + 2
        records.append(bytes(record))
        record = bytearray()
    return records


def largest(data, size, shift):
    """The largest magnitude of the finite reals of `size` bytes in data from byte `shift`."""
    fmt = "<d" if size == 8 else "<f"
    big = 0.0
    for at in range(shift, len(data) - size + 1, size):
        v = abs(struct.unpack(fmt, data[at:at + size])[0])
        if math.isfinite(v) and v < 1e300:
            big = max(big, v)
    return big


def relative_to(a, b, scale):
    if a == b:
        return 0.0
    if not (math.isfinite(a) and math.isfinite(b)):
        return math.inf
    scale = max(abs(a), abs(b), scale)
    return abs(a - b) / scale if scale > 0 else 0.0


def compare_bytes(a, b, rtol):
    """(worst relative difference, agrees) of two byte strings of one record."""
    if len(a) != len(b):
        return math.inf, False
    diffs = [i for i in range(len(a)) if a[i] != b[i]]
    worst = 0.0
    covered = set()
    for shift in (0, 4):
        scale = max(largest(a, 8, shift), largest(b, 8, shift))
        for i in diffs:
            start = i - ((i - shift) % 8)
            if start < 0 or start + 8 > len(a) or start in covered:
                continue
            x, y = struct.unpack("<d", a[start:start + 8])[0], struct.unpack("<d", b[start:start + 8])[0]
            r = relative_to(x, y, scale)
            if r <= rtol and math.isfinite(x) and abs(x) < 1e300:
                covered.update(range(start, start + 8))
                worst = max(worst, r)
    scale = max(largest(a, 4, 0), largest(b, 4, 0))
    for i in diffs:
        if i in covered:
            continue
        start = i - i % 4
        x, y = struct.unpack("<f", a[start:start + 4])[0], struct.unpack("<f", b[start:start + 4])[0]
        r = relative_to(x, y, scale)
        if r > max(rtol, 1e-6):
            return r, False
        covered.update(range(start, start + 4))
        worst = max(worst, r)
    return worst, True


def compare_binary(old, new, rtol):
    ra, rb = sequential_records(old), sequential_records(new)
    if ra is None or rb is None:
        size = 8 * 1024
        ra = [old[i:i + size] for i in range(0, len(old), size)]
        rb = [new[i:i + size] for i in range(0, len(new), size)]
    if len(ra) != len(rb):
        return 0, math.inf, ["record count %d -> %d" % (len(ra), len(rb))]
    moved, worst, problems = 0, 0.0, []
    for k, (a, b) in enumerate(zip(ra, rb)):
        if a == b:
            continue
        moved += 1
        r, ok = compare_bytes(a, b, rtol)
        worst = max(worst, r)
        if not ok:
            problems.append("record %d differs beyond the tolerance (relative %.3g)" % (k + 1, r))
    return moved, worst, problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--rtol", type=float, default=1e-9)
    ap.add_argument("--list", type=int, default=5, help="problems listed per file")
    args = ap.parse_args()
    failed = False
    for root, _, files in sorted(os.walk(args.old)):
        rel_root = os.path.relpath(root, args.old)
        for name in sorted(files):
            path_old = os.path.join(root, name)
            path_new = os.path.join(args.new, rel_root, name)
            label = os.path.join(rel_root, name)
            if not os.path.exists(path_new):
                print("%s: missing in %s" % (label, args.new))
                failed = True
                continue
            old, new = open(path_old, "rb").read(), open(path_new, "rb").read()
            if old == new:
                continue
            if name.endswith(".out") or name.endswith(".txt") or name == "status":
                moved, worst, problems = compare_text(old.decode("latin-1").split("\n"),
                                                      new.decode("latin-1").split("\n"), args.rtol)
                what = "printed numbers moved"
            else:
                moved, worst, problems = compare_binary(old, new, args.rtol)
                what = "records differ"
            print("%s: %d %s, largest relative difference %.3g%s"
                  % (label, moved, what, worst, "" if not problems else ", %d BEYOND" % len(problems)))
            for p in problems[:args.list]:
                print("  " + p)
            failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
