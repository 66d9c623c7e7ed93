#!/usr/bin/env python3
"""Writes text/pow10_wide.cpp, the 126-bit powers of ten of round_trip.cpp,
and proves, in exact integers, what round_trip.cpp's proof takes of them.

    pow10_wide.py             the table on standard output
    pow10_wide.py --check F   fails unless F is that table and every step holds

For each k from -324 to 292, g_k = floor(10^-k 2^(125 - e)) + 1, with
e = floor(log2 10^-k), so that 2^125 < g_k <= 2^126.  The check, for
every exponent q of a double (v = c 2^q) and the k that round_trip.cpp
takes for it:
  1. the integer formulas of round_trip.cpp give k and h exactly;
  2. the scaled bounds (c << 2 and its neighbours, times 2^h) fit 60 bits;
  3. the error of the product by g_k is below 2^-66, the bit that the
     rounding to odd reads, so that an integer stays one;
  4. a product that is not an integer has its fraction in
     [2^-66, 1 - 2^-66): for the even multipliers 2j, j <= B, by the
     lattice walk below (itself checked against every j on small
     cases); for the three of c = 2^52, one by one.
"""
import sys
from fractions import Fraction
import math

K_MIN, K_MAX = -324, 292
Q_MIN, Q_MAX = -1074, 971
TAU = Fraction(1, 2**66)


def floor_log10_pow2(q):
    """floor(q log10 2), as round_trip.cpp computes it."""
    return ((q * 315653 + 324 * 2**20) >> 20) - 324


def floor_log10_three_quarters_pow2(q):
    """floor(q log10 2 + log10 3/4), as round_trip.cpp computes it."""
    return ((q * 315653 - 131008 + 324 * 2**20) >> 20) - 324


def floor_log2_pow10(n):
    """floor(n log2 10), as round_trip.cpp computes it."""
    return ((n * 1741647 + 1024 * 2**19) >> 19) - 1024


def exact_floor_log(x, base):
    """floor(log_base x) of a positive Fraction, exactly, from a guess
    within a few of it."""
    bits = x.numerator.bit_length() - x.denominator.bit_length()
    e = int(bits / math.log2(base))
    while Fraction(base) ** (e + 1) <= x:
        e += 1
    while Fraction(base) ** e > x:
        e -= 1
    return e


def scaled(k):
    """10^-k 2^(125 - e) exactly, and e."""
    t = Fraction(10) ** -k
    e = exact_floor_log(t, 2)
    return t * Fraction(2) ** (125 - e), e


def table():
    return [int(scaled(k)[0]) + 1 for k in range(K_MIN, K_MAX + 1)]


def walk(p, m, b):
    """Lower bounds of the least residue jp mod m, and of m less the
    greatest, over 1 <= j <= b < m, gcd(p, m) = 1.  The lattice of the
    points (j, jp mod m) has the basis x = (jx, rx), y = (jy, -ry) with
    rx, ry > 0, jx, jy >= 0 (first (1, p), (0, -m)); a point a x + b y
    with j > 0 and a residue strictly between -ry and rx has a, b >= 1
    (the other signs give j <= 0 or a residue outside), so j >= jx + jy.
    Each step replaces the longer of rx, ry by their difference, which
    keeps a basis; once jx + jy > b, no j <= b has a residue in (-ry, rx)."""
    jx, rx, jy, ry = 1, p % m, 0, m
    while jx + jy <= b:
        room = (b - jx - jy)
        if rx < ry:
            n = min((ry - 1) // rx, room // jx + 1)
            jy, ry = jy + n * jx, ry - n * rx
        else:
            n = min(rx // ry, room // jy + 1)
            jx, rx = jx + n * jy, rx - n * ry
    return rx, ry


def walk_holds():
    """The walk's bounds against every j, on small cases."""
    import random
    rng = random.Random(1)
    for _ in range(2000):
        m = rng.randint(2, 3000)
        p = rng.randint(1, m - 1)
        if math.gcd(p, m) != 1:
            continue
        b = rng.randint(1, m - 1)
        rx, ry = walk(p, m, b)
        res = [j * p % m for j in range(1, b + 1)]
        assert min(res) >= rx and min(m - r for r in res) >= ry, (p, m, b)


def fraction_bounds(alpha, b):
    """Lower bounds of the least nonzero fraction of j alpha and of 1
    less the greatest, over 1 <= j <= b."""
    p, m = alpha.numerator, alpha.denominator
    if m <= 2**64:
        return Fraction(1, m), Fraction(1, m)
    rx, ry = walk(p, m, b)
    return Fraction(rx, m), Fraction(ry, m)


def check_exponent(q, g, asymmetric):
    """Steps 1 to 4 for exponent q; the least margin over 2^-66."""
    v = Fraction(2) ** q
    if asymmetric:
        k = floor_log10_three_quarters_pow2(q)
        assert k == exact_floor_log(v * Fraction(3, 4), 10), q
        cps = [2**54 - 1, 2**54, 2**54 + 2]
        top = max(cps)
    else:
        k = floor_log10_pow2(q)
        assert k == exact_floor_log(v, 10), q
        top = 2**55 - 2
    gk = g[k - K_MIN]
    exact, e = scaled(k)
    assert e == floor_log2_pow10(-k), k
    h = q + e + 2
    assert 1 <= h and (top << h) < 2**60, (q, h)
    eps = Fraction(top << h) * (gk - exact) / 2**127
    assert 0 < eps < TAU, q
    gamma = v * Fraction(10) ** -k
    if asymmetric:
        lows = []
        for cp in cps:
            x = cp * gamma
            f = x - (x.numerator // x.denominator)
            if f != 0:
                lows.append(min(f, 1 - f))
        low = min(lows) if lows else Fraction(1)
    else:
        b = 2**54 + 1
        below, above = fraction_bounds(2 * gamma, b)
        low = min(below, above)
    assert low >= TAU, (q, float(low))
    return low / TAU


def emit(g, out):
    out.write("/*\n * Made by pow10_wide.py, which proves what round_trip.cpp takes of it:\n"
              " * change that script, not this file.\n */\n")
    out.write('#include "pow10.h"\n\n')
    out.write("const uint64_t text_pow10_wide[%d][2] = {\n" % len(g))
    for k, x in zip(range(K_MIN, K_MAX + 1), g):
        out.write("\t{0x%016x, 0x%016x},\t/* %d */\n" % (x >> 64, x & (2**64 - 1), k))
    out.write("};\n")


def main():
    g = table()
    assert all(2**125 < x <= 2**126 for x in g)
    if len(sys.argv) == 1:
        emit(g, sys.stdout)
        return
    if len(sys.argv) != 3 or sys.argv[1] != "--check":
        sys.exit(__doc__)
    import io
    want = io.StringIO()
    emit(g, want)
    with open(sys.argv[2]) as f:
        if f.read() != want.getvalue():
            sys.exit("%s is not the table that pow10_wide.py makes" % sys.argv[2])
    walk_holds()
    least = None
    for q in range(Q_MIN, Q_MAX + 1):
        for asym in (False, True) if q > Q_MIN else (False,):
            m = check_exponent(q, g, asym)
            if least is None or m < least[0]:
                least = (m, q, asym)
    print("every exponent holds; the least fraction is %.3g times 2^-66 (q = %d%s)" %
          (float(least[0]), least[1], ", c = 2^52" if least[2] else ""))


if __name__ == "__main__":
    main()
