"""Runs every verification input through the engine, compares the printed
results with their independent references and writes the manual.

    python3 verify.py ENGINE OUTPUT.md

Exits 1 when any check fails or cannot run, 0 when all pass. Python standard
library only.
"""

import os
import sys
import time
import traceback

import equilibrium
import linear_checks
import nonlinear_checks
import solver_checks
from manual import Check

HERE = os.path.dirname(os.path.abspath(__file__))

# Checks whose failure is an open engine fault, reported to the project and
# not yet mended: they are run and printed as FAIL in the manual, with the
# note, but do not fail the test command. Remove an entry once its mend is in.
OPEN = {}

CHECKS = [
    ("Reference solvers against closed forms", solver_checks.check),
    ("Cantilever pile", linear_checks.cantilever),
    ("Long pile on linear springs (Hetenyi)", linear_checks.winkler),
    ("Pier column on one pile", linear_checks.pier_column),
    ("Rigid caps", linear_checks.rigid_caps),
    ("Foundation stiffness", linear_checks.foundation_stiffness),
    ("Foundation stiffness of a pile in linear soil", linear_checks.stiffness_in_soil),
    ("Group with p-y multipliers under a rigid cap", linear_checks.group_multipliers),
    ("Two-column bent", linear_checks.two_column_bent),
    ("Cap in pure twist (plate theory)", linear_checks.plate_twist),
    ("Cap moments: coarse per-cell estimates", linear_checks.cap_coarseness),
    ("LRFD combinations", linear_checks.lrfd),
] + nonlinear_checks.CHECKS + [
    ("Equilibrium of every example", equilibrium.check),
]

INTRO = """# ZANDOR verification manual

Written by `scripts/verify.sh` from runs of the engine; do not edit by hand.
Each check runs one input of `examples/verification/` (its comment block says
what it checks and where its reference comes from) and holds the numbers the
engine prints against a reference computed independently: a closed form with
its source, or a solution by a script in the same folder (Python, standard
library only) written from the published formulas. No reference is taken
from the engine's own output.

The relative difference is |ZANDOR - reference| / |reference| (absolute where
the reference is 0). The tolerance is half a unit of the last digit the
report prints, plus, where the engine discretises what the reference does not,
the allowance each check states with its reason. A check passes when every
row is within its tolerance.
"""


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    engine, out = os.path.abspath(argv[1]), argv[2]
    started = time.time()
    checks = []
    for title, fn in CHECKS:
        try:
            checks += fn(engine, HERE)
        except Exception:  # a check that cannot run is a failed check
            failed = Check(title, "-", "-", "-", "-")
            failed.error = traceback.format_exc(limit=3)
            checks.append(failed)
    for c in checks:
        if not c.passed and c.title in OPEN:
            c.extra += ["**Open engine fault:** " + OPEN[c.title][len("open: "):] + ".", ""]
    summary = ["| check | rows | result |", "|---|---|---|"]
    for c in checks:
        result = "pass" if c.passed else "**FAIL**"
        if not c.passed and c.title in OPEN:
            result += " (open engine fault)"
        summary.append("| [%s](#%s) | %d | %s |" % (c.title, anchor(c.title), len(c.rows), result))
    passed = sum(1 for c in checks if c.passed)
    known = sum(1 for c in checks if not c.passed and c.title in OPEN)
    headline = "%d of %d checks pass." % (passed, len(checks))
    if known:
        headline = headline[:-1] + "; %s on an open engine fault, described in %s." % (
            "1 fails" if known == 1 else "%d fail" % known,
            "its section" if known == 1 else "their sections")
    lines = [INTRO, "## Summary", "", headline, ""] + summary + [""]
    lines += [c.markdown() for c in checks]
    with open(out, "w", newline="\n") as f:
        f.write("\n".join(lines))
    for c in checks:
        state = "pass" if c.passed else ("FAIL, " + OPEN[c.title] if c.title in OPEN else "FAIL")
        print("%-60s %s" % (c.title, state))
        if c.error:
            print(c.error)
    print("run time %.1f s" % (time.time() - started))
    failed = len(checks) - passed - known
    if known:
        print("%d check(s) fail on an open engine fault, listed in the manual" % known)
    print("verification: %d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


def anchor(title):
    keep = "".join(ch.lower() if ch.isalnum() else ("-" if ch in " -" else "")
                   for ch in title)
    return keep


if __name__ == "__main__":
    sys.exit(main(sys.argv))
