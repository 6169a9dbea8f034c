"""Lateral p-y curves written from their published papers, for the
independent beam-on-nonlinear-springs solutions of the verification manual.

Every function returns the soil resistance p (force per unit length of pile)
for a lateral displacement y >= 0 at depth z >= 0 below the ground, with pile
width b; unit weights are effective (the caller takes off the water). Static
loading only. Any consistent units.
"""

import math


def _interp(r, xs, ys):
    """Linear interpolation in a design chart read as points, held flat
    beyond its ends."""
    if r <= xs[0]:
        return ys[0]
    for i in range(1, len(xs)):
        if r <= xs[i]:
            return ys[i - 1] + (r - xs[i - 1]) * (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1])
    return ys[-1]


def sand_oneill(phi_deg, k, gamma, z, b, y):
    """Sand after O'Neill and Murchison (1983), as given in O'Neill and Reese,
    Drilled Shafts (FHWA-IF-99-025, 1999):
    p = A pu tanh(k z y / (A pu)), A = 3 - 0.8 z/b >= 0.9 (static), pu the
    smaller of the wedge gamma z [b (Kp - Ka) + z Kp tan(phi) tan(beta)] and
    the flow gamma b z [Kp^3 + 2 K0 Kp^2 tan(phi) + tan(phi) - Ka], with
    Ka, Kp the Rankine coefficients, K0 = 1 - sin(phi), beta = 45 + phi/2."""
    phi = math.radians(phi_deg)
    s = math.sin(phi)
    ka, k0 = (1 - s) / (1 + s), 1 - s
    kp = 1 / ka
    beta = math.pi / 4 + phi / 2
    wedge = gamma * z * (b * (kp - ka) + z * kp * math.tan(phi) * math.tan(beta))
    flow = gamma * b * z * (kp**3 + 2 * k0 * kp**2 * math.tan(phi) + math.tan(phi) - ka)
    pu = min(wedge, flow)
    if pu <= 0.0:
        return 0.0
    a = max(3.0 - 0.8 * z / b, 0.9)
    return a * pu * math.tanh(k * z * y / (a * pu))


# Reese, Cox and Koop (1974), figures of the empirical factors A and B
# (static), read as points of z/b.
SAND_R = [0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6]
SAND_A = [2.83, 2.48, 2.11, 1.76, 1.48, 1.23, 1.06, 0.90, 0.88, 0.88]
SAND_B = [2.14, 1.83, 1.54, 1.27, 1.05, 0.86, 0.71, 0.53, 0.50, 0.50]


def sand_reese(phi_deg, k, gamma, z, b, y):
    """Sand after Reese, Cox and Koop (1974), OTC 2080: the wedge and flow
    resistances with alpha = phi/2, beta = 45 + phi/2, K0 = 0.4,
    Ka = tan^2(45 - phi/2); pu = A ps at yu = 3b/80, pm = B ps at ym = b/60,
    a parabola p = C y^(1/n) between the initial line k z y and ym, a
    straight line from ym to yu, pu beyond."""
    if z <= 0.0:
        return 0.0
    phi = math.radians(phi_deg)
    alpha, beta, k0 = phi / 2, math.pi / 4 + phi / 2, 0.4
    ka = math.tan(math.pi / 4 - phi / 2) ** 2
    tb, tp, ta = math.tan(beta), math.tan(phi), math.tan(alpha)
    tbp = math.tan(beta - phi)
    wedge = gamma * z * (k0 * z * tp * math.sin(beta) / (tbp * math.cos(alpha))
                         + tb / tbp * (b + z * tb * ta)
                         + k0 * z * tb * (tp * math.sin(beta) - ta) - ka * b)
    flow = ka * b * gamma * z * (tb**8 - 1) + k0 * b * gamma * z * tp * tb**4
    ps = min(wedge, flow)
    r = z / b
    pu = _interp(r, SAND_R, SAND_A) * ps
    pm = _interp(r, SAND_R, SAND_B) * ps
    yu, ym = 3 * b / 80, b / 60
    m = (pu - pm) / (yu - ym)
    n = pm / (m * ym)
    c = pm / ym ** (1 / n)
    yk = (c / (k * z)) ** (n / (n - 1))
    if y <= yk:
        p = k * z * y
    elif y <= ym:
        p = c * y ** (1 / n)
    elif y <= yu:
        p = pm + m * (y - ym)
    else:
        p = pu
    return min(p, k * z * y)


def soft_clay(gamma, c, e50, z, b, y):
    """Soft clay below water after Matlock (1970), OTC 1204, static:
    pu = (3 + gamma' z / c + J z / b) c b <= 9 c b with J = 0.5,
    y50 = 2.5 e50 b, p = 0.5 pu (y / y50)^(1/3), p = pu beyond 8 y50."""
    pu = min(3.0 + gamma * z / c + 0.5 * z / b, 9.0) * c * b
    y50 = 2.5 * e50 * b
    if y > 8 * y50:
        return pu
    return 0.5 * pu * (y / y50) ** (1.0 / 3.0)


# Reese, Cox and Koop (1975), OTC 2312: the factor As (static) read from
# its figure as points of z/b.
CLAY_R = [0, 1, 2, 3, 4, 5]
CLAY_AS = [0.223, 0.46, 0.55, 0.59, 0.60, 0.60]


def stiff_clay_below_water(k, gamma, c, ca, e50, z, b, y):
    """Stiff clay below water after Reese, Cox and Koop (1975), static:
    pc the smaller of 2 ca b + gamma' b z + 2.83 ca z and 11 c b,
    y50 = e50 b; p = 0.5 pc (y/y50)^0.5 to As y50, less the offset
    0.055 pc ((y - As y50)/(As y50))^1.25 to 6 As y50, a straight line of
    slope -0.0625 pc / y50 to 18 As y50, then constant; never above the
    initial line k z y."""
    pc = min(2 * ca * b + gamma * b * z + 2.83 * ca * z, 11 * c * b)
    a_s = _interp(z / b, CLAY_R, CLAY_AS)
    y50 = e50 * b
    if y <= a_s * y50:
        p = 0.5 * pc * (y / y50) ** 0.5
    elif y <= 6 * a_s * y50:
        p = 0.5 * pc * (y / y50) ** 0.5 - 0.055 * pc * ((y - a_s * y50) / (a_s * y50)) ** 1.25
    elif y <= 18 * a_s * y50:
        p = 0.5 * pc * (6 * a_s) ** 0.5 - 0.411 * pc - 0.0625 / y50 * pc * (y - 6 * a_s * y50)
    else:
        p = 0.5 * pc * (6 * a_s) ** 0.5 - 0.411 * pc - 0.75 * a_s * pc
    return min(p, k * z * y)


def stiff_clay_above_water(gamma, c, ca, e50, z, b, y):
    """Stiff clay above water after Welch and Reese (1972), static:
    pu the smaller of 3 ca b + gamma b z + 0.5 ca z and 9 c b,
    y50 = 2.5 e50 b, p = 0.5 pu (y / y50)^0.25, p = pu beyond 16 y50."""
    pu = min(3 * ca * b + gamma * b * z + 0.5 * ca * z, 9 * c * b)
    y50 = 2.5 * e50 * b
    if y > 16 * y50:
        return pu
    return 0.5 * pu * (y / y50) ** 0.25
