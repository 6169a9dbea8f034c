"""Equilibrium of every example: in each load case the reactions the engine
reports (pile-tip springs and the soil's total resistance) must add up to
the loads of the input's LOAD section, direction by direction. The loads are
read here from the input file by the rules of its LOAD cards (node range
and increment, case range or C= list, F= kept from the card before), never
from the engine's echo of them."""

import glob
import os
import re

import report
from manual import Check

KEY = re.compile(r"([A-Z])=")


def _keyed(card, key, count, kind=float):
    """Values after `key=` up to the next key, at most `count` of them."""
    m = re.search(r"(?<![A-Z])" + key + r"=", card)
    if not m:
        return None
    rest = card[m.end():]
    nxt = KEY.search(rest)
    if nxt:
        rest = rest[:nxt.start()]
    return [kind(float(t)) for t in re.findall(report.NUMBER, rest.replace(",", " "))][:count]


def section_lines(text, name):
    """The data lines of a section, comment lines and remarks dropped."""
    out, inside = [], False
    for raw in text.splitlines():
        line = raw.rstrip("\r")
        if line[:1] in ("C", "c") and not re.match(r"[A-Z]{4,}", line.upper()):
            continue
        head = line.strip().upper()
        if not line.startswith(" ") and head[:6] == name[:6]:
            inside = True
            continue
        if inside:
            if line and not line.startswith(" "):
                break
            out.append(line.split(":")[0].upper())
    return out


def applied_loads(text):
    """{case: [X, Y, Z]} of the LOAD section of an input file."""
    totals, force = {}, [0.0] * 6
    for card in section_lines(text, "LOAD"):
        head = KEY.split(card)[0]
        nums = [int(float(t)) for t in re.findall(report.NUMBER, head)][:3]
        nums += [0] * (3 - len(nums))
        if nums[0] == 0:
            break
        first, last, step = nums
        nodes = len(range(first, max(last, first) + 1, step or 1))
        f = _keyed(card, "F", 6)
        if f is not None:
            force = (f + [0.0] * 6)[:6]
        cases = _keyed(card, "C", 40, int)
        if not cases:
            lc = _keyed(card, "L", 3, int) or [0]
            lc += [0] * (3 - len(lc))
            lo = lc[0] or 1
            cases = list(range(lo, max(lc[1], lo) + 1, lc[2] or 1))
        for case in cases:
            t = totals.setdefault(case, [0.0, 0.0, 0.0])
            for d in range(3):
                t[d] += nodes * force[d]
    return totals


def run_tolerance(text):
    """Out-of-balance the iteration may leave: TOLER at every pile node."""
    control = section_lines(text, "CONTROL")
    nodes = _keyed(control[0], "N", 1, int) or [17]
    toler = _keyed(control[2], "T", 1) or [0.0]
    pile = section_lines(text, "PILE")
    grid = next(l for i, l in enumerate(pile) if i > 0 and pile[i - 1].strip().startswith("F="))
    npx, npy = [int(float(t)) for t in grid.split()[:2]]
    return toler[0] * nodes[0] * npx * npy


def check(engine, folder):
    chk = Check("Equilibrium of every example", "`examples/verification/*.in` and `examples/*.in`",
                "in each load case of each example with a LOAD section, here and in examples/ "
                "(stiffness runs and generated combinations aside), the pile-tip spring forces "
                "plus the soil's total resistance against the loads of the input, in X, Y and Z",
                "the loads of each input's LOAD section, summed here from the cards",
                "printed precision of every reaction plus the out-of-balance the iteration may "
                "leave, TOLER at every pile node")
    skipped = []
    inputs = sorted(glob.glob(os.path.join(folder, "*.in")))
    inputs += sorted(glob.glob(os.path.join(folder, "..", "*.in")))
    for path in inputs:
        text = open(path).read()
        control = section_lines(text, "CONTROL")
        if _keyed(control[0], "S", 1, int) == [1] or not section_lines(text, "LOAD"):
            continue
        head_line = next((l for l in section_lines(text, "PILE") if l.strip().startswith("F=")), "")
        if (_keyed(head_line, "C", 1) or [0])[0] > 0 or (_keyed(head_line, "P", 1) or [0])[0] > 0:
            skipped.append(os.path.basename(path))
            continue
        loads = applied_loads(text)
        blocks = report.load_case_blocks(report.run_engine(engine, path))
        floor = run_tolerance(text)
        name = os.path.relpath(path, os.path.join(folder, "..", ".."))
        for case, applied in sorted(loads.items()):
            if case not in blocks:
                continue
            tips = report.tip_spring_forces(blocks[case])
            soil = report.soil_total(blocks[case])
            for d, label, tip_col in ((0, "X", 1), (1, "Y", 2), (2, "Z", 0)):
                parts = [t[tip_col] for t in tips.values() if len(t) > tip_col]
                if label in soil:
                    parts.append(soil[label])
                if not parts:
                    continue
                total = sum(float(p) for p in parts)
                half = sum(p.half_unit for p in parts)
                if applied[d] == 0.0 and abs(total) <= half:
                    continue
                chk.add("%s case %d: %s reactions = load (kips)" % (name, case, label),
                        applied[d], report.Value("%.4f" % total), 0.0, half + floor)
    if skipped:
        chk.extra += ["Not checked: %s, whose cap bears on the soil or is resisted at its faces; "
                      "the report does not print the cap soil's reactions." % ", ".join(skipped), ""]
    return [chk]
