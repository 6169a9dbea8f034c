"""A thin (Kirchhoff) plate on point supports under point loads, by the
conforming rectangular element of Bogner, Fox and Schmit (1965): per node
w, dw/dx, dw/dy and d2w/dxdy, shape functions the products of cubic Hermite
polynomials in x and y (Zienkiewicz and Taylor, The Finite Element Method,
vol. 2, the conforming rectangle). The element is conforming, so the
deflection converges from below as the mesh is refined.

Bending energy (1/2) k^T Dm k with the curvatures k = (w_xx, w_yy, 2 w_xy)
and Dm = D [[1, nu, 0], [nu, 1, 0], [0, 0, (1 - nu)/2]], D = E t^3 /
12 (1 - nu^2); integrated by 4 x 4 Gauss points, exact for these
polynomials. The plate lies on [0, lx] x [0, ly]; z (and w) point down, as
the engine's Z. Python standard library only; no engine run."""

GAUSS4 = [(-0.8611363115940526, 0.3478548451374538), (-0.3399810435848563, 0.6521451548625461),
          (0.3399810435848563, 0.6521451548625461), (0.8611363115940526, 0.3478548451374538)]


def hermite(s, h):
    """The four cubic Hermite functions on a piece of length h at s in
    [0, 1] (value at 0, slope at 0, value at 1, slope at 1), with their
    first and second derivatives per unit length."""
    v = [1 - 3 * s * s + 2 * s**3, h * (s - 2 * s * s + s**3), 3 * s * s - 2 * s**3,
         h * (-s * s + s**3)]
    d1 = [(-6 * s + 6 * s * s) / h, 1 - 4 * s + 3 * s * s, (6 * s - 6 * s * s) / h,
          -2 * s + 3 * s * s]
    d2 = [(-6 + 12 * s) / h**2, (-4 + 6 * s) / h, (6 - 12 * s) / h**2, (-2 + 6 * s) / h]
    return v, d1, d2


def element_stiffness(hx, hy, D, nu):
    """16 x 16 stiffness; nodes (0,0), (1,0), (0,1), (1,1) in that order,
    each with w, w_x, w_y, w_xy."""
    pairs = []
    for j in (0, 1):
        for i in (0, 1):
            pairs += [(2 * i, 2 * j), (2 * i + 1, 2 * j), (2 * i, 2 * j + 1),
                      (2 * i + 1, 2 * j + 1)]
    K = [[0.0] * 16 for _ in range(16)]
    for gx, wx in GAUSS4:
        for gy, wy in GAUSS4:
            vx, dx, ddx = hermite((gx + 1) / 2, hx)
            vy, dy, ddy = hermite((gy + 1) / 2, hy)
            B = [(ddx[a] * vy[b], vx[a] * ddy[b], 2 * dx[a] * dy[b]) for a, b in pairs]
            weight = wx * wy * hx * hy / 4
            for p in range(16):
                bp = B[p]
                m = (D * (bp[0] + nu * bp[1]), D * (nu * bp[0] + bp[1]), D * (1 - nu) / 2 * bp[2])
                for q in range(p, 16):
                    bq = B[q]
                    K[p][q] += weight * (m[0] * bq[0] + m[1] * bq[1] + m[2] * bq[2])
    for p in range(16):
        for q in range(p):
            K[p][q] = K[q][p]
    return K


def solve(lx, ly, nx, ny, D, nu, supports, loads, held=()):
    """Deflections of the plate meshed nx x ny. `supports`: grid points
    (x, y) held in w; `loads`: grid points (x, y, P) with P down; `held`:
    further (x, y, k) with k the held component (1 w_x, 2 w_y). Returns
    w(x, y) at grid points. The equations are numbered across y first, so
    the band is 4 (ny + 2) wide; solved by a banded LDL^T."""
    hx, hy = lx / nx, ly / ny
    per_column = ny + 1
    n = 4 * (nx + 1) * per_column
    band = 4 * (per_column + 2)

    def dof(x, y, k=0):
        return 4 * (round(x / hx) * per_column + round(y / hy)) + k

    A = [[0.0] * band for _ in range(n)]  # A[r][k] = K[r][r + k]
    Ke = element_stiffness(hx, hy, D, nu)
    for i in range(nx):
        for j in range(ny):
            dofs = []
            for jj in (0, 1):
                for ii in (0, 1):
                    first = 4 * ((i + ii) * per_column + j + jj)
                    dofs += [first, first + 1, first + 2, first + 3]
            for p in range(16):
                for q in range(16):
                    if dofs[q] >= dofs[p]:
                        A[dofs[p]][dofs[q] - dofs[p]] += Ke[p][q]
    f = [0.0] * n
    for x, y, P in loads:
        f[dof(x, y)] += P
    fixed = {dof(x, y) for x, y in supports} | {dof(x, y, k) for x, y, k in held}
    for d in fixed:
        for k in range(1, band):
            A[d][k] = 0.0
            if d - k >= 0:
                A[d - k][k] = 0.0
        A[d][0], f[d] = 1.0, 0.0
    for r in range(n):
        row, pivot = A[r], A[r][0]
        if pivot <= 0.0:
            raise ValueError("plate matrix not positive definite at equation %d" % r)
        reach = min(band, n - r)
        for k in range(1, reach):
            if row[k] != 0.0:
                factor, target = row[k] / pivot, A[r + k]
                for m in range(k, reach):
                    target[m - k] -= factor * row[m]
    y = f[:]
    for r in range(n):
        row, scaled = A[r], y[r] / A[r][0]
        for k in range(1, min(band, n - r)):
            y[r + k] -= row[k] * scaled
    w = [0.0] * n
    for r in range(n - 1, -1, -1):
        row, s = A[r], y[r]
        for k in range(1, min(band, n - r)):
            s -= row[k] * w[r + k]
        w[r] = s / row[0]
    return lambda x, y: w[dof(x, y)]


def simply_supported_square(n, D, nu, P, a=1.0):
    """Centre deflection of a simply supported square plate under a central
    load: w = 0 on the edges and the slope along each edge held."""
    h = a / n
    edge = [(i * h, y) for i in range(n + 1) for y in (0.0, a)]
    side = [(x, j * h) for j in range(n + 1) for x in (0.0, a)]
    held = [(x, y, 1) for x, y in edge] + [(x, y, 2) for x, y in side]
    w = solve(a, a, n, n, D, nu, edge + side, [(a / 2, a / 2, P)], held)
    return w(a / 2, a / 2)
