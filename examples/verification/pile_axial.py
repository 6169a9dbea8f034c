"""Axial load-settlement of a single pile on nonlinear shaft (t-z) and tip
(q-z) springs, solved independently of the engine.

Shaft, per unit area of the pile surface: the concentric-cylinder shear field
of Randolph and Wroth (1978), tau(r) = tau0 r0 / r, out to the influence
radius rm, in the hyperbolic soil of Kraft, Ray and Kagawa (1981), whose
tangent shear modulus is G (1 - tau / tau_f)^2. The shaft settlement is the
integral of tau / G_t from r0 to rm, taken here by Simpson's rule, and
inverted for tau0 through a table.

Tip: the rigid punch of Randolph and Wroth (1978), initial stiffness
k = 4 G r0 / (1 - nu), on the hyperbolic law w = Q / (k (1 - Q / Qf)^2),
inverted through a table.

The pile is a row of bar elements E A / h with the shaft springs at the
nodes (the tributary length h, half at the two ends) and the tip spring at the
last node; the nonlinear system is solved by Newton's method under load steps.
"""

import math


def shaft_settlement(tau0, g, tau_f, r0, rm, steps=200):
    """Settlement of the shaft wall for the wall shear tau0 (0 <= tau0 < tau_f):
    the integral of tau(r) / (G (1 - tau(r) / tau_f)^2) dr from r0 to rm with
    tau(r) = tau0 r0 / r. With X = tau0 r0 / tau_f the integrand is
    (tau0 r0 / G) r / (r - X)^2, steep at the wall as tau0 nears tau_f; over
    t = ln(r - X) it becomes (tau0 r0 / G) r / (r - X), smooth, and Simpson's
    rule resolves it."""
    if tau0 <= 0.0:
        return 0.0
    x = tau0 * r0 / tau_f
    a, b = math.log(r0 - x), math.log(rm - x)
    h = (b - a) / steps
    total = 0.0
    for i in range(steps + 1):
        d = math.exp(a + i * h)
        f = (d + x) / d
        w = 1 if i in (0, steps) else (4 if i % 2 else 2)
        total += w * f
    return tau0 * r0 / g * total * h / 3.0


class Curve:
    """A monotone force-displacement law tabulated on a grid of forces that
    crowds towards the limit (and, geometrically, towards 0, where the first
    regular interval would be too coarse for light loads), read backwards
    (displacement to force) by linear interpolation: 4000 points keep the
    error below 1e-6 of the force."""

    def __init__(self, settlement_of, limit, points=4000):
        self.f = [0.0] + [limit * 10.0 ** -e for e in range(12, 3, -1)]
        self.f += [limit * (1.0 - (1.0 - i / points) ** 3) for i in range(1, points)]
        self.f.sort()
        self.w = [settlement_of(f) for f in self.f]
        self.limit = limit

    def force(self, w):
        """Force and tangent at the settlement w >= 0."""
        ws, fs = self.w, self.f
        if w >= ws[-1]:
            return fs[-1], 0.0
        lo, hi = 0, len(ws) - 1
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if ws[mid] <= w:
                lo = mid
            else:
                hi = mid
        slope = (fs[hi] - fs[lo]) / (ws[hi] - ws[lo])
        return fs[lo] + slope * (w - ws[lo]), slope


def solve_axial(length, ea, diameter, elements, g, nu, tau_f, rm, tip, load,
                tol=1e-10, max_iter=200, steps=20):
    """`tip` = (G, nu, Qf) under the tip. Returns (head settlement, tip force)."""
    n = elements
    h = length / n
    r0 = diameter / 2.0
    perimeter = math.pi * diameter
    trib = [h if 0 < i < n else h / 2 for i in range(n + 1)]
    kb = ea / h
    shaft = Curve(lambda tau: shaft_settlement(tau, g, tau_f, r0, rm), tau_f)
    k_tip = 4.0 * tip[0] * r0 / (1.0 - tip[1])
    base = Curve(lambda q: q / (k_tip * (1.0 - q / tip[2]) ** 2), tip[2])

    def spring(i, wi):
        t, dt = shaft.force(abs(wi))
        f, df = t * perimeter * trib[i], dt * perimeter * trib[i]
        if i == n:
            q, dq = base.force(abs(wi))
            f, df = f + q, df + dq
        return math.copysign(f, wi), df

    # Newton's method under load steps: every curve rises and bends down,
    # so the iterates approach each step's solution from below.
    w = [0.0] * (n + 1)
    for step in range(1, steps + 1):
        p = load * step / steps
        for _ in range(max_iter):
            forces = [spring(i, w[i]) for i in range(n + 1)]
            res = [-f for f, _ in forces]
            res[0] += p
            for i in range(n):
                d = kb * (w[i + 1] - w[i])
                res[i] += d
                res[i + 1] -= d
            dw = _tridiagonal(kb, [max(df, 1e-12) for _, df in forces], res, n)
            w = [a + b for a, b in zip(w, dw)]
            if max(abs(x) for x in dw) <= tol * max(abs(x) for x in w):
                break
        else:
            raise RuntimeError("reference axial solution did not settle")
    return w[0], base.force(w[n])[0]


def _tridiagonal(kb, ks, rhs, n):
    """Solves the bar-on-springs system (Thomas algorithm)."""
    m = n + 1
    diag = [ks[i] + (kb if i > 0 else 0.0) + (kb if i < n else 0.0) for i in range(m)]
    off = [-kb] * (m - 1)
    rhs = list(rhs)
    for i in range(1, m):
        f = off[i - 1] / diag[i - 1]
        diag[i] -= f * off[i - 1]
        rhs[i] -= f * rhs[i - 1]
    x = [0.0] * m
    x[-1] = rhs[-1] / diag[-1]
    for i in range(m - 2, -1, -1):
        x[i] = (rhs[i] - off[i] * x[i + 1]) / diag[i]
    return x
