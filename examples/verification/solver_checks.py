"""The independent solvers of this folder held against closed forms, so that
a fault in a reference cannot pass for a fault (or a success) of the engine.
No engine run is involved."""

import math

import beam_springs
import frame2d
import kirchhoff_plate
import linear_checks
import pile_axial
import report
from manual import Check


def exact(x):
    """A computed value shown to ten significant digits; not a printed
    number, so it brings no rounding of its own into the tolerance."""
    v = report.Value("%.10g" % x)
    v.half_unit = 0.0
    return v


def check(engine, folder):
    chk = Check("Reference solvers against closed forms", "none (no engine run)",
                "beam_springs.py, pile_axial.py, frame2d.py, kirchhoff_plate.py and the two-span "
                "beam of linear_checks.py on problems with closed forms",
                "Hetenyi (1946) for a long pile on linear springs; Randolph and Wroth (1978) "
                "for a rigid pile on linear shaft and tip springs; Bernoulli cantilever and "
                "fixed-fixed beam formulas (Timoshenko and Gere); the simply supported square "
                "plate under a central load (Timoshenko and Woinowsky-Krieger); the two-span "
                "beam with a load at each mid-span (22 P / 16, 7 P L^3 / 768 EI)",
                "the solvers' own discretisation, stated per row",
                computed_label="solver")
    ei, k, P = 29.0e6, 1.0, 100.0
    beta, y_free, t_free = linear_checks.hetenyi_head(P, 0.0, k, ei)
    y, t, m, _, _ = beam_springs.solve_pile(720.0, ei, 800, lambda y, z: k * y, P)
    chk.add("beam_springs: Hetenyi free-head deflection, 800 elements (in)", y_free, exact(y), 1e-4)
    chk.add("beam_springs: Hetenyi free-head rotation, 800 elements (rad)", t_free, exact(t), 1e-4)
    chk.add("beam_springs: Hetenyi largest moment, 800 elements (kip-in)",
            (P / beta) * math.exp(-math.pi / 4) * math.sin(math.pi / 4), exact(m), 1e-3)

    # A rigid pile on small loads: the shaft law tends to the elastic
    # Randolph and Wroth stiffness 2 pi G L / ln(rm / r0) and the tip to
    # 4 G r0 / (1 - nu).
    g, nu, r0, length = 1.0, 0.3, 12.0, 480.0
    rm = 2.5 * length * (1 - nu)
    k_elastic = 2 * math.pi * g * length / math.log(rm / r0) + 4 * g * r0 / (1 - nu)
    w, _ = pile_axial.solve_axial(length, 1e12, 2 * r0, 20, g, nu, 1e3, rm, (g, nu, 1e6), 1.0)
    chk.add("pile_axial: elastic rigid-pile head stiffness (kips/in)", k_elastic, exact(1.0 / w),
            1e-4)

    # Timoshenko and Woinowsky-Krieger, Theory of Plates and Shells (1959),
    # the simply supported square plate under a central load, nu = 0.3:
    # w = 0.01160 P a^2 / D (four digits, so the allowance holds their
    # rounding and the 16 x 16 mesh).
    chk.add("kirchhoff_plate: simply supported square, central load, 16 x 16 (P a^2 / D)",
            0.01160, exact(kirchhoff_plate.simply_supported_square(16, 1.0, 0.3, 1.0)), 1e-3)
    beam = 1.0e6
    reaction, deflection = linear_checks.two_span_beam(1.0, 100.0, beam, 1.0e300)
    chk.add("two_span_beam: middle reaction 22 P / 16 (P)", 22.0 / 16.0, exact(reaction), 1e-6)
    chk.add("two_span_beam: mid-span deflection 7 P L^3 / 768 EI", 7 * 100.0**3 / (768 * beam),
            exact(deflection), 1e-6)

    E, A, I, H = 4000.0, 100.0, 2000.0, 180.0
    d, _ = frame2d.solve({"b": (0, 0), "m": (0, -H / 2), "t": (0, -H)},
                         [("b", "m", E, A, I), ("m", "t", E, A, I)],
                         {"b": (True,) * 3}, {"t": (20.0, 50.0, 0.0)})
    chk.add("frame2d: cantilever P H^3 / 3EI (in)", 20 * H**3 / (3 * E * I), exact(d["t"][0]), 1e-9)
    chk.add("frame2d: cantilever N H / EA (in)", 50 * H / (E * A), exact(d["t"][1]), 1e-9)
    span = 144.0
    d, _ = frame2d.solve({"a": (0, 0), "m": (span / 2, 0), "b": (span, 0)},
                         [("a", "m", E, A, I), ("m", "b", E, A, I)],
                         {"a": (True,) * 3, "b": (True,) * 3}, {"m": (0.0, 10.0, 0.0)})
    chk.add("frame2d: fixed-fixed beam P L^3 / 192EI (in)", 10 * span**3 / (192 * E * I),
            exact(d["m"][1]), 1e-9)
    return [chk]
