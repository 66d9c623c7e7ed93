# Writes a random case file: a count, then cases in varied spellings.
# Most are well formed; some are huge, subnormal, exact ties at the
# printed decimals, non-finite, hex, long or malformed, and now and then
# the count is off or the file ends early.
# With windows=1 the common tolerances are spelled as msvcrt reads
# them: it takes no inf or nan.
# Usage: awk -v seed=N -v n=CASES [-v windows=1] -f random_cases.awk
function pick(a, k) { return a[int(rand() * k) + 1] }
function mantissa(   d, s, i) {
  d = int(rand() * 18) + 1
  s = int(rand() * 10)
  for (i = 1; i < d; i++) s = s int(rand() * 10)
  if (rand() < 0.5) s = substr(s, 1, int(d / 2)) "." substr(s, int(d / 2) + 1)
  return s
}
function real(   r, e) {
  r = rand()
  if (r < 0.40) return sprintf("%.*f", int(rand() * 4), (rand() - 0.5) * 20)
  if (r < 0.50) { e = int(rand() * 700) - 350; return mantissa() "e" e }
  if (r < 0.58) return pick(ties, nties)
  if (r < 0.585) return pick(odd, nodd)
  if (r < 0.64) return sprintf("%s%d", rand() < 0.5 ? "-" : "", int(rand() * 2^31))
  if (r < 0.69) return sprintf("%.17g", (rand() - 0.5) * 10^(int(rand() * 40) - 20))
  if (r < 0.6905) return pick(bad, nbad)
  return mantissa()
}
BEGIN {
  srand(seed)
  nties = split("0.0005 -0.0005 0.0015 2.5e-7 0.0000005 1.0000005 0.0625 0.03125 " \
    "0.5000000000005 -0.0000000000005 0.1 0.7 1e-300 4.9e-324 2.2250738585072014e-308 " \
    "9.2233720368547758e18 9223372036854775807 1e22 1e23 1.7976931348623157e308 " \
    "0.00049999999999999999 0.000500000000000000001", ties)
  nodd = split("inf -inf nan -nan infinity NAN 0x1p-3 0x1.8p1 1d0 1D-2 +1 -0 +.5 5. 1e999 -1e999 " \
    "1e-999 00000000000000000000000001 0.000000000000000000000000000000000000000000001", odd)
  nbad = split("x 1e 1e+ . -- 1,5 0x 2\\xff 1..2 e5 +-1 \\x00", bad)
  count = n
  r = rand()
  if (r < 0.02) count = n + int(rand() * 5) + 1
  else if (r < 0.04) count = n - int(rand() * n)
  else if (r < 0.045) count = -1
  print count
  for (i = 0; i < n; i++) {
    r = rand()
    t = r < 0.55 ? 1 : r < 0.97 ? 2 : r < 0.985 ? 3 : 0
    if (t == 1) p = rand() < 0.8 ? int(rand() * 40) - 3 : real()
    else if (t == 2) p = rand() < 0.7 ? pick(deltas, split(windows ? "1 0.5 1e-6 0 -1 1e999 1e-12 2 -1e999 1e300" : "1 0.5 1e-6 0 -1 inf 1e-12 2 nan 1e300", deltas)) : real()
    else p = real()
    sep = rand() < 0.9 ? " " : rand() < 0.5 ? "\t" : "\r\n"
    printf "%d%s%s%s%s\n", t, sep, real(), sep, p
  }
  if (rand() < 0.02) printf "2 0.5"
}
