"""Checks of linear models against closed forms: each reference is computed
here from the published formula named beside it, from the values of the input
file (repeated below, since the reference must not be read from the engine)."""

import math

import beam_springs
import frame2d
import kirchhoff_plate
import report
from manual import Check, table


def cantilever(engine, folder):
    chk = Check("Cantilever pile", "cantilever_pile.in",
                "head deflection and rotation under lateral loads along X and Y (two moments "
                "of inertia) and a head moment, shortening under an axial load, tip moment by "
                "statics",
                "closed forms of the Bernoulli cantilever: P L^3/3EI, P L^2/2EI, N L/EA, "
                "M L^2/2EI, M L/EI (Timoshenko and Gere, Mechanics of Materials)",
                "printed precision only (one exact beam element between nodes)")
    L, E, I, A, Ix = 240.0, 29000.0, 100.0, 2.0, 400.0
    P, N, M = 10.0, 100.0, 500.0
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/cantilever_pile.in"))
    d1 = report.pile_displacements(blocks[1])
    d2 = report.pile_displacements(blocks[2])
    d3 = report.pile_displacements(blocks[3])
    d4 = report.pile_displacements(blocks[4])
    forces = report.element_forces(blocks[1])
    # The rotation about Y of a vertical member is du/dz with z pointing down,
    # so a head pushed towards +X turns negatively.
    chk.add("case 1 head deflection X (in)", P * L**3 / (3 * E * I), d1[(1, 1)][0])
    chk.add("case 1 head rotation YY (rad)", -P * L**2 / (2 * E * I), d1[(1, 1)][4])
    chk.add("case 1 tip moment M33 (kip-in)", -P * L, forces[(1, 10, 11)][4])
    chk.add("case 2 head shortening Z (in)", N * L / (E * A), d2[(1, 1)][2])
    chk.add("case 3 head deflection X (in)", -M * L**2 / (2 * E * I), d3[(1, 1)][0])
    chk.add("case 3 head rotation YY (rad)", M * L / (E * I), d3[(1, 1)][4])
    # Along Y the pile bends about X; the rotation about X is -dv/dz.
    chk.add("case 4 head deflection Y (in)", P * L**3 / (3 * E * Ix), d4[(1, 1)][1])
    chk.add("case 4 head rotation XX (rad)", P * L**2 / (2 * E * Ix), d4[(1, 1)][3])
    return [chk]


def hetenyi_head(P, M, k, EI):
    """Semi-infinite beam on springs k under head shear P and head moment M
    (Hetenyi 1946): head deflection and rotation in the engine's axes."""
    beta = (k / (4.0 * EI)) ** 0.25
    y0 = 2 * P * beta / k - 2 * M * beta**2 / k
    t0 = -2 * P * beta**2 / k + 4 * M * beta**3 / k
    return beta, y0, t0


def winkler(engine, folder):
    chk = Check("Long pile on linear springs (Hetenyi)", "winkler_long_pile.in",
                "free- and fixed-head deflection and rotation, largest free-head moment, "
                "and the trend of the head deflection as the mesh is refined",
                "Hetenyi, Beams on Elastic Foundation (1946): y0 = 2P beta/k - 2M beta^2/k, "
                "t0 = -2P beta^2/k + 4M beta^3/k, M max = 0.3224 P/beta",
                "printed precision plus 1.0 % for the discretisation: the engine lumps the "
                "springs at nodes 14.4 in apart (beta h = 0.14); the refinement table below "
                "shows the difference shrinking with the node spacing")
    k, EI, P, M = 1.0, 29000.0 * 1000.0, 100.0, 5189.0
    path = folder + "/winkler_long_pile.in"
    blocks = report.load_case_blocks(report.run_engine(engine, path))
    beta, y_free, t_free = hetenyi_head(P, 0.0, k, EI)
    _, y_fix, t_fix = hetenyi_head(P, M, k, EI)
    d1 = report.pile_displacements(blocks[1])
    d2 = report.pile_displacements(blocks[2])
    moments = report.pile_summary(blocks[1], "MAX BENDING MOMENT ABOUT 3 AXIS")
    disc = 0.010
    chk.add("free head deflection (in)", y_free, d1[(1, 1)][0], disc)
    chk.add("free head rotation (rad)", t_free, d1[(1, 1)][4], disc)
    mmax = (P / beta) * math.exp(-math.pi / 4) * math.sin(math.pi / 4)
    chk.add("free head largest moment (kip-in)", mmax, moments[1][-1], disc)
    chk.add("fixed head deflection (in)", y_fix, d2[(1, 1)][0], disc)
    # The head rotation is nil to within the rounding of the applied moment
    # (5189 for 5188.9) and the discretisation; its scale is t_free.
    chk.add("fixed head rotation (rad)", t_fix, d2[(1, 1)][4], 0.0, disc * abs(t_free))

    text = open(path).read()
    trend = []
    for nodes in (14, 26, 51):
        lines = report.run_engine(engine, path, text.replace(" N=51 ", " N=%d " % nodes))
        y = float(report.pile_displacements(report.load_case_blocks(lines)[1])[(1, 1)][0])
        trend.append((nodes, 720.0 / (nodes - 1), y, abs(y - y_free) / y_free))
    chk.extra += ["Mesh refinement of the free-head deflection (reference %.5f in):" % y_free, ""]
    chk.extra += table(["nodes per pile", "node spacing (in)", "ZANDOR (in)", "relative difference"],
                       [[str(n), "%.2f" % h, "%.4f" % y, "%.2e" % e] for n, h, y, e in trend])
    errors = [e for _, _, _, e in trend]
    # Each halving of the spacing must bring the engine closer to the
    # continuous solution, down to the printed precision.
    shrinking = all(b < a or b < 5e-4 for a, b in zip(errors, errors[1:]))
    chk.add("refinement: difference shrinks (1 = yes)", 1.0, report.Value("1" if shrinking else "0"))
    return [chk]


def rigid_cap(engine, folder, name, title, positions, cases):
    """`positions`: pile number -> (x, y) from the group centroid, in the
    engine's pile order (rows from the largest Y down, X rising in a row)."""
    chk = Check(title, name,
                "axial force of every pile (its tip spring force) under V, Mx and My at the "
                "cap centre; equilibrium of the pile forces",
                "rigid-cap distribution N = V/n - My x/sum x^2 + Mx y/sum y^2 "
                "(Tomlinson, Pile Design and Construction Practice)",
                "printed precision plus 0.02 % for the flexibility of the 100 in cap "
                "(the engine models it as plates, not as a rigid body)")
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/" + name))
    n = len(positions)
    sxx = sum(x * x for x, _ in positions.values())
    syy = sum(y * y for _, y in positions.values())
    for case, (V, Mx, My) in cases.items():
        tips = report.tip_spring_forces(blocks[case])
        for pile, (x, y) in sorted(positions.items()):
            ref = V / n - (My * x / sxx if My else 0.0) + (Mx * y / syy if Mx else 0.0)
            chk.add("case %d pile %d at (%g, %g): N (kips)" % (case, pile, x, y), ref,
                    tips[pile][0], 2e-4)
        total = sum(float(t[0]) for t in tips.values())
        half = sum(t[0].half_unit for t in tips.values())
        chk.add("case %d sum of pile forces = V (kips)" % case, V,
                report.Value("%.3f" % total), 0.0, half)
        moment_y = -sum(float(tips[p][0]) * x for p, (x, _) in positions.items())
        moment_x = sum(float(tips[p][0]) * y for p, (_, y) in positions.items())
        scale = sum(abs(x) + abs(y) for x, y in positions.values())
        chk.add("case %d sum of -N x = My (kip-in)" % case, My,
                report.Value("%.2f" % moment_y), 0.0, half * scale + 0.005)
        chk.add("case %d sum of N y = Mx (kip-in)" % case, Mx,
                report.Value("%.2f" % moment_x), 0.0, half * scale + 0.005)
    return [chk]


def rigid_caps(engine, folder):
    two = {1: (-36, 36), 2: (36, 36), 3: (-36, -36), 4: (36, -36)}
    three = {}
    for i, y in enumerate((72, 0, -72)):
        for j, x in enumerate((-72, 0, 72)):
            three[3 * i + j + 1] = (x, y)
    return (rigid_cap(engine, folder, "rigid_cap_2x2.in", "Rigid cap on 2 x 2 piles", two,
                      {1: (500.0, 0.0, 0.0), 2: (500.0, 1500.0, 2000.0)}) +
            rigid_cap(engine, folder, "rigid_cap_3x3.in", "Rigid cap on 3 x 3 piles", three,
                      {1: (900.0, 0.0, 0.0), 2: (900.0, 3000.0, -4000.0)}))


def foundation_stiffness(engine, folder):
    L, E, I, J, G, A = 480.0, 4000.0, 10180.0, 20360.0, 1700.0, 452.0
    sway, couple, rock = 12 * E * I / L**3, 6 * E * I / L**2, 4 * E * I / L
    axial, twist = E * A / L, G * J / L
    s = 36.0
    cases = [
        ("Foundation stiffness of a single pile", "stiffness_single_pile.in",
         "beam end-stiffness matrix (Przemieniecki, Theory of Matrix Structural Analysis)",
         [sway, sway, axial, rock, rock, twist], couple),
        ("Foundation stiffness of a 2 x 2 group", "stiffness_group_2x2.in",
         "beam end stiffnesses summed about the centroid of a rigid cap "
         "(Poulos and Davis, Pile Foundation Analysis and Design)",
         [4 * sway, 4 * sway, 4 * axial, 4 * axial * s * s + 4 * rock,
          4 * axial * s * s + 4 * rock, 4 * sway * 2 * s * s + 4 * twist], 4 * couple),
    ]
    checks = []
    names = ["X", "Y", "Z", "RX", "RY", "RZ"]
    for title, name, source, diagonal, coupling in cases:
        allowance = 0.0 if "single" in name else 2e-4
        chk = Check(title, name,
                    "the diagonal of the printed 6 x 6 stiffness and the sway-rocking couplings",
                    source,
                    "printed precision (4 digits)" + ("" if not allowance else
                    " plus 0.02 % for the flexibility of the 100 in cap, which the engine "
                    "models as plates"))
        k = report.foundation_matrix(report.run_engine(engine, folder + "/" + name), "STIFFNESS")
        for i in range(6):
            chk.add("K %s-%s" % (names[i], names[i]), diagonal[i], k[i][i], allowance)
        # The head turns about Y by du/dz (z pointing down), so pushing it
        # towards +X and turning it about +Y couple positively; about X
        # the sign flips.
        chk.add("K X-RY", coupling, k[0][4], allowance)
        chk.add("K Y-RX", -coupling, k[1][3], allowance)
        checks.append(chk)
    return checks


def group_multipliers(engine, folder):
    ei, k, length, elements = 29000.0 * 1000.0, 1.0, 720.0, 50
    ea_l = 29000.0 * 1000.0 / 720.0
    h = length / elements
    load = 100.0
    rows = {0.3: -36.0, 0.4: 0.0, 0.8: 36.0}  # multiplier: x from the centroid
    piles = {1: 0.3, 2: 0.4, 3: 0.8, 4: 0.3, 5: 0.4, 6: 0.8}
    chk = Check("Group with p-y multipliers under a rigid cap", "group_multipliers.in",
                "cap translation, shear in each pile's top element and the cap rotation for a "
                "3 x 2 group whose rows carry the multipliers 0.3, 0.4 and 0.8",
                "rigid cap on piles whose 2 x 2 head stiffness comes from `beam_springs.py` with "
                "the springs scaled by the row multiplier (same node spacing); the cap's "
                "rotation resisted by the head moments and by sum (E A / L) x^2",
                "printed precision plus 0.1 % for the cap, which the engine models as plates")
    stiff = {}
    total = [[0.0, 0.0], [0.0, 0.0]]
    for f in rows:
        curve = lambda y, z, f=f: f * k * y
        y1, t1, _, _, _ = beam_springs.solve_pile(length, ei, elements, curve, 1.0, 0.0)
        y2, t2, _, _, _ = beam_springs.solve_pile(length, ei, elements, curve, 0.0, 1.0)
        det = y1 * t2 - y2 * t1
        stiff[f] = [[t2 / det, -y2 / det], [-t1 / det, y1 / det]]
    for f in piles.values():
        for a in range(2):
            for b in range(2):
                total[a][b] += stiff[f][a][b]
    total[1][1] += sum(ea_l * rows[f] ** 2 for f in piles.values())
    det = total[0][0] * total[1][1] - total[0][1] * total[1][0]
    u = load * total[1][1] / det
    theta = -load * total[1][0] / det
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/group_multipliers.in"))
    heads = report.head_displacements(blocks[1])
    shears = report.pile_summary(blocks[1], "SHEAR FORCE AT CAP IN 2 DIRECTION")
    allowance = 1e-3
    chk.add("cap translation X (in)", u, heads[1][0], allowance)
    for pile, f in sorted(piles.items()):
        head_shear = stiff[f][0][0] * u + stiff[f][0][1] * theta
        # The top element's shear is the head shear less the head node's own
        # spring (half an element of soil).
        element = head_shear - f * k * (h / 2) * u
        chk.add("pile %d (multiplier %g): top element shear (kips)" % (pile, f), element,
                shears[pile][0], allowance)
    # The rotation shows as the heads' vertical movement -theta x.
    chk.add("pile 3 head Z from the cap rotation (in)", -theta * 36.0, heads[3][2], 0.0, 5e-5)
    chk.add("load carried by the soil (kips)", load, report.soil_total(blocks[1])["X"], 0.0,
            6 * 51 * 0.0001)
    return [chk]


# AASHTO LRFD Bridge Design Specifications, 6th edition (2012), Table
# 3.4.1-1, for the load types of lrfd_combinations.in: the largest factor of
# each permanent load, TU at 0.50 for strength and 1.00 for service, and the
# FATIGUE row of 0.75 (LL, IM). A type missing from a row takes no part.
AASHTO = [
    ("STRENGTH I", dict(DC=1.25, DW=1.50, LL1=1.75, IM1=1.75, BR1=1.75, FR=1.00, TU=0.50)),
    ("STRENGTH II", dict(DC=1.25, DW=1.50, LL1=1.35, IM1=1.35, BR1=1.35, FR=1.00, TU=0.50)),
    ("STRENGTH III", dict(DC=1.25, DW=1.50, WS1=1.40, FR=1.00, TU=0.50)),
    ("STRENGTH IV", dict(DC=1.50, DW=1.50, FR=1.00, TU=0.50)),
    ("STRENGTH V", dict(DC=1.25, DW=1.50, LL1=1.35, IM1=1.35, BR1=1.35, WS1=0.40, FR=1.00,
                        TU=0.50)),
    ("EXTREME EVENT I", dict(DC=1.25, DW=1.50, LL1=0.50, IM1=0.50, BR1=0.50, FR=1.00)),
    ("EXTREME EVENT II", dict(DC=1.25, DW=1.50, LL1=0.50, IM1=0.50, BR1=0.50, FR=1.00)),
    ("SERVICE I", dict(DC=1.0, DW=1.0, LL1=1.0, IM1=1.0, BR1=1.0, WS1=0.30, FR=1.0, TU=1.0)),
    ("SERVICE II", dict(DC=1.0, DW=1.0, LL1=1.30, IM1=1.30, BR1=1.30, FR=1.0, TU=1.0)),
    ("SERVICE III", dict(DC=1.0, DW=1.0, LL1=0.80, IM1=0.80, BR1=0.80, FR=1.0, TU=1.0)),
    ("FATIGUE", dict(LL1=0.75, IM1=0.75)),
]


def lrfd(engine, folder):
    codes = ["DC", "DW", "LL1", "IM1", "BR1", "WS1", "FR", "TU"]
    # (V, Mx, My) of each given case at the cap centre, as in the input.
    loads = {"DC": (300, 0, 0), "DW": (60, 0, 0), "LL1": (150, 0, 1000), "IM1": (40, 0, 0),
             "BR1": (0, 300, 0), "WS1": (0, 0, -800), "FR": (0, 200, 0), "TU": (0, 0, 150)}
    positions = {1: (-36, 36), 2: (36, 36), 3: (-36, -36), 4: (36, -36)}
    factors = Check("LRFD combination factors", "lrfd_combinations.in",
                    "the factor of every load type in each of the eleven limit states",
                    "AASHTO LRFD Bridge Design Specifications, 6th edition (2012), Table 3.4.1-1",
                    "printed precision (4 digits)")
    sums = Check("LRFD combination loads", "lrfd_combinations.in",
                 "the axial force of every pile in each combination case, so that each "
                 "combination's load is the factored sum of the given cases",
                 "rigid-cap distribution (as for the 2 x 2 rigid cap) of the loads factored by "
                 "Table 3.4.1-1",
                 "printed precision plus 0.02 % for the flexibility of the cap")
    lines = report.run_engine(engine, folder + "/lrfd_combinations.in")
    matrix = report.combination_matrix(lines)
    blocks = report.load_case_blocks(lines)
    for j, (state, row) in enumerate(AASHTO, start=1):
        for code in codes:
            factors.add("%s: %s" % (state, code), row.get(code, 0.0), matrix.get((j, code)))
        V = sum(row.get(c, 0.0) * loads[c][0] for c in codes)
        Mx = sum(row.get(c, 0.0) * loads[c][1] for c in codes)
        My = sum(row.get(c, 0.0) * loads[c][2] for c in codes)
        tips = report.tip_spring_forces(blocks[8 + j])
        for pile, (x, y) in sorted(positions.items()):
            ref = V / 4 - My * x / (4 * 36.0**2) + Mx * y / (4 * 36.0**2)
            sums.add("case %d (%s) pile %d: N (kips)" % (8 + j, state, pile), ref, tips[pile][0],
                     2e-4)
    return [factors, sums]


def pier_column(engine, folder):
    Ep, Ap, Ip, L = 29000.0, 20.0, 1000.0, 240.0
    Ec, Ac, Ic, H = 4000.0, 100.0, 2000.0, 120.0
    chk = Check("Pier column on one pile", "pier_column_one_pile.in",
                "pile-head and column-top deflection, rotation and shortening under a lateral "
                "load, a vertical load and a moment at the column top",
                "superposed Bernoulli cantilevers (Timoshenko and Gere, Mechanics of Materials)",
                "printed precision only (members exact between nodes)")
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/pier_column_one_pile.in"))
    for case, (P, N, M) in enumerate(((10.0, 0.0, 0.0), (0.0, 100.0, 0.0), (0.0, 0.0, 500.0)), 1):
        yh = P * L**3 / (3 * Ep * Ip) + (P * H - M) * L**2 / (2 * Ep * Ip)
        th = -(P * L**2 / (2 * Ep * Ip) + (P * H - M) * L / (Ep * Ip))
        yt = yh - th * H + P * H**3 / (3 * Ec * Ic) - M * H**2 / (2 * Ec * Ic)
        tt = th - P * H**2 / (2 * Ec * Ic) + M * H / (Ec * Ic)
        wt = N * L / (Ep * Ap) + N * H / (Ec * Ac)
        d = report.pile_displacements(blocks[case])
        head, top = d[(1, 1)], d[(0, 6)]
        if P or M:
            chk.add("case %d pile head X (in)" % case, yh, head[0])
            chk.add("case %d pile head rotation YY (rad)" % case, th, head[4])
            chk.add("case %d column top X (in)" % case, yt, top[0])
            chk.add("case %d column top rotation YY (rad)" % case, tt, top[4])
        else:
            chk.add("case %d column top Z (in)" % case, wt, top[2])
            chk.add("case %d pile head Z (in)" % case, N * L / (Ep * Ap), head[2])
    return [chk]


def two_column_bent(engine, folder):
    E = 4000.0
    nodes = {16: (36, 0), 17: (36, -60), 18: (36, -120), 19: (36, -180), 20: (72, -180),
             21: (108, 0), 22: (108, -60), 23: (108, -120), 24: (108, -180)}
    col, beam = (E, 100.0, 2000.0), (E, 200.0, 4000.0)
    members = [(16, 17) + col, (17, 18) + col, (18, 19) + col, (19, 20) + beam,
               (20, 24) + beam, (21, 22) + col, (22, 23) + col, (23, 24) + col]
    fixed = {16: (True,) * 3, 21: (True,) * 3}
    chk = Check("Two-column bent", "two_column_bent.in",
                "the X and Z displacements and Y rotations of the column tops and the beam "
                "mid-span under a sway load and a beam load",
                "`frame2d.py`, a direct-stiffness plane frame on fixed bases (Przemieniecki, "
                "Theory of Matrix Structural Analysis)",
                "printed precision plus 0.01 % and an absolute 0.00002 in (0.00002 rad) for the "
                "foundation, "
                "which the engine models as a cap on piles, not as fixed bases")
    blocks = report.load_case_blocks(report.run_engine(engine, folder + "/two_column_bent.in"))
    for case, loads in ((1, {19: (200.0, 0.0, 0.0)}), (2, {20: (0.0, 1000.0, 0.0)})):
        ref, _ = frame2d.solve(nodes, members, fixed, loads)
        d = report.pile_displacements(blocks[case])
        for node in (19, 20, 24):
            row = d[(0, node)]
            for name, dof, printed in (("X", 0, 0), ("Z", 1, 2), ("rotation YY", 2, 4)):
                chk.add("case %d node %d %s" % (case, node, name), ref[node][dof], row[printed],
                        1e-4, 2e-5)
    return [chk]


def plate_twist(engine, folder):
    E, nu, a, P = 4000.0, 0.2, 120.0, 10.0

    def corner(t):
        D = E * t**3 / (12 * (1 - nu**2))
        return P * a * a / (2 * D * (1 - nu))

    chk = Check("Cap in pure twist (plate theory)", "plate_twist.in",
                "the deflection of the loaded corner, the twisting moment at every integration "
                "point, the corner reactions, and the trend of the deflection with the thickness",
                "Kirchhoff plate bent by corner forces (Timoshenko and Woinowsky-Krieger, Theory "
                "of Plates and Shells): |Mxy| = P/2, w = P a b / (2 D (1 - nu))",
                "printed precision plus 0.3 % on the deflection for the transverse-shear "
                "flexibility of the thick-plate cells at t/a = 1/40 (the table below shows it "
                "falling with t^2); the sign of Mxy is the engine's convention, its magnitude is "
                "checked")
    path = folder + "/plate_twist.in"
    block = report.load_case_blocks(report.run_engine(engine, path))[1]
    d = report.pile_displacements(block)
    chk.add("loaded corner deflection Z (in)", corner(3.0), d[(0, 4)][2], 0.003)
    moments = [row for row in report.cap_moments(block)
               if abs(float(row[2])) > 0.0]
    for k, row in enumerate(moments, start=1):
        chk.add("integration point %d: |Mxy| (kip-in/in)" % k, P / 2,
                report.Value(row[2].token.lstrip("-")))
    tips = report.tip_spring_forces(block)
    for pile, sign in ((1, 1.0), (2, -1.0), (3, 1.0)):
        chk.add("pile %d reaction (kips)" % pile, sign * P, tips[pile][0])
    text = open(path).read()
    trend = []
    for t in (12.0, 6.0, 3.0):
        lines = report.run_engine(engine, path, text.replace(" T=3\n", " T=%g\n" % t))
        w = float(report.pile_displacements(report.load_case_blocks(lines)[1])[(0, 4)][2])
        trend.append((t, corner(t), w, w / corner(t) - 1.0))
    chk.extra += ["Thickness trend of the corner deflection (the excess over thin-plate theory "
                  "falls by about 4 for each halving of t):", ""]
    chk.extra += table(["t (in)", "thin plate (in)", "ZANDOR (in)", "excess"],
                       [["%g" % t, "%.4f" % r, "%.4f" % w, "%.2e" % e] for t, r, w, e in trend])
    ratios = [trend[i][3] / trend[i + 1][3] for i in range(2)]
    chk.add("excess ratio 12 in / 6 in (t^2: 4)", 4.0, report.Value("%.2f" % ratios[0]), 0.1)
    chk.add("excess ratio 6 in / 3 in (t^2: 4)", 4.0, report.Value("%.2f" % ratios[1]), 0.1)
    return [chk]


def stiffness_in_soil(engine, folder):
    k, ei, ea, gj, length = 1.0, 29.0e6, 2.9e6, 22.4e6, 720.0
    perimeter, radius = math.pi * 12.0, 6.0
    ks, kt = 0.01 * perimeter, 0.01 * perimeter * radius
    beta = (k / (4 * ei)) ** 0.25
    lam, mu = math.sqrt(ks / ea), math.sqrt(kt / gj)
    matrix = report.foundation_matrix(
        report.run_engine(engine, folder + "/stiffness_pile_in_soil.in"), "STIFFNESS")
    lateral = Check("Foundation stiffness of a pile in linear soil", "stiffness_pile_in_soil.in",
                    "the lateral, rocking, coupling and axial terms of the 6 x 6 stiffness",
                    "Hetenyi (1946) for the lateral terms; the load-transfer equation "
                    "E A w'' = k_s w with a free tip for the axial term",
                    "printed precision plus 1 % for the springs lumped at nodes 14.4 in apart "
                    "(as for the Hetenyi pile; the axial term, with lambda L = 0.26, needs far less)")
    for i, name in ((0, "X"), (1, "Y")):
        lateral.add("K %s-%s" % (name, name), k / beta, matrix[i][i], 0.01)
    lateral.add("K RX-RX", k / (2 * beta**3), matrix[3][3], 0.01)
    lateral.add("K RY-RY", k / (2 * beta**3), matrix[4][4], 0.01)
    lateral.add("K X-RY", k / (2 * beta**2), matrix[0][4], 0.01)
    lateral.add("K Y-RX", -k / (2 * beta**2), matrix[1][3], 0.01)
    lateral.add("K Z-Z", ea * lam * math.tanh(lam * length), matrix[2][2], 0.001)
    torsion = Check("Foundation stiffness of a pile in linear soil: torsion",
                    "stiffness_pile_in_soil.in",
                    "the torsional term of the 6 x 6 stiffness",
                    "the load-transfer equation G J theta'' = k_t theta with the tip held: "
                    "K = G J mu coth(mu L), k_t = slope x perimeter x radius",
                    "printed precision plus 0.1 % (mu L = 0.23)")
    torsion.add("K RZ-RZ", gj * mu / math.tanh(mu * length), matrix[5][5], 0.001)
    return [lateral, torsion]


def two_span_beam(P, L, EI, kGA, n=24000):
    """A beam over two equal spans L on three rigid supports with P at each
    mid-span, by the force method: the middle reaction X is the redundant of
    the simply supported beam 2L long, found from the compatibility
    d10 + X d11 = 0 with the virtual-work integrals of M m / EI and
    V v / kGA (Timoshenko beam; kGA = infinity gives Bernoulli). Returns X
    and the mid-span deflection. The integrals are sums at the midpoints of
    n equal pieces (the moments are piecewise linear, so the sums converge
    as 1/n^2: 7 P L^3 / 768 EI and X = 22 P / 16 to eight digits)."""
    span = 2 * L

    def simple(x, a, F):  # moment and shear of F down at a, simply supported
        left = F * (span - a) / span
        return (left * x, left) if x < a else (left * x - F * (x - a), left - F)

    def loads(x):
        m1, v1 = simple(x, L / 2, P)
        m2, v2 = simple(x, 1.5 * L, P)
        return m1 + m2, v1 + v2

    def unit_middle(x):
        return simple(x, L, -1.0)

    h = span / n
    xs = [(i + 0.5) * h for i in range(n)]

    def work(f, g):
        return h * sum(f(x)[0] * g(x)[0] / EI + f(x)[1] * g(x)[1] / kGA for x in xs)

    X = -work(loads, unit_middle) / work(unit_middle, unit_middle)

    def real(x):
        m0, v0 = loads(x)
        m1, v1 = unit_middle(x)
        return m0 + X * m1, v0 + X * v1

    return X, work(real, lambda x: simple(x, L / 2, 1.0))


def cap_coarseness(engine, folder):
    """The cap's printed moments against statics. The bands record how far
    below the statics value the nine-node cell per pile cell prints today
    (the manual's CAP section quotes these figures); a change of the cap
    element that moves a value out of its band fails here, so the manual and
    the report's note are revised with it."""
    P, L, b, t, E, nu = 60.0, 120.0, 48.0, 24.0, 4000.0, 0.2
    chk = Check("Cap moments: coarse per-cell estimates", "cap_strip_two_span.in",
                "the cap moments the report prints over the middle pile of a two-span strip, at "
                "its free end and at mid-span, the value a 2 x 2 cap (`cap_square_central.in`) "
                "prints at its pile corners under a central load, and the strip's mid-span "
                "deflection; the engine is "
                "expected to understate them, and the check records by how much",
                "statics of the section cut at the middle pile line with the pile reactions the "
                "run prints (the mean moment across the width), 0 at a free edge; for the 2 x 2 "
                "cap P / 4 per unit width, the mean across the width on a centre line by "
                "symmetry (the single cell prints one value at all four corners, which stand on "
                "the piles, so the row compares that corner value with the centre-line mean); "
                "for the deflection the "
                "thin (Kirchhoff) plate on the six point supports, converged by "
                "`kirchhoff_plate.py` (conforming elements, so its deflection is approached from "
                "below; the engine's thick-plate cells, with transverse shear, should give more, "
                "not less)",
                "none: these rows do not agree and are not meant to. Each passes while the "
                "ratio ZANDOR / reference stays in the band stated, the coarseness of one shell "
                "cell per pile cell, or, at the free end where statics gives 0, while the value "
                "stays in the range stated (Mx is signed as printed: a hogging moment over a "
                "pile positive, the underside in tension negative)")
    path = folder + "/cap_strip_two_span.in"
    block = report.load_case_blocks(report.run_engine(engine, path))[1]
    tips = report.tip_spring_forces(block)
    end_reaction = float(tips[1][0]) + float(tips[4][0])  # the two piles at X = 0
    rows = report.cap_moment_rows(block)
    mx = {}
    for element, node, values in rows:
        mx.setdefault(node, values[0])
    support = (P * L / 2 - end_reaction * L) / b
    midspan = -end_reaction * (L / 2) / b
    chk.add_band("strip: Mx over the middle pile, mean across the width (kip-in/in)",
                 support, mx[2], 0.20, 0.35)
    # The free end's corner value is extrapolated from the cell's interior
    # points: statics gives 0 there, the cell prints a sagging value.
    chk.add_range("strip: Mx at the free end, X = 0, as printed (kip-in/in)", 0.0, mx[1], -22.0, -15.0)
    free_end = float(mx[1])
    str_midspan = (float(mx[1]) + float(mx[2])) / 2
    chk.add_band("strip: Mx at mid-span, X = 60, the .STR mid-side value (mean of the cell's two "
                 "corners) against the mean across the width (kip-in/in)",
                 midspan, str_midspan, 0.18, 0.30)
    text = open(path).read()
    soft = report.run_engine(engine, path, text.replace(" E=4000 U=0.2 T=24\n",
                                                        " E=40 U=0.2 T=24\n"))
    w = report.pile_displacements(report.load_case_blocks(soft)[1])[(0, 10)][2]
    D = 40.0 * t**3 / (12 * (1 - nu**2))
    _, bound = two_span_beam(P, L, D * b, 1.0e300)
    _, shear_bound = two_span_beam(P, L, D * b, 5.0 / 6.0 * 40.0 / (2 * (1 + nu)) * t * b)
    piles = [(x, y) for x in (0.0, L, 2 * L) for y in (0.0, b)]
    loads = [(L / 2, b / 2, P), (1.5 * L, b / 2, P)]
    plate = [kirchhoff_plate.solve(2 * L, b, nx, ny, D, nu, piles, loads)(L / 2, b / 2)
             for nx, ny in ((20, 4), (40, 8))]
    chk.add_band("strip, E = 40 ksi: mid-span deflection Z under the load (in)",
                 plate[1], w, 0.65, 0.80)
    square = report.load_case_blocks(report.run_engine(engine, folder + "/cap_square_central.in"))[1]
    centre = [values[0] for _, node, values in report.cap_moment_rows(square)]
    chk.add_band("2 x 2 cap: Mx printed at a pile corner (the one cell's single value) against "
                 "the mean across the width on a centre line (kip-in/in)",
                 -100.0 / 4, centre[0], 0.45, 0.55)
    chk.extra += ["Stations of the strip (Mx, kip-in/in). The report prints the cell corners "
                  "only; the .STR file gives a mid-side position the mean of its two corners, "
                  "which is what the contours show at mid-span:", ""]
    chk.extra += table(
        ["station", "statics", "ZANDOR", "ZANDOR / statics"],
        [["free end, X = 0 (report)", "0", "%.2f" % free_end, "-"],
         ["mid-span, X = 60 (.STR mid-side)", "%.2f" % midspan, "%.2f" % str_midspan,
          "%.2f" % (str_midspan / midspan)],
         ["middle pile, X = 120 (report)", "%.2f" % support, "%.2f" % float(mx[2]),
          "%.2f" % (float(mx[2]) / support)]])
    chk.extra += ["With rigid supports a Bernoulli beam gives 28.13 over the middle pile "
                  "(3 P L / 16 b) and 23.44 at mid-span; the reactions the run prints (%.3f kips "
                  "at each end pile) move the statics values to those above. The strip's "
                  "mid-span deflection with E = 40 ksi is %s in, against %.4f in for the "
                  "converged thin plate (%.4f in on a mesh of half the density) and, for "
                  "comparison, %.4f in for a wide beam of stiffness D b on rigid supports "
                  "(7 P L^3 / 768 D b) and %.4f in with the beam's transverse shear "
                  "(k = 5/6): the cell is stiffer than all of them. Under a point load the "
                  "moments of a plate peak far above the mean across the width, so the "
                  "understatement at the load and over the pile itself is larger still."
                  % (float(tips[1][0]), w.token, plate[1], plate[0], bound, shear_bound), ""]
    return [chk]
