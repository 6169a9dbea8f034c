"""A plane frame by the direct stiffness method, independent of the engine:
Bernoulli beam-column elements (axial E A / L, bending with the 4, 2, 6 and
12 E I terms; Przemieniecki, Theory of Matrix Structural Analysis, 1968),
rotated into global axes, assembled, and solved densely by Gaussian
elimination with partial pivoting.

Coordinates and degrees of freedom follow the engine's plane X-Z with Z
pointing down: each node has (ux, uz, ry), ry the rotation about Y, which
turns Z towards X (for a member along Z, ry = dux/dz).
"""

import math


def solve(nodes, members, fixed, loads):
    """nodes: {name: (x, z)}; members: [(i, j, E, A, I)]; fixed: {name: (fx, fz, fr)}
    booleans; loads: {name: (Fx, Fz, My)}. Returns ({name: (ux, uz, ry)},
    [member end forces in local axes (N_i, V_i, M_i, N_j, V_j, M_j)])."""
    names = list(nodes)
    index = {n: k for k, n in enumerate(names)}
    size = 3 * len(names)
    K = [[0.0] * size for _ in range(size)]
    F = [0.0] * size
    mats = []
    for i, j, e, a, inertia in members:
        k_global, t, k_local = _element(nodes[i], nodes[j], e, a, inertia)
        dofs = [3 * index[i] + d for d in range(3)] + [3 * index[j] + d for d in range(3)]
        for r in range(6):
            for c in range(6):
                K[dofs[r]][dofs[c]] += k_global[r][c]
        mats.append((dofs, t, k_local))
    for n, f in loads.items():
        for d in range(3):
            F[3 * index[n] + d] += f[d]
    free = [k for k in range(size)
            if not fixed.get(names[k // 3], (False, False, False))[k % 3]]
    A = [[K[r][c] for c in free] for r in free]
    b = [F[r] for r in free]
    x = _gauss(A, b)
    u = [0.0] * size
    for k, v in zip(free, x):
        u[k] = v
    disp = {n: tuple(u[3 * index[n] + d] for d in range(3)) for n in names}
    forces = []
    for dofs, t, k_local in mats:
        ue = [u[d] for d in dofs]
        ul = [sum(t[r][c] * ue[c] for c in range(6)) for r in range(6)]
        forces.append([sum(k_local[r][c] * ul[c] for c in range(6)) for r in range(6)])
    return disp, forces


def _element(pi, pj, e, a, inertia):
    # Local axis x' from i to j; local y' is x' turned by +90 degrees in the
    # (Z, X) plane, so that the local rotation matches ry (which turns Z
    # towards X): work in coordinates (p, q) = (Z, X).
    dp, dq = pj[1] - pi[1], pj[0] - pi[0]
    length = math.hypot(dp, dq)
    c, s = dp / length, dq / length
    ea, ei = e * a / length, e * inertia
    k1, k2, k3, k4 = 12 * ei / length**3, 6 * ei / length**2, 4 * ei / length, 2 * ei / length
    kl = [[ea, 0, 0, -ea, 0, 0],
          [0, k1, k2, 0, -k1, k2],
          [0, k2, k3, 0, -k2, k4],
          [-ea, 0, 0, ea, 0, 0],
          [0, -k1, -k2, 0, k1, -k2],
          [0, k2, k4, 0, -k2, k3]]
    # Global dofs per node are (ux, uz, ry) = (uq, up, r); the local axial
    # axis is (c, s) in (p, q) and the transverse one (-s, c), so
    # u_axial = s ux + c uz and u_transverse = c ux - s uz.
    r = [[s, c, 0], [c, -s, 0], [0, 0, 1]]
    t = [[0.0] * 6 for _ in range(6)]
    for blk in (0, 3):
        for a_ in range(3):
            for b_ in range(3):
                t[blk + a_][blk + b_] = r[a_][b_]
    kg = [[sum(t[m][rr] * sum(kl[m][n] * t[n][cc] for n in range(6)) for m in range(6))
           for cc in range(6)] for rr in range(6)]
    return kg, t, kl


def _gauss(A, b):
    n = len(b)
    A = [row[:] + [b[i]] for i, row in enumerate(A)]
    for k in range(n):
        p = max(range(k, n), key=lambda r: abs(A[r][k]))
        A[k], A[p] = A[p], A[k]
        for r in range(k + 1, n):
            f = A[r][k] / A[k][k]
            if f:
                for c in range(k, n + 1):
                    A[r][c] -= f * A[k][c]
    x = [0.0] * n
    for k in range(n - 1, -1, -1):
        x[k] = (A[k][n] - sum(A[k][c] * x[c] for c in range(k + 1, n))) / A[k][k]
    return x
