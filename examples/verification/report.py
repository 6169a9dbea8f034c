"""Runs the engine on one input and reads numbers back out of its report.

Only the printed report is read: it is what an engineer sees, and its printed
precision is what bounds every comparison in the manual.
"""

import os
import re
import shutil
import subprocess
import tempfile

NUMBER = r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?"


class RunFailed(Exception):
    pass


def run_engine(engine, input_path, text=None, workdir=None):
    """Runs the engine on a copy of `input_path` (or on `text` in its place)
    in a scratch folder, so the result files never land in the repository.
    Returns the report as a list of lines."""
    base = os.path.splitext(os.path.basename(input_path))[0]
    scratch = workdir or tempfile.mkdtemp(prefix="zandor-verify-")
    try:
        local = os.path.join(scratch, base + ".in")
        if text is None:
            shutil.copyfile(input_path, local)
        else:
            with open(local, "w", newline="\n") as f:
                f.write(text)
        env = dict(os.environ, ZANDOR_HEADLESS="1")
        proc = subprocess.run([engine, "i:" + base + ".in", "o:" + base + ".out"],
                              cwd=scratch, env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=120)
        out = os.path.join(scratch, base + ".out")
        lines = []
        if os.path.exists(out):
            with open(out) as f:
                lines = f.read().splitlines()
        if proc.returncode != 0:
            tail = "\n".join(lines[-6:])
            raise RunFailed("%s: engine exit status %d\n%s" % (base, proc.returncode, tail))
        return lines
    finally:
        if workdir is None:
            shutil.rmtree(scratch, ignore_errors=True)


def numbers(line):
    return [float(t.replace("D", "E").replace("d", "e")) for t in re.findall(NUMBER, line)]


def load_case_blocks(lines):
    """Splits the report at each load case banner: {case number: lines}."""
    blocks, current, case = {}, None, None
    for line in lines:
        m = re.search(r"LOAD CASE #=\s*(\d+)", line)
        if m:
            case = int(m.group(1))
            current = blocks.setdefault(case, [])
        elif current is not None:
            current.append(line)
    return blocks


def digits_of(token):
    """Half a unit of the last printed digit of a number as printed."""
    token = token.strip()
    m = re.match(r"[-+]?(\d*)\.?(\d*)(?:[EeDd]([-+]?\d+))?$", token)
    if not m:
        return 0.0
    decimals = len(m.group(2))
    exponent = int(m.group(3)) if m.group(3) else 0
    return 0.5 * 10.0 ** (exponent - decimals)


class Value:
    """A number read from the report with the half-unit of its last digit."""

    def __init__(self, token):
        self.token = token.strip()
        self.value = float(self.token.replace("D", "E"))
        self.half_unit = digits_of(self.token)

    def __float__(self):
        return self.value


def tokens(line):
    return re.findall(NUMBER, line)


def pile_displacements(block):
    """Rows of the displacement tables: {(pile, node): [6 Values]}, with
    pile 0 for the nodes of the cap and the pier."""
    table, pile, inside = {}, None, False
    for line in block:
        if "*** Pile Displacements ***" in line:
            inside = True
            continue
        if "*** REST OF PILE CAP" in line or "*** PIER NODES" in line:
            inside, pile = True, 0
            continue
        if inside:
            m = re.match(r"\s*Pile Number\s+(\d+)", line)
            if m:
                pile = int(m.group(1))
                continue
            t = tokens(line)
            if pile is not None and len(t) == 7 and re.match(r"\s+\d+\s", line):
                table[(pile, int(t[0]))] = [Value(x) for x in t[1:]]
            elif "SUMMARY" in line or "Force Results" in line or "SOIL RESISTANCE" in line:
                inside = False
    return table


def head_displacements(block):
    """{node: [X, Y, Z]} from the summary of pile-head displacements."""
    out, inside = {}, False
    for line in block:
        if "DISPLACEMENTS AT PILE HEADS" in line:
            inside = True
            continue
        if inside:
            t = tokens(line)
            if len(t) == 4 and re.match(r"\s+\d+\s", line):
                out[int(t[0])] = [Value(x) for x in t[1:]]
            elif out and not line.strip():
                break
    return out


def tip_spring_forces(block):
    """{pile: [Z, X, Y, RZ, RX, RY]} from the pile-tip spring force table;
    a table of axial springs only (ITIP 1) gives [Z]. A table that runs over
    a page break goes on under its title and heading again."""
    out, columns = {}, None
    for line in block:
        if "Pile Tip SPRING FORCES" in line:
            columns = 0
            continue
        if columns == 0 and line.strip().startswith("Pile NODE LOAD"):
            columns = len(line.split()) - 3
            continue
        if columns:
            t = tokens(line)
            if len(t) == 3 + columns:
                out[int(t[0])] = [Value(x) for x in t[3:]]
            elif out:
                columns = None  # the table, or this page's part of it, ends
    return out


def soil_total(block):
    """Totals of the soil-resistance check: {'X': Value, 'Y':, 'Z':, 'T':}."""
    out = {}
    for line in block:
        for key, label in (("X", "IN X DIRECTION"), ("Y", "IN Y DIRECTION"),
                           ("Z", "IN Z DIRECTION"), ("T", "IN Torsion Dir")):
            m = re.search(label + r"\s*=\s*(" + NUMBER + ")", line)
            if m:
                out[key] = Value(m.group(1))
    return out


def pile_summary(block, title):
    """Per-pile rows of one table of the load-case pile force summary, found
    by a piece of its title: {pile: [Values]}."""
    out, inside = {}, False
    for line in block:
        if title in line:
            inside = True
            continue
        if inside:
            if re.match(r"\s*\d\.\s+MAX", line) or "Final Maximums" in line or "Force Results" in line:
                break
            t = tokens(line)
            if t and re.match(r"\s+\d+\s", line) and "Page" not in line:
                out[int(t[0])] = [Value(x) for x in t[1:]]
    return out


def element_forces(block):
    """Pile element end forces: {(pile, element, end node): [FAX, F22, F33, M22, M33, T]}."""
    out, pile, element = {}, None, None
    for line in block:
        m = re.match(r"\s*Pile Number\s+(\d+)", line)
        if m:
            pile = int(m.group(1))
            continue
        t = tokens(line)
        if pile is None:
            continue
        if len(t) == 9:
            element = int(t[0])
            out[(pile, element, int(t[1]))] = [Value(x) for x in t[3:]]
        elif len(t) == 8 and element is not None:
            out[(pile, element, int(t[0]))] = [Value(x) for x in t[2:]]
    return out


def foundation_matrix(lines, heading):
    """The 6 x 6 matrix printed under `heading` ("Averaged flexiblity" or
    "STIFFNESS"), as a list of rows of Values."""
    rows, inside = [], False
    for line in lines:
        if "Print of matrix" in line and heading in line:
            inside = True
            continue
        if inside:
            m = re.match(r"\s*ROW\s+(\d+)\s+(.*)$", line)
            if m:
                rows.append([Value(x) for x in tokens(m.group(2))])
                if len(rows) == 6:
                    break
    return rows


def combination_matrix(lines):
    """The printed LRFD factor matrix: {(combination, load-type code): Value}."""
    out, codes = {}, []
    for line in lines:
        if line.startswith(" LOAD CASE "):
            codes = line[len(" LOAD CASE "):].split()
            continue
        m = re.match(r"\s*Comb\.\s*(\d+)(.*)$", line)
        if m and codes:
            values = [m.group(2)[i:i + 11] for i in range(0, len(m.group(2).rstrip()), 11)]
            for code, token in zip(codes, values):
                out[(int(m.group(1)), code)] = Value(token)
    return out


def cap_moment_rows(block):
    """Every plate row of the cap stress and moment tables, in print order:
    (element, node, [MX, MY, MXY, SXZ, SYZ]). An element's eight lines are
    four membrane lines, then four plate lines, corner by corner."""
    out, element, count, inside = [], None, 0, False
    for line in block:
        if "MX          MY         MXY" in line:
            inside = True
            continue
        if not inside or "Page" in line:
            continue
        if "Final Maximums" in line:
            break
        t = tokens(line)
        if len(t) == 6 and re.match(r"\s+\d+\s+\d+\s+\d+\s", line):
            element, count = int(t[0]), 1
        elif len(t) in (4, 6) and element is not None and re.match(r"\s{10}", line):
            count += 1
            if len(t) == 6 and count > 4:
                out.append((element, int(t[0]), [Value(x) for x in t[1:]]))
    return out


def cap_moments(block):
    """Every (MX, MY, MXY) row of the cap stress and moment tables."""
    out, inside = [], False
    for line in block:
        if "MX          MY         MXY" in line:
            inside = True
            continue
        if inside:
            t = tokens(line)
            if len(t) >= 5 and "Page" not in line:
                out.append([Value(x) for x in t[-5:-2]])
            elif "Final Maximums" in line:
                break
    return out
