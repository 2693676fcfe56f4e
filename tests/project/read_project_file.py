#!/usr/bin/python3
"""An independent reader of the project (.par) file of the current layout.

It walks the file by the published layout of the format (encodings, record runs and the field
lists of every section), not by the program's own code, and checks what it reads against the
sample data the project was built from: the Walker Lake samples with V as Z and U as the
covariate Z2. It fails (exit status 1, with the field where it went wrong) when a field is out
of place, of the wrong kind or holds a value the samples contradict, and when the file does not
end exactly after its last field.

    read_project_file.py PROJECT.par SAMPLES.txt            read and check
    read_project_file.py --swaps PROJECT.par SAMPLES.txt    also: every file made by swapping
                                                            two fields must be refused

Only the standard library and numpy are used.
"""

import math
import struct
import sys

import numpy as np

MISSING = -999.0


class Refused(Exception):
    pass


def need(cond, what):
    if not cond:
        raise Refused(what)


# Record layouts as runs of fixed bytes ("n") and record texts ("T").
T = "T"
GRAPH_DETAILS = [2, 4, T, 28, T, T, 4, T, 4, T, T, 4, T, 4, T, T, 4, T, 148, T, T, 4, T, 4, T, 4, T, 4,
                 T, 4, T, 14, 48, T, T, T, 4, T, 4, T, 4, T, 4, T, 4, T, 14, 48, T, T, T, 4, T, 4, T, 4,
                 T, 4, T, 4, T, 14, 48, T, T, 2, 48, T]
CHART_STYLE = [2, 14, 26, 14, 10, 106, 40]
POSTING_LEVELS = [88] + [T] * 10 + [2]
IDW_SETTINGS = [2, 36]
CONTOUR_DETAILS = [2, 26, 18, 436]
COKRIGING_SETTINGS = [38, 14, 18, 32]
FRACTAL_FIT = [46]


def runs_size(runs):
    return sum(r for r in runs if r != T), sum(1 for r in runs if r == T)


# The declared sizes of the record table: the runs must add up to them.
for name, runs, size, texts in [("GraphDetails", GRAPH_DETAILS, 498, 36), ("ChartStyle", CHART_STYLE, 212, 0),
                                ("PostingLevels", POSTING_LEVELS, 90, 10), ("IdwSettings", IDW_SETTINGS, 38, 0),
                                ("ContourDetails", CONTOUR_DETAILS, 482, 0),
                                ("CokrigingSettings", COKRIGING_SETTINGS, 102, 0), ("FractalFit", FRACTAL_FIT, 46, 0)]:
    assert runs_size(runs) == (size, texts), name


class Reader:
    def __init__(self, data):
        self.d = data
        self.p = 0
        self.fields = []  # (name, start, end) of every named field, in file order
        self.text_bytes = self.text_count = 0

    def take(self, n, what):
        need(n >= 0 and self.p + n <= len(self.d), "%s: the file ends early (at byte %d)" % (what, self.p))
        b = self.d[self.p:self.p + n]
        self.p += n
        return b

    def named(self, name, fn, *args):
        start = self.p
        v = fn(*args, what=name)
        self.fields.append((name, start, self.p))
        return v

    def i16(self, what):
        return struct.unpack("<h", self.take(2, what))[0]

    def flag(self, what):
        v = self.i16(what)
        need(v in (0, -1), "%s: a flag holds %d (only -1 and 0 are written)" % (what, v))
        return v == -1

    def long(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def int64(self, what):
        return struct.unpack("<q", self.take(8, what))[0]

    def int64s(self, n, what):
        need(n >= 0, "%s: count %d" % (what, n))
        return np.frombuffer(self.take(8 * n, what), dtype="<i8").astype(np.int64)

    def double(self, what):
        v = struct.unpack("<d", self.take(8, what))[0]
        need(math.isfinite(v), "%s: not a finite number" % what)
        return v

    def longs(self, n, what):
        need(n >= 0, "%s: count %d" % (what, n))
        return np.frombuffer(self.take(4 * n, what), dtype="<i4").astype(np.int64)

    def doubles(self, n, what):
        need(n >= 0, "%s: count %d" % (what, n))
        v = np.frombuffer(self.take(8 * n, what), dtype="<f8")
        need(bool(np.all(np.isfinite(v))), "%s: a value is not a finite number" % what)
        return v

    def counted(self, what):
        n = self.long(what)
        need(n >= 0, "%s: CountedString length %d" % (what, n))
        return self.take(n, what).decode("latin-1")

    def text(self, what):
        n = self.i16(what)
        need(n >= 0, "%s: RecordText length %d" % (what, n))
        self.text_bytes += 2 + n
        self.text_count += 1
        return self.take(n, what).decode("latin-1")

    def sized(self, what, fixed, texts):
        """Starts a record read member by member; the returned check compares its size on disk
        with the record table's fixed bytes and texts."""
        start, text_bytes, text_count = self.p, self.text_bytes, self.text_count

        def check():
            got = (self.p - start - (self.text_bytes - text_bytes), self.text_count - text_count)
            need(got == (fixed, texts), "%s: %d bytes and %d texts, the record has %d and %d" %
                 ((what,) + got + (fixed, texts)))
        return check

    def texts(self, n, what):
        return [self.text(what) for _ in range(n)]

    def record(self, runs, what):
        parts = []
        for r in runs:
            parts.append(self.text(what) if r == T else self.take(r, what))
        return parts

    def block(self, what):
        n = self.long(what)
        need(n >= 0, "%s: WorksheetBlock length %d" % (what, n))
        return self.take(n, what)


def le_i16(b, at):
    return struct.unpack_from("<h", b, at)[0]


def le_long(b, at):
    return struct.unpack_from("<i", b, at)[0]


def le_double(b, at):
    return struct.unpack_from("<d", b, at)[0]


def same_ids(texts, ids):
    """Sample IDs as the worksheet shows them: a numeric ID may carry the column's decimals."""
    def value(t):
        try:
            return float(t)
        except ValueError:
            return t
    return len(texts) == len(ids) and all(value(a) == value(b) for a, b in zip(texts, ids))


def printable(s):
    return all(32 <= ord(c) < 127 or ord(c) >= 160 or c in "\r\n\t" for c in s)


# --- records ---------------------------------------------------------------------------------

# Places in GRAPH_DETAILS: the font blocks (the text run of the font name, the run whose first
# four bytes are its size) of the graph title, footnote, legend and the titles and values of the
# X, Y and Z axes; the runs that begin with a font colour; the run that ends with the plot
# exterior, plot interior and legend interior colours.
GD_FONTS = [(5, 6), (10, 11), (15, 16), (20, 21), (28, 29), (35, 36), (43, 44), (50, 51), (58, 59)]
GD_FONT_COLOURS = [8, 13, 18, 23, 31, 38, 46, 53, 61]
GD_BACKGROUNDS = 3
assert len(GRAPH_DETAILS) == 68
assert all(GRAPH_DETAILS[n] == T and GRAPH_DETAILS[z] != T for n, z in GD_FONTS)
assert GRAPH_DETAILS[GD_BACKGROUNDS] == 28


def graph_details(r, what):
    parts = r.record(GRAPH_DETAILS, what)
    init = le_i16(parts[0], 0)
    need(init in (0, -1), "%s: initialised flag %d" % (what, init))
    for p, run in zip(parts, GRAPH_DETAILS):
        if run == T:
            need(printable(p), "%s: a text that is no text (%r)" % (what, p[:20]))
    if init:
        for name, size in GD_FONTS:
            need(parts[name] != "", "%s: a font without a name" % what)
            points = le_long(parts[size], 0)
            need(1 <= points <= 200, "%s: font size %d" % (what, points))
        colours = [le_long(parts[c], 0) for c in GD_FONT_COLOURS]
        colours += [le_long(parts[GD_BACKGROUNDS], 16 + 4 * k) for k in range(3)]
        for c in colours:
            need(0 <= c <= 0xFFFFFF, "%s: colour %d" % (what, c))
    return init


def chart_style(r, what):
    b = r.record(CHART_STYLE, what)
    init = le_i16(b[0], 0)
    need(init in (0, -1), "%s: initialised flag %d" % (what, init))
    return init


def posting_levels(r, what):
    parts = r.record(POSTING_LEVELS, what)
    b = parts[0]
    breaks, levels = le_long(b, 0), le_long(b, 4)
    need(0 <= levels <= 10, "%s: %d levels" % (what, levels))
    need(le_i16(parts[-1], 0) in (0, -1), "%s: initialised flag" % what)
    return levels


def contour_details(r, what):
    parts = r.record(CONTOUR_DETAILS, what)
    init = le_i16(parts[0], 0)
    need(init in (0, -1), "%s: initialised flag %d" % (what, init))
    projection = le_long(parts[1], 0)
    if init:
        need(projection in (1, 2, 3), "%s: projection %d" % (what, projection))
        need(le_double(parts[1], 4) > 0, "%s: height/width proportion" % what)
    return init


def idw_settings(r, what):
    parts = r.record(IDW_SETTINGS, what)
    need(le_i16(parts[0], 0) in (0, -1), "%s: inverse flag" % what)


def cokriging_settings(r, what):
    parts = r.record(COKRIGING_SETTINGS, what)
    b = parts[0]
    point, dx, dy, zm, z2m, xm = (le_long(b, 4 * k) for k in range(6))
    need(point in (0, 1), "%s: point or block %d" % (what, point))
    need(1 <= dx <= 20 and 1 <= dy <= 20, "%s: discretisation %d x %d" % (what, dx, dy))
    need(zm in (0, 1) and z2m in (0, 1) and xm in (0, 1), "%s: model choices" % what)


def simulation_settings(r, what):
    done = r.sized(what, 90, 3)
    out = {}
    out["output"] = r.long(what)
    out["zModel"] = r.long(what)
    out["nSims"] = r.long(what)
    r.flag(what + ".differentSeed")
    out["krigingType"] = r.long(what)
    r.flag(what + ".multigrid")
    r.long(what)
    r.double(what)
    r.double(what)
    slots = []
    for k in range(3):
        defined = r.flag("%s.slot%d.defined" % (what, k + 1))
        r.text(what)
        r.longs(3, what)
        slots.append(defined)
    r.double(what)
    done()
    out["slots"] = slots  # locally varying means, drift for simulation, co-located covariate
    return out


def interpolation_settings(r, what):
    """InterpolationSettings member by member (96 members, 1240 bytes and 19 texts)."""
    done = r.sized(what, 1240, 19)
    s = {}
    s["pointKriging"] = r.long(what)
    s["discretizationX"] = r.long(what)
    s["discretizationY"] = r.long(what)
    s["pointsFile"] = r.text(what)
    s["outputFormat"] = r.long(what)
    s["errorAsSD"] = r.flag(what + ".errorAsSD")
    s["boundZ"] = r.flag(what + ".boundZ")
    s["setTitle"] = r.text(what)
    s["xInterval"], s["yInterval"], s["blockSizeX"], s["blockSizeY"] = (r.double(what) for _ in range(4))
    s["maxNeighbors"] = r.long(what)
    s["searchRadius"] = r.double(what)
    s["usePolygon"] = r.flag(what + ".usePolygon")
    s["anisotropicModel"] = r.long(what)
    s["twoD"] = r.flag(what + ".twoD")
    for k in ("requestedXMin", "requestedXMax", "requestedYMin", "requestedYMax", "zEstMin", "zEstMax",
              "errorEstMin", "errorEstMax"):
        s[k] = r.double(what)
    for k in ("xName", "yName", "zName", "errorName"):
        s[k] = r.text(what)
    for k in ("gridXMin", "gridXMax", "gridYMin", "gridYMax"):
        s[k] = r.double(what)
    s["xTitle"], s["yTitle"] = r.text(what), r.text(what)
    for k in ("zEstimateMin", "zEstimateMax", "errorMin", "errorMax"):
        s[k] = r.double(what)
    s["zTitle"], s["errorTitle"] = r.text(what), r.text(what)
    for k in ("zBandMin", "zBandMax", "zEstimateMean", "zEstimateSD", "validN", "missingN", "fileValidN"):
        s[k] = r.double(what)
    s["nx"], s["ny"] = r.long(what), r.long(what)
    s["missingValue"] = r.double(what)
    s["formats"] = [r.text(what) for _ in range(4)]
    s["indicatorKriging"] = r.flag(what + ".indicatorKriging")
    s["cutoffCount"] = r.long(what)
    s["cutoffs"] = r.doubles(99, what)
    s["krigingType"] = r.long(what)
    s["runMode"] = r.long(what)
    s["useOctants"] = r.flag(what + ".useOctants")
    s["octantMax"] = r.long(what)
    s["searchShape"] = r.long(what)
    s["searchWidth"], s["searchLength"], s["searchAngle"] = (r.double(what) for _ in range(3))
    s["minNeighbors"] = r.long(what)
    s["driftTerms"] = r.longs(9, what)
    s["polynomialTrend"] = r.flag(what + ".polynomialTrend")
    s["driftDefined"] = r.flag(what + ".driftDefined")
    r.text(what)
    r.longs(3, what)
    s["nsMeansDefined"] = r.flag(what + ".nsMeansDefined")
    r.text(what)
    r.longs(3, what)
    r.flag(what + ".estimateTrend")
    r.text(what)
    r.longs(3, what)
    s["jackknifeDefined"] = r.flag(what + ".jackknifeDefined")
    r.text(what)
    r.longs(4, what)
    r.flag(what + ".relativeVariogram")
    s["validationType"] = r.long(what)
    s["regularGrid"] = r.flag(what + ".regularGrid")
    s["gridPointsDefined"] = r.flag(what + ".gridPointsDefined")
    r.text(what)
    r.longs(2, what)
    s["skMean"] = r.double(what)
    done()
    need(s["outputFormat"] in (1, 2, 3, 5), "%s: output format %d" % (what, s["outputFormat"]))
    need(s["krigingType"] in (0, 1, 2, 3), "%s: kriging type %d" % (what, s["krigingType"]))
    need(s["runMode"] in (0, 1, 2, 3), "%s: run mode %d" % (what, s["runMode"]))
    need(s["validationType"] in (1, 2), "%s: validation type %d" % (what, s["validationType"]))
    need(s["anisotropicModel"] in (0, 1), "%s: model choice %d" % (what, s["anisotropicModel"]))
    need(s["searchShape"] in (0, 1), "%s: search shape %d" % (what, s["searchShape"]))
    need(0 <= s["minNeighbors"] <= s["maxNeighbors"], "%s: neighbours %d to %d" % (what, s["minNeighbors"],
                                                                                 s["maxNeighbors"]))
    need(all(t in (0, 1) for t in s["driftTerms"]), "%s: drift terms" % what)
    for f in s["formats"]:
        need(f == "" or set(f) <= set("#0.,E+-"), "%s: number format %r" % (what, f))
    return s


def fractal_fit(r, n_classes, what):
    done = r.sized(what, 46, 0)
    d, se, r2 = r.double(what), r.double(what), r.double(what)
    used = r.long(what)
    r.double(what)
    r.double(what)
    valid = r.flag(what + ".valid")
    done()
    need(0 <= used <= max(n_classes, 0), "%s: %d classes used of %d" % (what, used, n_classes))
    if valid:
        need(-0.001 <= r2 <= 1.001, "%s: r2 %g" % (what, r2))
        need(se >= 0, "%s: standard error %g" % (what, se))
    return valid


def variogram_model(r, what):
    done = r.sized(what, 802, 1)
    r.text(what)
    fitted = r.flag(what + ".fitted")
    model_type = r.long(what)
    arrays = {}
    for name in ("nugget", "partialSill", "majorRange", "minorRange", "rss", "r2", "sill", "majorEffective",
                 "minorEffective"):
        arrays[name] = r.doubles(10, what)
    best_type = r.long(what)
    best = [r.double(what) for _ in range(9)]
    done()
    need(0 <= model_type <= 10, "%s: model type %d" % (what, model_type))
    if fitted:
        need(model_type in (1, 3, 4, 5), "%s: fitted model of type %d" % (what, model_type))
        t = model_type - 1
        nugget, psill, rng = arrays["nugget"][t], arrays["partialSill"][t], arrays["majorRange"][t]
        need(nugget >= 0 and psill >= 0 and rng > 0, "%s: nugget %g, partial sill %g, range %g" %
             (what, nugget, psill, rng))
        need(abs(arrays["sill"][t] - (nugget + psill)) <= 1e-9 * max(1, abs(nugget + psill)),
             "%s: sill %g is not nugget + partial sill" % (what, arrays["sill"][t]))
        factor = {4: 3.0, 5: math.sqrt(3.0)}.get(model_type, 1.0)
        need(abs(arrays["majorEffective"][t] - factor * rng) <= 1e-9 * factor * rng,
             "%s: effective range %g of range %g" % (what, arrays["majorEffective"][t], rng))
        need(-0.001 <= arrays["r2"][t] <= 1.001, "%s: r2 %g" % (what, arrays["r2"][t]))
        need(arrays["rss"][t] >= 0, "%s: residual sum of squares %g" % (what, arrays["rss"][t]))
        need(best_type == model_type, "%s: best fit of type %d, model type %d" % (what, best_type, model_type))
        order = ("nugget", "partialSill", "majorRange", "minorRange", "rss", "r2", "sill", "majorEffective",
                 "minorEffective")
        for k, name in enumerate(order):
            need(best[k] == arrays[name][t], "%s: best-fit %s differs from the type's" % (what, name))
    return fitted, model_type, arrays


def model_value(model_type, nugget, psill, a, h):
    """The semivariance of the models at distance h (GSLIB's forms; a is the range parameter)."""
    if model_type == 3:
        return np.where(h < a, nugget + psill * (1.5 * h / a - 0.5 * (h / a) ** 3), nugget + psill)
    if model_type == 4:
        return nugget + psill * (1 - np.exp(-h / a))
    if model_type == 5:
        return nugget + psill * (1 - np.exp(-(h / a) ** 2))
    return None


def check_isotropic_fit(model, series, n_active, what):
    """A fitted isotropic model's residual sum of squares and r2 are those of its curve against
    the isotropic classes with pairs up to the active lag, each class of weight 1."""
    fitted, model_type, arrays = model
    if not fitted:
        return
    t = model_type - 1
    has = series["pairs"][:n_active] > 0
    h, g = series["distance"][:n_active][has], series["semivariance"][:n_active][has]
    curve = model_value(model_type, arrays["nugget"][t], arrays["partialSill"][t], arrays["majorRange"][t], h)
    if curve is None:
        return
    rss = float(((g - curve) ** 2).sum())
    need(abs(arrays["rss"][t] - rss) <= 1e-6 * rss, "%s: residual sum of squares %g, its curve gives %g" %
         (what, arrays["rss"][t], rss))
    r2 = 1 - rss / float(((g - g.mean()) ** 2).sum())
    need(abs(arrays["r2"][t] - r2) <= 1e-6, "%s: r2 %g, its curve gives %g" % (what, arrays["r2"][t], r2))


def statistics(r, what):
    v = r.doubles(17, what)
    return dict(zip(("n", "missing", "min", "max", "mean", "popVar", "sampleVar", "sd", "kurtosis", "kurtosisSE",
                     "skew", "skewSE", "css", "btMean", "btVar", "range", "btSD"), v))


def check_statistics(st, values, what):
    n = len(values)
    need(st["n"] == n, "%s: N %g, the samples have %d" % (what, st["n"], n))
    need(st["min"] == values.min() and st["max"] == values.max(),
         "%s: minimum and maximum %g, %g" % (what, st["min"], st["max"]))
    close = lambda a, b: abs(a - b) <= 1e-9 * max(1.0, abs(b))
    need(close(st["mean"], values.mean()), "%s: mean %g (samples %g)" % (what, st["mean"], values.mean()))
    need(close(st["popVar"], values.var()), "%s: population variance %g" % (what, st["popVar"]))
    need(close(st["sampleVar"], values.var(ddof=1)), "%s: sample variance %g" % (what, st["sampleVar"]))
    need(close(st["sd"], values.std(ddof=1)), "%s: standard deviation %g" % (what, st["sd"]))
    need(close(st["range"], values.max() - values.min()), "%s: range %g" % (what, st["range"]))


# --- semivariance --------------------------------------------------------------------------------

ISO_ORDER = ("distance", "log10Distance", "semivariance", "moransI", "pairs", "log10Semivariance", "madogram",
             "standardized", "correlogram", "covariance", "rodogram", "drift", "generalRelative",
             "pairwiseRelative")
DIR_FIRST = ("distance", "log10Distance", "semivariance", "moransI", "pairs", "log10Semivariance")
DIR_LAST = ("madogram", "standardized", "correlogram", "covariance", "rodogram", "drift", "generalRelative",
            "pairwiseRelative")
DIRECTIONS = (0, 45, 90, 135)


def lag_settings(r, what, with_offset):
    g = {}
    g["activeLag"] = r.named(what + ".activeLag", r.double)
    g["minDistance"] = r.named(what + ".minDistance", r.double)
    g["maxDistance"] = r.named(what + ".maxDistance", r.double)
    g["nActiveClasses"] = r.named(what + ".nActiveClasses", r.long)
    g["nClasses"] = r.named(what + ".nClasses", r.long)
    g["uniform"] = r.named(what + ".uniformIntervals", r.flag)
    g["lagInterval"] = r.named(what + ".lagInterval", r.double)
    if with_offset:
        g["offset"] = r.named("semLagOffset", r.double)
    g["intervalFile"] = r.named(what + ".intervalFileName", r.counted)
    g["calculated"] = r.named(what + ".calculated", r.flag)
    r.named(what + ".showSampleVariance", r.flag)
    r.named(what + ".showModel", r.flag)
    if g["calculated"]:
        need(g["lagInterval"] > 0, "%s: lag interval %g" % (what, g["lagInterval"]))
        need(0 < g["minDistance"] < g["maxDistance"], "%s: distances %g to %g" % (what, g["minDistance"],
                                                                                  g["maxDistance"]))
        need(0 < g["activeLag"] <= g["maxDistance"] * 1.000001,
             "%s: active lag %g beyond the largest distance %g" % (what, g["activeLag"], g["maxDistance"]))
        need(1 <= g["nActiveClasses"] <= g["nClasses"], "%s: %d active classes of %d" % (
            what, g["nActiveClasses"], g["nClasses"]))
    return g


def check_series(s, what, n_active):
    """The relations every calculated class set holds, whatever the data. The statistics are
    derived for the classes up to the active lag; the classes after them keep the sums the
    accumulation left (their logarithms are never formed)."""
    pairs = s["pairs"]
    need(bool(np.all(pairs >= 0)), "%s: a negative pair count" % what)
    for name in ("log10Distance", "log10Semivariance"):
        need(bool(np.all(s[name][n_active:] == 0)), "%s: %s of a class beyond the active lag" % (what, name))
    s = {name: values[:n_active] for name, values in s.items()}
    with_pairs = s["pairs"] > 0
    for name in ("distance", "semivariance", "log10Distance", "log10Semivariance"):
        need(bool(np.all(s[name][~with_pairs] == MISSING)), "%s: %s of a class without pairs is not -999" %
             (what, name))
    d = s["distance"][with_pairs]
    need(bool(np.all(d > 0)), "%s: an average distance at or below 0" % what)
    need(bool(np.all(np.diff(d) > 0)), "%s: average distances do not increase with the class" % what)
    need(np.allclose(s["log10Distance"][with_pairs], np.log10(d), rtol=1e-9, atol=1e-12),
         "%s: log10 of the distance is not that of the average distance" % what)
    sv = s["semivariance"][with_pairs]
    pos = sv > 0
    need(np.allclose(s["log10Semivariance"][with_pairs][pos], np.log10(sv[pos]), rtol=1e-9, atol=1e-12),
         "%s: log10 of the semivariance is not that of the semivariance" % what)
    m = s["moransI"][with_pairs]
    need(bool(np.all((m == MISSING) | (np.abs(m) <= 1.5))), "%s: Moran's I out of range" % what)
    c = s["correlogram"][with_pairs]
    need(bool(np.all((c == MISSING) | (np.abs(c) <= 1.0000001))), "%s: correlogram out of range" % what)
    md = s["madogram"][with_pairs]
    need(bool(np.all((md == MISSING) | (md >= 0))), "%s: a negative madogram" % what)


def results(r, what, n, n_active, two_d):
    """The isotropic arrays, and the directional part with its fits and the anisotropic model."""
    out = {"iso": {}}
    for name in ISO_ORDER:
        read = r.int64s if name == "pairs" else r.doubles
        out["iso"][name] = r.named("%s.iso.%s" % (what, name), read, n)
    check_series(out["iso"], what + " isotropic", n_active)
    if not two_d:
        return out
    dirs = {d: {} for d in DIRECTIONS}
    for name in DIR_FIRST:
        for d in DIRECTIONS:
            read = r.int64s if name == "pairs" else r.doubles
            dirs[d][name] = r.named("%s.%d.%s" % (what, d, name), read, n)
    for d in DIRECTIONS:
        r.named("%s.fractal%d" % (what, d), fractal_fit, r, n)
    for name in DIR_LAST:
        for d in DIRECTIONS:
            dirs[d][name] = r.named("%s.%d.%s" % (what, d, name), r.doubles, n)
    for d in DIRECTIONS:
        check_series(dirs[d], "%s %d degrees" % (what, d), n_active)
        # A directional class holds some of the isotropic class's pairs, never more.
        need(bool(np.all(dirs[d]["pairs"] <= out["iso"]["pairs"])),
             "%s %d degrees: more pairs than the isotropic class" % (what, d))
    out["dirs"] = dirs
    out["anisoModel"] = r.named(what + ".anisoModel", variogram_model, r)
    return out


def expected_semivariance(x, y, z, lag, offset, principal, tolerance, n_classes, direction=None):
    """Pair counts, distance sums and sums of squared differences by the definition of the
    uniform classes: class k = floor(h / lag + offset) + 1; a direction keeps the pairs with
    |sin(a) dx/h + cos(a) dy/h| >= cos(tolerance), a the direction added to the principal axis."""
    i, j = np.triu_indices(len(x), 1)
    dx, dy = x[j] - x[i], y[j] - y[i]
    h = np.hypot(dx, dy)
    keep = h > 0
    if direction is not None:
        a = math.radians(direction + principal)
        safe = np.where(h > 0, h, 1)
        keep &= np.abs(math.sin(a) * dx / safe + math.cos(a) * dy / safe) >= math.cos(math.radians(tolerance))
    k = np.floor(h / lag + offset).astype(np.int64)
    keep &= k < n_classes
    k, h, dz2 = k[keep], h[keep], (z[j] - z[i])[keep] ** 2
    count = np.bincount(k, minlength=n_classes)
    return count, np.bincount(k, weights=h, minlength=n_classes), np.bincount(k, weights=dz2, minlength=n_classes)


def check_against_samples(res, lag, principal, tolerance, x, y, z, what):
    """Pair counts of every class; the average distance and semivariance of the classes up to
    the active lag, and the distance sums and sums of squared differences after them."""
    n, active = lag["nClasses"], lag["nActiveClasses"]
    sets = [(None, res["iso"])] + ([(d, res["dirs"][d]) for d in DIRECTIONS] if "dirs" in res else [])
    for direction, s in sets:
        where = "%s %s" % (what, "isotropic" if direction is None else "%d degrees" % direction)
        count, dist_sum, dz2_sum = expected_semivariance(x, y, z, lag["lagInterval"], lag["offset"], principal,
                                                         tolerance, n, direction)
        need(np.array_equal(s["pairs"], count), "%s: pair counts %s differ from the samples' %s" %
             (where, s["pairs"][:6].tolist(), count[:6].tolist()))
        has = count > 0
        derived = has & (np.arange(n) < active)
        with np.errstate(invalid="ignore", divide="ignore"):
            need(np.allclose(s["distance"][derived], (dist_sum / count)[derived], rtol=1e-9),
                 "%s: average distances differ" % where)
            need(np.allclose(s["semivariance"][derived], (dz2_sum / (2 * count))[derived], rtol=1e-9),
                 "%s: semivariances differ" % where)
        raw = np.arange(n) >= active
        need(np.allclose(s["distance"][raw], dist_sum[raw], rtol=1e-9), "%s: distance sums differ" % where)


# --- the file ------------------------------------------------------------------------------------

class Samples:
    def __init__(self, path):
        rows = []
        with open(path) as f:
            header = f.readline().split()
            for line in f:
                if line.strip():
                    rows.append(line.split())
        col = {name: k for k, name in enumerate(header)}
        self.x = np.array([float(r[col["X"]]) for r in rows])
        self.y = np.array([float(r[col["Y"]]) for r in rows])
        self.v = np.array([float(r[col["V"]]) for r in rows])
        self.u = np.array([float(r[col["U"]]) for r in rows])
        self.ids = [r[col["ID"]] for r in rows]
        self.has_u = self.u != -99


def read_project(data, samples):
    r = Reader(data)
    version = r.named("version", r.double)
    need(9 <= version < 10, "version %g is not of the current layout" % version)
    r.named("buttonFaceColor", r.long)
    data_built = r.named("dataBuilt", r.flag)
    r.named("wsRebuildNeeded", r.flag)
    r.named("wsDataTitle", r.counted)
    base_file = r.named("wsBaseInputFile", r.counted)
    stats_z = r.named("statsZOriginal", statistics, r)
    stats_zt = r.named("statsZTransformed", statistics, r)
    cols = {}
    for name in ("wsSIDField", "wsXField", "wsYField", "wsZField", "wsZ2Field", "wsDriftField"):
        cols[name] = r.named(name, r.long)
    need(data_built, "the project has no data built")
    need(base_file.endswith("walker.txt"), "data file %r" % base_file)
    # The samples' columns X, Y, V, U, ID: V as Z, U as Z2, ID as the sample ID.
    need((cols["wsXField"], cols["wsYField"], cols["wsZField"], cols["wsZ2Field"], cols["wsSIDField"]) ==
         (1, 2, 3, 4, 5), "column assignments %s" % cols)
    # With U as the covariate the build keeps the samples that have U: V of those is Z.
    used = np.nonzero(samples.has_u)[0]
    v = samples.v[used]
    check_statistics(stats_z, v, "statsZOriginal")
    need(stats_z["missing"] == len(samples.v) - len(used), "statsZOriginal: %g missing" % stats_z["missing"])
    n = int(stats_z["n"])
    rows = r.named("dataRecordRow", r.longs, n)
    ids = r.named("dataSampleId", r.texts, n)
    x = r.named("dataX", r.doubles, n)
    y = r.named("dataY", r.doubles, n)
    zt = r.named("dataZTransformed", r.doubles, n)
    z = r.named("dataZ", r.doubles, n)
    sort_index = r.named("dataSortIndex", r.longs, n)
    if cols["wsDriftField"] > 0:
        r.named("dataDrift", r.doubles, n)
    need(np.array_equal(rows, used + 1), "dataRecordRow is not the worksheet rows of the samples")
    need(same_ids(ids, [samples.ids[k] for k in used]), "dataSampleId differs from the samples' IDs")
    need(np.array_equal(x, samples.x[used]), "dataX differs from the samples' X")
    need(np.array_equal(y, samples.y[used]), "dataY differs from the samples' Y")
    need(np.array_equal(z, v), "dataZ differs from the samples' V")
    need(np.array_equal(np.sort(sort_index), np.arange(n)), "dataSortIndex is no permutation of 0 to N - 1")
    need(bool(np.all(np.diff(z[sort_index]) >= 0)), "dataSortIndex does not order dataZ")
    bounds = r.named("dataBounds", r.doubles, 4)
    need(np.array_equal(bounds, [x.min(), x.max(), y.min(), y.max()]), "dataBounds %s" % bounds.tolist())
    r.named("wsDataDescription", r.counted)
    names = [r.named(name, r.counted) for name in ("wsSIDName", "wsXName", "wsYName", "wsZName")]
    need(names == ["ID", "X", "Y", "V"], "column names %s" % names)
    need(r.named("spareText", r.counted) == "", "the spare text after the names is not empty")
    two_d = r.named("data2D", r.flag)
    need(two_d, "data2D is false for data with Y")
    r.named("importAppendMode", r.long)
    transform = r.named("transformTypeZ", r.long)
    need(transform == 0, "Z is transformed (%d)" % transform)
    need(np.array_equal(zt, z), "dataZTransformed differs from dataZ without a transform")
    check_statistics(stats_zt, v, "statsZTransformed")
    r.named("backTransformZ", r.longs, 3)
    r.named("logOffsetZ", r.double)
    r.named("sqrtOffsetZ", r.double)
    r.named("wsFilterOn", r.flag)
    ranges = r.named("dataRanges", r.doubles, 6)
    # Not set (-999) until the filter looks at the columns, else ranges that hold the data.
    need(bool(np.all(ranges == MISSING)) or
         (ranges[4] <= z.min() and ranges[5] >= z.max() and ranges[0] <= x.min() and ranges[1] >= x.max() and
          ranges[2] <= y.min() and ranges[3] >= y.max()), "data ranges %s" % ranges.tolist())
    r.named("filterBounds", r.doubles, 6)

    # Semivariance of Z.
    lag_z = lag_settings(r, "semLagSettingsZ", with_offset=True)
    need(lag_z["calculated"] and lag_z["nClasses"] > 0, "the semivariance of Z is not calculated")
    need(lag_z["offset"] in (0.0, 0.5), "lag offset %g" % lag_z["offset"])
    i, j = np.triu_indices(n, 1)
    h = np.hypot(x[j] - x[i], y[j] - y[i])
    need(lag_z["minDistance"] == h[h > 0].min() and abs(lag_z["maxDistance"] - h.max()) <= 1e-9 * h.max(),
         "separation distances %g to %g, the samples' %g to %g" % (lag_z["minDistance"], lag_z["maxDistance"],
                                                                   h[h > 0].min(), h.max()))
    res_z = results(r, "semResultsZ", lag_z["nClasses"], lag_z["nActiveClasses"], two_d)
    r.named("semFractalZ.iso", fractal_fit, r, lag_z["nClasses"])
    model_z = r.named("semModelIsoZ", variogram_model, r)
    need(model_z[0], "the isotropic model of Z is not fitted")
    check_isotropic_fit(model_z, res_z["iso"], lag_z["nActiveClasses"], "semModelIsoZ")
    principal = r.named("semLagSettingsZ.principalAxis", r.double)
    tolerance = r.named("semLagSettingsZ.axisTolerance", r.double)
    need(0 <= principal < 180, "principal axis %g" % principal)
    need(0 < tolerance <= 90, "axis tolerance %g" % tolerance)
    check_against_samples(res_z, lag_z, principal, tolerance, x, y, z, "semResultsZ")

    # The variance cloud: its pairs are pairs of samples of its class.
    cloud_class = r.named("cloudLagClass", r.long)
    pair_count = r.named("cloudPairCount", r.int64)
    cloud_direction = r.named("cloudDirection", r.long)
    upper = r.named("cloudClassUpper", r.double)
    lower = r.named("cloudClassLower", r.double)
    min_value = r.named("cloudMinValue", r.double)
    max_value = r.named("cloudMaxValue", r.double)
    need(cloud_direction in (-1, 0, 45, 90, 135), "cloud direction %d" % cloud_direction)
    need(pair_count > 0, "the cloud holds no pairs")
    head = r.named("cloudHeadRecords", r.longs, pair_count)
    tail = r.named("cloudTailRecords", r.longs, pair_count)
    dist = r.named("cloudPairDistances", r.doubles, pair_count)
    value = r.named("cloudPairValues", r.doubles, pair_count)
    cloud_variable = r.named("cloudVariable", r.long)
    need(cloud_variable == 1, "cloud variable %d" % cloud_variable)
    mode = r.named("cloudScattergramMode", r.long)
    need(mode in (0, 1), "cloud mode %d" % mode)
    r.named("valuesHelpFlag", r.long)
    # The pairs name their records by worksheet row, as dataRecordRow does.
    record_of = {int(row): k for k, row in enumerate(rows)}
    need(all(int(e) in record_of for e in np.concatenate([head, tail])), "cloud records that are no samples' rows")
    hh = np.array([record_of[int(e)] for e in head])
    tt = np.array([record_of[int(e)] for e in tail])
    need(np.allclose(dist, np.hypot(x[hh] - x[tt], y[hh] - y[tt]), rtol=1e-12),
         "cloud distances are not those of their records")
    need(bool(np.all((dist > lower) & (dist <= upper + 1e-9 * upper))),
         "cloud distances outside the class %g to %g" % (lower, upper))
    need(np.allclose(value, (z[hh] - z[tt]) ** 2, rtol=1e-12), "cloud values are not the pairs' squared differences")
    need(min_value <= value.min() and max_value >= value.max(), "cloud value range %g to %g" % (min_value, max_value))
    expected_pairs = (res_z["iso"] if cloud_direction == -1 else res_z["dirs"][cloud_direction])["pairs"]
    need(pair_count == expected_pairs[cloud_class - 1], "the cloud's %d pairs are not its class's %d" %
         (pair_count, expected_pairs[cloud_class - 1]))

    krg = r.named("krgSettings", interpolation_settings, r)
    secondary_in_use = {1: krg["driftDefined"], 2: krg["nsMeansDefined"], 4: krg["jackknifeDefined"],
                        5: krg["gridPointsDefined"]}
    r.named("krgCokrigSettings.first", cokriging_settings, r)
    output = r.named("krgOutputFile", r.counted)
    r.named("krgPolygonImportFile", r.counted)
    posting = r.named("krgPostingFile", r.counted)
    need(output.endswith(".krg"), "output file %r" % output)
    need(posting.endswith(".pos"), "posting file %r" % posting)

    # The map: the kriged grid stored in the project.
    map_loaded = r.named("mapContourDetails", contour_details, r)
    need(map_loaded, "no map is loaded")
    need(r.named("mapInputFile", r.counted) == output, "the map input is not the kriged output")
    file_type = r.named("mapFileType", r.long)
    need(file_type == 1, "map file type %d" % file_type)
    r.named("mapLevelFile", r.counted)
    info = r.named("mapGridInfo", interpolation_settings, r)
    r.named("mapSimSettings", simulation_settings, r)
    method = r.named("mapMethod", r.long)
    need(method == 0, "map method %d (kriging is 0)" % method)
    need(info["twoD"] and info["nx"] > 1 and info["ny"] > 1, "grid %d x %d" % (info["nx"], info["ny"]))
    cells = info["nx"] * info["ny"]
    grid = r.named("mapGridZ", r.doubles, cells)
    valid = grid != info["missingValue"]
    need(valid.sum() == info["validN"], "%d estimates, the header says %g" % (valid.sum(), info["validN"]))
    # The grid holds the estimates as the grid file gives them (rounded to its number format).
    spread = info["zEstimateMax"] - info["zEstimateMin"]
    need(spread > 0, "estimates from %g to %g" % (info["zEstimateMin"], info["zEstimateMax"]))
    need(abs(grid[valid].min() - info["zEstimateMin"]) <= 1e-4 * spread and
         abs(grid[valid].max() - info["zEstimateMax"]) <= 1e-4 * spread,
         "estimates %g to %g, the header's range %g to %g" % (grid[valid].min(), grid[valid].max(),
                                                             info["zEstimateMin"], info["zEstimateMax"]))
    need(abs(grid[valid].mean() - info["zEstimateMean"]) <= 1e-4 * spread,
         "mean estimate %g, the header says %g" % (grid[valid].mean(), info["zEstimateMean"]))
    # Kriging estimates of V lie within the samples' range give or take the weights' excursions.
    need(grid[valid].min() > z.min() - 0.5 * np.ptp(z) and grid[valid].max() < z.max() + 0.5 * np.ptp(z),
         "estimates far outside the samples' range")
    if info["fileValidN"] > 0:
        err = r.named("mapGridError", r.doubles, cells)
        ok = err != info["missingValue"]
        espread = info["errorMax"] - info["errorMin"]
        need(abs(err[ok].min() - info["errorMin"]) <= 1e-4 * espread and
             abs(err[ok].max() - info["errorMax"]) <= 1e-4 * espread,
             "errors %g to %g, the header's range %g to %g" % (err[ok].min(), err[ok].max(), info["errorMin"],
                                                              info["errorMax"]))
        need(bool(np.all(err[ok] >= 0)), "a negative estimation error")
    r.named("mapPostingFile", r.counted)
    posted = r.named("mapPostingCount", r.long)
    need(0 < posted <= n, "%d posted points for %d samples" % (posted, n))
    px = r.named("mapPostingX", r.doubles, posted)
    py = r.named("mapPostingY", r.doubles, posted)
    need(set(zip(px, py)) <= set(zip(x, y)), "the posted points are not samples' positions")

    # The covariate section.
    assigned = r.named("covariateAssigned", r.flag)
    built = r.named("covariateBuilt", r.flag)
    need(assigned and built, "the covariate is not built")
    u_rows = np.nonzero(samples.has_u)[0]
    u = samples.u[u_rows]
    stats_u = r.named("statsZ2Original", statistics, r)
    check_statistics(stats_u, u, "statsZ2Original")
    check_statistics(r.named("statsZ2Transformed", statistics, r), u, "statsZ2Transformed")
    m = int(stats_u["n"])
    co = r.named("coLocated", r.doubles, 2 * m)
    co_t = r.named("coLocatedTransformed", r.doubles, 2 * m)
    sort2 = r.named("dataSortIndexZ2", r.longs, m)
    x2 = r.named("dataXZ2", r.doubles, m)
    y2 = r.named("dataYZ2", r.doubles, m)
    b2 = r.named("dataBoundsZ2", r.doubles, 4)
    co_rows = r.named("coLocatedRows", r.longs, 2 * m)
    co_ids = r.named("coLocatedSampleIds", r.texts, 2 * m)
    # Row 1 (the primary values) first, then row 2 (the covariate).
    need(np.array_equal(co_rows[m:], u_rows + 1), "coLocatedRows: the covariate's worksheet rows")
    need(np.array_equal(co_rows[:m], u_rows + 1), "coLocatedRows: the primary records of the same rows")
    need(np.array_equal(co[m:], u), "coLocated row 2 is not U")
    need(np.array_equal(co[:m], samples.v[u_rows]), "coLocated row 1 is not V of the same rows")
    need(np.array_equal(co_t, co), "coLocatedTransformed differs from coLocated without transforms")
    need(same_ids(co_ids[m:], [samples.ids[k] for k in u_rows]) and co_ids[:m] == co_ids[m:],
         "coLocatedSampleIds are not the samples' IDs")
    need(np.array_equal(x2, samples.x[u_rows]) and np.array_equal(y2, samples.y[u_rows]),
         "dataXZ2, dataYZ2 are not the covariate samples' positions")
    need(np.array_equal(b2, [x2.min(), x2.max(), y2.min(), y2.max()]), "dataBoundsZ2 %s" % b2.tolist())
    need(np.array_equal(np.sort(sort2), np.arange(m)) and bool(np.all(np.diff(u[sort2]) >= 0)),
         "dataSortIndexZ2 does not order Z2")
    need(r.named("wsZ2Field (covariate)", r.long) == 4, "wsZ2Field of the covariate section")
    need(r.named("wsZ2Name", r.counted) == "U", "Z2 name")
    need(r.named("transformTypeZ2", r.long) == 0, "Z2 is transformed")
    r.named("backTransformZ2", r.longs, 3)
    r.named("logOffsetZ2", r.double)
    r.named("sqrtOffsetZ2", r.double)
    z2_range = [r.named("wsDataZ2Min", r.double), r.named("wsDataZ2Max", r.double)]
    need(z2_range == [MISSING, MISSING] or (z2_range[0] <= u.min() and z2_range[1] >= u.max()),
         "Z2 data range %s" % z2_range)
    r.named("wsFilterZ2Min", r.double)
    r.named("wsFilterZ2Max", r.double)
    r.named("freqPlotTypeZ2", r.long)
    for name in ("graphFreqZ2Transformed", "graphFreqZ2Original", "graphCumFreqZ2Original",
                 "graphCumFreqZ2Transformed", "graphNProbZ2Original", "graphNProbZ2Transformed",
                 "graphPosting2dZ2", "graphAnisoMapZ2"):
        r.named(name, graph_details, r)
    r.named("graphPosting2dZ2Levels", posting_levels, r)
    r.named("graphAnisoMapZ2Contours", contour_details, r)

    # Semivariance of Z2, the regression of Z on Z2, and of the cross variable.
    lag_z2 = lag_settings(r, "semLagSettingsZ2", with_offset=False)
    need(lag_z2["calculated"] and lag_z2["maxDistance"] > 0, "the semivariance of Z2 is not calculated")
    res_z2 = results(r, "semResultsZ2", lag_z2["nClasses"], lag_z2["nActiveClasses"], two_d)
    r.named("semFractalZ2.iso", fractal_fit, r, lag_z2["nClasses"])
    check_isotropic_fit(r.named("semModelIsoZ2", variogram_model, r), res_z2["iso"], lag_z2["nActiveClasses"],
                        "semModelIsoZ2")
    principal2 = r.named("semLagSettingsZ2.principalAxis", r.double)
    tolerance2 = r.named("semLagSettingsZ2.axisTolerance", r.double)
    need(0 <= principal2 < 180 and 0 < tolerance2 <= 90, "Z2 axis %g, tolerance %g" % (principal2, tolerance2))
    lag_z2["offset"] = lag_z["offset"]
    check_against_samples(res_z2, lag_z2, principal2, tolerance2, x2, y2, u, "semResultsZ2")
    r.named("semReservedZ2", r.long)
    r.named("semRedrawPendingZ2", r.flag)
    for d in ("iso", "0", "45", "90", "135"):
        r.named("graphVariogramZ2.1." + d, graph_details, r)
    reg = r.named("regressionX", r.doubles, 12)
    check_regression(reg, samples.v[u_rows], u)
    lag_x = lag_settings(r, "semLagSettingsX", with_offset=False)
    need(lag_x["calculated"] and lag_x["maxDistance"] > 0, "the cross semivariance is not calculated")
    res_x = results(r, "semResultsX", lag_x["nClasses"], lag_x["nActiveClasses"], two_d)
    r.named("semFractalX.iso", fractal_fit, r, lag_x["nClasses"])
    check_isotropic_fit(r.named("semModelIsoX", variogram_model, r), res_x["iso"], lag_x["nActiveClasses"],
                        "semModelIsoX")
    # The cross variable's pairs are those of the co-located samples.
    count, _, _ = expected_semivariance(x2, y2, u, lag_x["lagInterval"], lag_z["offset"], 0, 90,
                                        lag_x["nClasses"])
    need(np.array_equal(res_x["iso"]["pairs"], count), "semResultsX isotropic: pair counts %s, the co-located "
         "samples' %s" % (res_x["iso"]["pairs"][:6].tolist(), count[:6].tolist()))

    read_section_c(r, krg, secondary_in_use)
    need(r.p == len(r.d), "%d bytes after the last field" % (len(r.d) - r.p))
    return r


def check_regression(reg, zv, z2v):
    n, zmin, z2min, zmax, z2max, intercept, slope, se, rr, r2, _, cov = reg
    need(n == len(zv), "regression n %g for %d co-located samples" % (n, len(zv)))
    need((zmin, z2min, zmax, z2max) == (zv.min(), z2v.min(), zv.max(), z2v.max()),
         "regression minima and maxima %s" % [zmin, z2min, zmax, z2max])
    b, a = np.polyfit(z2v, zv, 1)
    c = np.cov(z2v, zv, ddof=1)[0, 1]
    corr = np.corrcoef(z2v, zv)[0, 1]
    close = lambda p, q: abs(p - q) <= 1e-9 * max(1.0, abs(q))
    need(close(slope, b) and close(intercept, a), "regression line %g + %g x, numpy %g + %g x" %
         (intercept, slope, a, b))
    need(close(cov, c), "regression covariance %g, numpy %g" % (cov, c))
    need(close(rr, corr) and close(r2, corr * corr), "regression r %g, numpy %g" % (rr, corr))
    need(se > 0, "regression standard error %g" % se)


def read_section_c(r, krg, secondary_in_use):
    principal = r.named("semLagSettingsX.principalAxis", r.double)
    tolerance = r.named("semLagSettingsX.axisTolerance", r.double)
    need(0 <= principal < 180 and 0 < tolerance <= 90, "X axis %g, tolerance %g" % (principal, tolerance))
    r.named("semReservedX", r.long)
    need(r.named("semRedrawPendingX", r.i16) in (0, -1), "semRedrawPendingX")
    for d in ("iso", "0", "45", "90", "135"):
        r.named("C4.graphVariogramX.1." + d, graph_details, r)
    r.named("graphRegressX", graph_details, r)
    r.named("graphAnisoMapX", graph_details, r)
    r.named("graphAnisoMapXContours", contour_details, r)
    run_type = r.named("krgRunType", r.long)
    need(run_type in (0, 1, 2, 3), "run type %d" % run_type)
    r.named("krgCokrigSettings", cokriging_settings, r)
    for k in range(4):
        r.named("idwSettings%d" % k, idw_settings, r)
    sim = r.named("simSettings", simulation_settings, r)
    secondary_in_use.update({7: sim["slots"][0], 6: sim["slots"][1], 3: sim["slots"][2]})
    # C10: the variogram chart records slot by slot, kinds 1, 10, 11, 3, 2, 6, 7, 4, 5, 8, 9.
    for kind in (1, 10, 11, 3, 2, 6, 7, 4, 5, 8, 9):
        for var in ("Z", "Z2", "X"):
            for d in ("iso", "0", "45", "90", "135"):
                r.named("graphVariogram%s.%d.%s" % (var, kind, d), graph_details, r)
    for name in ("graphPolygonMap", "graphMap", "graphCloud", "graphFreqZTransformed", "graphFreqZOriginal"):
        r.named(name, graph_details, r)
    r.named("freqPlotTypeZ", r.long)
    for name in ("graphCumFreqZOriginal", "graphCumFreqZTransformed", "graphNProbZOriginal",
                 "graphNProbZTransformed", "graphPosting2dZ"):
        r.named(name, graph_details, r)
    r.named("graphPosting2dZLevels", posting_levels, r)
    r.named("graphAnisoMapZContours", contour_details, r)
    r.named("graphXValid", graph_details, r)
    r.named("graphScattergram", graph_details, r)
    # C19: the worksheet blocks W1 to W10, then the secondary-data worksheets in use.
    blocks = ("frmDataWS", "frmFreqWS", "frmPolygonWS", "frmSemIntervalsWS", "frmCloudWS", "frmRegressWSX",
              "frmSemIntervalsWSX", "frmFreqWS2", "frmSemIntervalsWS2", "frmXValidWS")
    sheets = {}
    for name in blocks:
        sheets[name] = r.named("block " + name, r.block)
    need(len(sheets["frmDataWS"]) > 0, "the data worksheet's block is empty")
    need(len(sheets["frmCloudWS"]) > 0, "the cloud listing's block is empty")
    for purpose in (1, 2, 4, 5, 6, 7, 3):
        if secondary_in_use[purpose]:
            b = r.named("block secondary %d" % purpose, r.block)
            need(len(b) > 0, "the block of secondary-data purpose %d is empty" % purpose)
    styles = 0
    r.named("graphXValidStyle", chart_style, r)
    styles += 1
    for d in range(5):
        r.named("graphVariogramZStyle.1.%d" % d, chart_style, r)
        styles += 1
    for kind in (10, 11, 3, 2, 6, 7, 4, 5, 8, 9):
        for var in ("Z", "Z2", "X"):
            for d in range(5):
                r.named("graphVariogram%sStyle.%d.%d" % (var, kind, d), chart_style, r)
                styles += 1
    for k in range(4 + 8 + 8 + 5 + 5 + 2):
        r.named("style C22-C29 #%d" % k, chart_style, r)
        styles += 1
    for var in ("Z", "Z2"):
        r.named("graphPosting1d" + var, graph_details, r)
        r.named("graphPosting1d%sLevels" % var, posting_levels, r)
        r.named("graphPosting1d%sStyle" % var, chart_style, r)
        styles += 1
    for name in ("graphCloudZ2", "graphCloudX", "graphScattergramZ2", "graphScattergramX"):
        r.named(name, graph_details, r)
        r.named(name + "Style", chart_style, r)
        styles += 1
    r.named("graphAnisoMapZ", graph_details, r)
    need(styles == 194, "%d chart styles" % styles)
    return sheets


def swapped(data, fields, a, b):
    """The file a writer makes that puts field b where field a stands and a where b stands."""
    spans = {name: (s, e) for name, s, e in fields}
    (a0, a1), (b0, b1) = sorted([spans[a], spans[b]])
    return data[:a0] + data[b0:b1] + data[a1:b0] + data[a0:a1] + data[b1:]


# Pairs of fields whose exchange a writer could make: of the same kind and size (so that the
# rest of the file stays in step) and of neighbouring kinds and sizes (so that it does not).
SWAPS = [
    ("wsXField", "wsYField"),
    ("dataX", "dataY"),
    ("dataSampleId", "dataRecordRow"),
    ("wsXName", "wsYName"),
    ("semLagSettingsZ.activeLag", "semLagSettingsZ.maxDistance"),
    ("semLagSettingsZ.lagInterval", "semLagOffset"),
    ("semLagSettingsZ.calculated", "semLagSettingsZ.showSampleVariance"),
    ("semResultsZ.iso.distance", "semResultsZ.iso.log10Distance"),
    ("semResultsZ.iso.semivariance", "semResultsZ.iso.moransI"),
    ("semResultsZ.0.pairs", "semResultsZ.45.pairs"),
    ("semResultsZ.anisoModel", "semModelIsoZ"),
    ("semLagSettingsZ.principalAxis", "semLagSettingsZ.axisTolerance"),
    ("cloudPairDistances", "cloudPairValues"),
    ("krgOutputFile", "krgPostingFile"),
    ("mapGridZ", "mapGridError"),
    ("mapPostingX", "mapPostingY"),
    ("dataXZ2", "dataYZ2"),
    ("semFractalZ2.iso", "semModelIsoZ2"),
    ("statsZ2Original", "regressionX"),
    ("graphFreqZ2Original", "graphPosting2dZ2Levels"),
    ("graphPosting2dZLevels", "graphAnisoMapZContours"),
    ("graphXValid", "graphXValidStyle"),
    ("block frmDataWS", "block frmFreqWS"),
]


def main(argv):
    swaps = "--swaps" in argv
    args = [a for a in argv[1:] if a != "--swaps"]
    if len(args) != 2:
        print(__doc__)
        return 2
    with open(args[0], "rb") as f:
        data = f.read()
    samples = Samples(args[1])
    try:
        reader = read_project(data, samples)
    except Refused as e:
        print("refused: %s" % e)
        return 1
    print("read %d bytes, %d fields" % (len(data), len(reader.fields)))
    if not swaps:
        return 0
    failures = 0
    for a, b in SWAPS:
        try:
            read_project(swapped(data, reader.fields, a, b), samples)
            print("NOT refused: %s swapped with %s" % (a, b))
            failures += 1
        except Refused as e:
            print("refused with %s and %s swapped: %s" % (a, b, e))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
