"""Nonlinear lateral piles, one per p-y family, against independent
beam-on-nonlinear-springs solutions (beam_springs.py) with the curves written
from the published papers (py_published.py)."""

import beam_springs
import pile_axial
import py_published as py
import report
from manual import Check, table

LENGTH, EI, WIDTH, NODES = 480.0, 4000.0 * 16286.0, 24.0, 51
WATER = 62.4 / 1728.0 / 1000.0  # unit weight of water, kips per cubic inch
REFINE = 8

# Tolerance of the same-spacing comparison: printed precision plus 0.3 % for
# the engine's iteration, which stops once the out-of-balance force is below
# TOLER = 0.0001 kips (the reference iterates to 1e-10 relative).
ITERATION = 0.003

LATERAL = [
    ("Sand, O'Neill p-y curves", "py_sand_oneill.in",
     "O'Neill and Murchison (1983), as given in O'Neill and Reese, Drilled Shafts, FHWA-IF-99-025",
     lambda y, z: py.sand_oneill(35.0, 0.09, 0.0000723, z, WIDTH, y), [10, 25, 50, 100]),
    ("Sand, Reese p-y curves", "py_sand_reese.in",
     "Reese, Cox and Koop (1974), OTC 2080",
     lambda y, z: py.sand_reese(35.0, 0.09, 0.0000723, z, WIDTH, y), [10, 25, 50, 100]),
    ("Soft clay below water, Matlock p-y curves", "py_soft_clay.in",
     "Matlock (1970), OTC 1204",
     lambda y, z: py.soft_clay(0.0000637 - WATER, 0.00347, 0.02, z, WIDTH, y), [5, 10, 20, 40]),
    ("Stiff clay below water, Reese p-y curves", "py_stiff_clay_below_water.in",
     "Reese, Cox and Koop (1975), OTC 2312",
     lambda y, z: py.stiff_clay_below_water(0.5, 0.0000723 - WATER, 0.0139, 0.0139, 0.005,
                                            z, WIDTH, y), [5, 10, 25, 50]),
    ("Stiff clay above water, Welch and Reese p-y curves", "py_stiff_clay_above_water.in",
     "Welch and Reese (1972), Research Report 3-5-65-89, Center for Highway Research, "
     "University of Texas",
     lambda y, z: py.stiff_clay_above_water(0.0000723, 0.0139, 0.0139, 0.005, z, WIDTH, y),
     [10, 25, 50, 100]),
]


def lateral_pile(engine, folder, title, name, source, curve, loads):
    chk = Check("Nonlinear lateral pile: " + title, name,
                "head deflection and largest moment at each of four lateral head loads; "
                "equilibrium of the soil resistance with the head load",
                source + " for the curves; the pile solved by `beam_springs.py` on the "
                "engine's node spacing (9.6 in)",
                "printed precision plus %.1f %% for the engine's iteration (force "
                "tolerance 0.0001 kips). The same-spacing reference removes the "
                "discretisation; the table below shows its size against a spacing %d times "
                "finer" % (100 * ITERATION, REFINE))
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/" + name))
    points = []
    for case, load in enumerate(loads, start=1):
        y, _, m, _, _ = beam_springs.solve_pile(LENGTH, EI, NODES - 1, curve, float(load))
        y_fine, _, m_fine, _, _ = beam_springs.solve_pile(LENGTH, EI, REFINE * (NODES - 1),
                                                          curve, float(load))
        head = report.head_displacements(blocks[case])[1][0]
        moment = report.pile_summary(blocks[case], "MAX BENDING MOMENT ABOUT 3 AXIS")[1][-1]
        chk.add("P = %g kips: head deflection (in)" % load, y, head, ITERATION)
        chk.add("P = %g kips: largest moment (kip-in)" % load, m, abs_value(moment), ITERATION)
        # Equilibrium: the soil carries the whole head load (no tip spring),
        # to within the out-of-balance force the iteration leaves at each of
        # the 51 nodes (TOLER = 0.0001 kips).
        chk.add("P = %g kips: load carried by the soil (kips)" % load, load,
                report.soil_total(blocks[case])["X"], 0.0, NODES * 0.0001)
        points.append([str(load), "%.4f" % y, head.token, "%.4f" % y_fine,
                       "%.0f" % m, abs_value(moment).token, "%.0f" % m_fine])
    chk.extra += ["Load-deflection points side by side (reference on the engine's spacing, "
                  "and on a spacing %d times finer):" % REFINE, ""]
    chk.extra += table(["P (kips)", "reference y (in)", "ZANDOR y (in)", "fine y (in)",
                        "reference M (kip-in)", "ZANDOR M (kip-in)", "fine M (kip-in)"], points)
    return [chk]


def abs_value(v):
    return report.Value(v.token.lstrip("-+"))


def lateral_family(entry):
    title, name, source, curve, loads = entry
    return lambda engine, folder: lateral_pile(engine, folder, title, name, source, curve, loads)


CHECKS = [("Nonlinear lateral pile: " + e[0], lateral_family(e)) for e in LATERAL]


def driven_pile(engine, folder):
    length, ea, diameter, nodes = 480.0, 400000.0 * 452.0, 24.0, 21
    g, nu, tau_f, tip = 1.0, 0.3, 0.005, (1.0, 0.3, 100.0)
    # Randolph and Wroth (1978): rm = 2.5 L rho (1 - nu), rho = 1 in uniform soil.
    rm = 2.5 * length * (1.0 - nu)
    loads = [50, 100, 150, 200, 250]
    chk = Check("Driven pile: axial load-settlement on t-z and q-z springs",
                "driven_pile_axial.in",
                "head settlement at five axial loads up to 89 % of the capacity; equilibrium "
                "of shaft and tip resistance with the load",
                "`pile_axial.py`: shaft after Randolph and Wroth (1978) with the hyperbolic soil "
                "of Kraft, Ray and Kagawa (1981), tip after Randolph and Wroth (1978), on the "
                "engine's node spacing (24 in)",
                "printed precision plus %.1f %% for the engine's iteration (force tolerance "
                "0.0001 kips at each of 21 nodes, which near the capacity moves the settlement "
                "more than the force)" % (100 * ITERATION))
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/driven_pile_axial.in"))
    points = []
    for case, load in enumerate(loads, start=1):
        w, q = pile_axial.solve_axial(length, ea, diameter, nodes - 1, g, nu, tau_f, rm, tip,
                                      float(load))
        head = report.head_displacements(blocks[case])[1][2]
        chk.add("P = %g kips: head settlement (in)" % load, w, head, ITERATION)
        chk.add("P = %g kips: load carried by the soil (kips)" % load, load,
                report.soil_total(blocks[case])["Z"], 0.0, nodes * 0.0001)
        points.append([str(load), "%.4f" % w, head.token, "%.2f" % q])
    chk.extra += ["Load-settlement points side by side:", ""]
    chk.extra += table(["P (kips)", "reference w (in)", "ZANDOR w (in)", "reference tip force (kips)"],
                       points)
    return [chk]


CHECKS.append(("Driven pile: axial load-settlement on t-z and q-z springs", driven_pile))
