"""A vertical elastic pile on nonlinear lateral springs, solved independently
of the engine: cubic Bernoulli beam elements (exact for a prismatic beam
between nodes), the soil resistance p(y, z) of each node times its tributary
length as a nodal spring, and Newton iteration under load steps until the
displacements settle. The banded symmetric system is solved by Gaussian
elimination without pivoting (the matrix is positive definite).

Axes as in the engine: z down from the head, u the lateral displacement, the
rotation du/dz.
"""


def solve_pile(length, ei, elements, p_of, head_shear, head_moment=0.0,
               tol=1e-10, max_iter=500, steps=10):
    """`p_of(y, z)` gives the resistance per unit length for y >= 0.
    Returns (head deflection, head rotation, largest |moment| at a node,
    node depths, deflections)."""
    n = elements
    h = length / n
    z = [i * h for i in range(n + 1)]
    trib = [h if 0 < i < n else h / 2 for i in range(n + 1)]
    ndof = 2 * (n + 1)
    ke = _beam(ei, h)
    u = [0.0] * ndof
    # The load goes on in steps, each solved by Newton's method from the
    # last state, so that curves which soften past a peak are followed
    # rather than jumped over. The iteration matrix takes each spring's
    # secant, never below 0 and never below its tangent: it is positive
    # definite, and it does not overshoot on curves that are steep near 0
    # (a cube root defeats Newton's tangents); the residual uses the true
    # curve, so the fixed point is the solution.
    for step in range(1, steps + 1):
        load = [0.0] * ndof
        load[0] = head_shear * step / steps
        load[1] = head_moment * step / steps
        for it in range(max_iter):
            ks, rhs = [0.0] * (n + 1), list(load)
            for i in range(n + 1):
                y = u[2 * i]
                a = abs(y)
                d = max(1e-7, 1e-4 * a)
                p = p_of(a, z[i]) if a > 0.0 else 0.0
                slope = (p_of(a + d, z[i]) - p_of(max(a - d, 0.0), z[i])) / (a + d - max(a - d, 0.0))
                secant = p / a if a > 1e-9 else slope
                ks[i] = max(slope, secant, 0.0) * trib[i]
                rhs[2 * i] -= (p if y >= 0.0 else -p) * trib[i]
            for e in range(n):
                d4 = u[2 * e:2 * e + 4]
                for r in range(4):
                    rhs[2 * e + r] -= sum(ke[r][c] * d4[c] for c in range(4))
            du = _solve(ke, ks, rhs, n)
            u = [x + dx for x, dx in zip(u, du)]
            # Nodes deep down, where the displacement changes sign, may
            # wander by less than 1e-7 in; that floor is far below any
            # printed digit.
            if max(abs(x) for x in du) <= tol * max(abs(x) for x in u) + 1e-7:
                break
        else:
            raise RuntimeError("reference beam solution did not settle")
    moments = []
    for e in range(n):
        d = u[2 * e:2 * e + 4]
        f = [sum(ke[r][c] * d[c] for c in range(4)) for r in range(4)]
        moments += [abs(f[1]), abs(f[3])]
    return u[0], u[1], max(moments), z, u[0::2]


def _beam(ei, h):
    a, b, c, d = 12 * ei / h**3, 6 * ei / h**2, 4 * ei / h, 2 * ei / h
    return [[a, b, -a, b], [b, c, -b, d], [-a, -b, a, -b], [b, d, -b, c]]


def _solve(ke, ks, rhs, n):
    """Assembles the banded matrix (half bandwidth 3) and solves it."""
    ndof = 2 * (n + 1)
    bw = 4
    band = [[0.0] * bw for _ in range(ndof)]  # band[i][j]: entry (i, i + j)

    def add(i, j, v):
        if j >= i:
            band[i][j - i] += v

    for e in range(n):
        dofs = [2 * e, 2 * e + 1, 2 * e + 2, 2 * e + 3]
        for r in range(4):
            for c in range(4):
                add(dofs[r], dofs[c], ke[r][c])
    for i in range(n + 1):
        band[2 * i][0] += ks[i]
    x = list(rhs)
    for k in range(ndof):
        piv = band[k][0]
        for j in range(1, bw):
            i = k + j
            if i >= ndof:
                break
            f = band[k][j] / piv
            if f == 0.0:
                continue
            for m in range(j, bw):
                if k + m < ndof:
                    band[i][m - j] -= f * band[k][m]
            x[i] -= f * x[k]
    for k in range(ndof - 1, -1, -1):
        s = x[k]
        for j in range(1, bw):
            if k + j < ndof:
                s -= band[k][j] * x[k + j]
        x[k] = s / band[k][0]
    return x
