"""Independent least-squares fit of a variogram model to lag-class points (scipy).

Reads from stdin: a first line "type aniso activeLag", then one point per line
"h gamma angle". Fits nugget >= 0, partial sill >= 0 and the range(s) within
[hmin / 50, 10 max(activeLag, hmax)] from many starting points with
scipy.optimize.least_squares and prints the least residual sum of squares found.
"""
import sys

import numpy as np
from scipy.optimize import least_squares


def structure(t, h, a):
    r = h / a
    if t == 3:
        return np.where(r < 1, 1.5 * r - 0.5 * r ** 3, 1.0)
    if t == 4:
        return 1 - np.exp(-r)
    if t == 5:
        return 1 - np.exp(-r * r)
    raise ValueError(t)


def main():
    head = sys.stdin.readline().split()
    t, aniso, active = int(head[0]), int(head[1]), float(head[2])
    pts = np.array([[float(v) for v in line.split()] for line in sys.stdin if line.strip()])
    h, g, ang = pts[:, 0], pts[:, 1], np.radians(pts[:, 2])
    lo, hi = h[h > 0].min() / 50, 10 * max(active, h.max())

    def resid(p):
        c0, c = p[0], p[1]
        if aniso:
            a = 1 / np.sqrt((np.cos(ang) / p[2]) ** 2 + (np.sin(ang) / p[3]) ** 2)
        else:
            a = p[2]
        return g - (c0 + c * structure(t, h, a))

    best = np.inf
    ranges = np.geomspace(lo * 2, hi / 2, 4 if aniso else 10)
    for a0 in ranges:
        for b0 in (ranges if aniso else [None]):
            x0 = [max(g.min(), 0) * 0.5, max(g.max(), 1e-9), a0] + ([b0] if aniso else [])
            lb = [0, 0, lo] + ([lo] if aniso else [])
            ub = [np.inf, np.inf, hi] + ([hi] if aniso else [])
            try:
                r = least_squares(resid, x0, bounds=(lb, ub), xtol=1e-15, ftol=1e-15, gtol=1e-15,
                                  max_nfev=4000)
            except ValueError:
                continue
            best = min(best, float(np.sum(r.fun ** 2)))
    print(repr(best))


main()
