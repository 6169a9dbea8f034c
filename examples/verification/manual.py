"""The rows of the verification manual and their pass rule.

A row holds a quantity, its independent reference, the engine's printed value
and the tolerance. The tolerance is the half unit of the last digit the report
prints, plus, where the engine discretises what the reference does not, an
allowance stated by the check with its reason.
"""


class Row:
    def __init__(self, quantity, reference, engine, allowance=0.0, floor=0.0):
        """`allowance` is relative to the reference (discretisation);
        `floor` is absolute (a reference of 0.0 has no relative scale)."""
        self.quantity = quantity
        self.reference = float(reference)
        self.engine = engine
        self.token = getattr(engine, "token", None)
        self.value = float(engine) if engine is not None else None
        half = getattr(engine, "half_unit", 0.0)
        self.tolerance = half + allowance * abs(self.reference) + floor

    @property
    def difference(self):
        return abs(self.value - self.reference)

    @property
    def passed(self):
        return self.value is not None and self.difference <= self.tolerance * (1 + 1e-12)

    def cells(self):
        scale = abs(self.reference)
        if self.value is None:
            return [self.quantity, fmt(self.reference), "missing", "", "", "FAIL"]
        if scale > self.tolerance:
            rel = "%.2e" % (self.difference / scale)
            tol = "%.2e" % (self.tolerance / scale)
        else:
            rel = "%.2e (abs)" % self.difference
            tol = "%.2e (abs)" % self.tolerance
        return [self.quantity, fmt(self.reference), self.token or fmt(self.value), rel, tol,
                "pass" if self.passed else "FAIL"]


def fmt(x):
    if x == 0.0:
        return "0"
    if 1e-3 <= abs(x) < 1e6:
        return "%.6g" % x
    return "%.5e" % x


class BandRow(Row):
    """A row that documents a known understatement rather than an agreement:
    it passes while the engine's value, as a fraction of the reference, lies
    in the stated band [low, high]. A change of the engine that moves the
    value out of the band fails the check, so the manual's figures are
    rewritten with it."""

    def __init__(self, quantity, reference, engine, low, high):
        super().__init__(quantity, reference, engine)
        self.low, self.high = low, high

    @property
    def ratio(self):
        return self.value / self.reference

    @property
    def passed(self):
        return self.value is not None and self.low <= self.ratio <= self.high

    def cells(self):
        if self.value is None:
            return [self.quantity, fmt(self.reference), "missing", "", "", "FAIL"]
        return [self.quantity, fmt(self.reference), self.token or fmt(self.value),
                "%.2e (ratio %.3f)" % (self.difference / abs(self.reference), self.ratio),
                "ratio %.2f to %.2f" % (self.low, self.high),
                "pass" if self.passed else "FAIL"]


class RangeRow(Row):
    """A row whose reference is 0 (a free edge), so that no ratio measures
    the engine's departure from it: it passes while the engine's value lies in
    the stated range [low, high], in the quantity's own units. Like a band, it
    records a known departure and fails when a change of the engine moves the
    value out of the range."""

    def __init__(self, quantity, reference, engine, low, high):
        super().__init__(quantity, reference, engine)
        self.low, self.high = low, high

    @property
    def passed(self):
        return self.value is not None and self.low <= self.value <= self.high

    def cells(self):
        if self.value is None:
            return [self.quantity, fmt(self.reference), "missing", "", "", "FAIL"]
        return [self.quantity, fmt(self.reference), self.token or fmt(self.value),
                "%.2e (abs)" % self.difference, "value %s to %s" % (fmt(self.low), fmt(self.high)),
                "pass" if self.passed else "FAIL"]


class Check:
    def __init__(self, title, input_name, what, reference_source, tolerance_note,
                 computed_label="ZANDOR"):
        self.computed_label = computed_label
        self.title = title
        self.input_name = input_name
        self.what = what
        self.reference_source = reference_source
        self.tolerance_note = tolerance_note
        self.rows = []
        self.extra = []  # further markdown (load-deflection tables, trends)
        self.error = None

    def add(self, *args, **kwargs):
        row = Row(*args, **kwargs)
        self.rows.append(row)
        return row

    def add_band(self, quantity, reference, engine, low, high):
        row = BandRow(quantity, reference, engine, low, high)
        self.rows.append(row)
        return row

    def add_range(self, quantity, reference, engine, low, high):
        row = RangeRow(quantity, reference, engine, low, high)
        self.rows.append(row)
        return row

    @property
    def passed(self):
        return self.error is None and bool(self.rows) and all(r.passed for r in self.rows)

    def markdown(self):
        source = ("`examples/verification/%s`" % self.input_name if self.input_name.endswith(".in")
                  else self.input_name)
        out = ["## %s" % self.title, "",
               "- Input: %s" % source,
               "- Checks: %s" % self.what,
               "- Reference: %s" % self.reference_source,
               "- Tolerance: %s" % self.tolerance_note, ""]
        if self.error:
            out += ["**Run failed:**", "", "```", self.error, "```", ""]
        out += ["| quantity | reference | %s | relative difference | tolerance | result |"
                % self.computed_label,
                "|---|---|---|---|---|---|"]
        for r in self.rows:
            out.append("| " + " | ".join(r.cells()) + " |")
        out.append("")
        out += self.extra
        out.append("Result: **%s**" % ("pass" if self.passed else "FAIL"))
        out.append("")
        return "\n".join(out)


def table(header, rows):
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for r in rows:
        out.append("| " + " | ".join(r) + " |")
    out.append("")
    return out
