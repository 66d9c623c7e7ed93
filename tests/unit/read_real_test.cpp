// The reader of reals: read_real gives strtod's verdict and value bits,
// for millions of generated tokens, midpoints and extremes included; the
// short way of a case's fields (short_real) and the scans agree with
// it; a short table pins what a reader should see.
#include "text_test.h"

namespace {

#ifdef __GLIBC__


constexpr std::uint64_t untouched = 0x7ff4deadbeef0123u;

// read_real against strtod on the same NUL-terminated token: the same
// verdict, the same value bits, and *v untouched on a refusal.
::testing::AssertionResult
same_reading(const std::string &tok)
{
	char *end;
	double want = std::strtod(tok.c_str(), &end);
	bool want_ok = !tok.empty() && end == tok.c_str() + tok.size();
	double got = from_bits(untouched);
	bool got_ok = read_real(tok.c_str(), tok.size(), &got);
	if (!want_ok)
		want = from_bits(untouched);
	if (got_ok == want_ok && std::memcmp(&got, &want, sizeof got) == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure()
	    << "token " << shown(tok) << " (" << tok.size() << " bytes)\n  strtod:    "
	    << (want_ok ? described(want) : "refused"s) << "\n  read_real: "
	    << (got_ok ? described(got) : "refused"s) << (got_ok || bits(got) == untouched ? "" : " (*v changed)");
}

TEST(ReadReal, HandWorked)
{
	struct Row {
		std::string tok;
		bool ok;
		double v;
	};
	const Row rows[] = {
	    {"1.23", true, 1.23},
	    {"-0.5", true, -0.5},
	    {"1e-06", true, 1e-6},
	    {"40", true, 40.0},
	    {"+0", true, 0.0},
	    {"-0", true, -0.0},
	    {"-0.0e5", true, -0.0},
	    {"007.50", true, 7.5},
	    {"5.", true, 5.0},
	    {".5", true, 0.5},
	    {"1.7976931348623157e308", true, DBL_MAX},
	    {"1.7976931348623158e308", true, DBL_MAX},	// below the midpoint to 2^1024
	    {"1.8e308", true, inf},
	    {"-1.8e308", true, -inf},
	    {"4.9e-324", true, DBL_TRUE_MIN},
	    {"2.4703282292062327e-324", true, 0.0},	// below half the least subnormal
	    {"2.4703282292062328e-324", true, DBL_TRUE_MIN},
	    {"1e-400", true, 0.0},
	    {"-1e-400", true, -0.0},
	    {"2.2250738585072011e-308", true, 0x0.fffffffffffffp-1022},
	    {"1e0000000000000000000001", true, 10.0},
	    {"1e-99999999999", true, 0.0},
	    {"", false, 0},
	    {"1e", false, 0},
	    {"1e+", false, 0},
	    {".", false, 0},
	    {"+", false, 0},
	    {"-", false, 0},
	    {"1.5x", false, 0},
	    {"1,5", false, 0},
	    {"--1", false, 0},
	    {"+-1", false, 0},
	    {"1 ", false, 0},
	    {"1\0"s, false, 0},
	    {"1\0002"s, false, 0},
	    {"nan\0"s, false, 0},
	    {"-inf\0inity"s, false, 0},
	};
	for (const Row &r : rows) {
		double v = from_bits(untouched);
		bool ok = read_real(r.tok.c_str(), r.tok.size(), &v);
		EXPECT_EQ(ok, r.ok) << shown(r.tok);
		EXPECT_EQ(bits(v), r.ok ? bits(r.v) : untouched) << shown(r.tok);
		EXPECT_TRUE(same_reading(r.tok));
	}
#if defined(__GLIBC__)
	// Infinities and NaNs, the sign bit set by '-': a quiet NaN's bits are
	// 0x7ff8000000000000.
	const struct {
		const char *tok;
		std::uint64_t bits;
	} specials[] = {
	    {"inf", 0x7ff0000000000000u},
	    {"+inf", 0x7ff0000000000000u},
	    {"-inf", 0xfff0000000000000u},
	    {"infinity", 0x7ff0000000000000u},
	    {"-infinity", 0xfff0000000000000u},
	    {"+infinity", 0x7ff0000000000000u},
	    {"INF", 0x7ff0000000000000u},
	    {"-InFiNiTy", 0xfff0000000000000u},
	    {"nan", 0x7ff8000000000000u},
	    {"+nan", 0x7ff8000000000000u},
	    {"-nan", 0xfff8000000000000u},
	    {"NaN", 0x7ff8000000000000u},
	    {"-NAN", 0xfff8000000000000u},
	    {"nan()", 0x7ff8000000000000u},
	};
	for (const auto &r : specials) {
		double v = from_bits(untouched);
		EXPECT_TRUE(read_real(r.tok, std::strlen(r.tok), &v)) << r.tok;
		EXPECT_EQ(r.bits, bits(v)) << r.tok;
		EXPECT_TRUE(same_reading(r.tok));
	}
	for (const char *tok : {"in", "infin", "infinit", "infinityy", "infx", "inf ", "+-inf", "nan(", "nana",
	         "nanx", "na", "-", "i"}) {
		double v = from_bits(untouched);
		EXPECT_FALSE(read_real(tok, std::strlen(tok), &v)) << tok;
		EXPECT_EQ(untouched, bits(v)) << tok;
		EXPECT_TRUE(same_reading(tok));
	}
	// glibc's strtod reads these; they are not the fast path's.
	for (const char *tok : {"inf", "-Infinity", "nan", "nan(123)", "-nan(1)", "infINITY", "NaN",
	         "0x1p3", " 1.5"}) {
		double v = 0;
		EXPECT_TRUE(read_real(tok, std::strlen(tok), &v)) << tok;
		EXPECT_TRUE(same_reading(tok));
	}
#endif
}

// Tokens with the look of numbers, generated.
class Tokens {
public:
	explicit Tokens(std::uint64_t seed) : rng_(seed) {}

	// A double as printf writes it, in one of several forms.
	std::string printed(double v)
	{
		char buf[512];
		int p = static_cast<int>(rng_() % 18);
		switch (rng_() % 4) {
		case 0:
			std::snprintf(buf, sizeof buf, "%.17g", v);
			break;
		case 1:
			std::snprintf(buf, sizeof buf, "%.*g", p, v);
			break;
		case 2:
			std::snprintf(buf, sizeof buf, "%.*E", p + 3, v);
			break;
		default:
			std::snprintf(buf, sizeof buf, "%.*f", p, v);
			break;
		}
		return buf;
	}

	// An optional sign, n digits with a '.' somewhere or none, and an
	// optional exponent, sometimes with leading zeros.
	std::string digits(std::size_t n)
	{
		std::string t = sign();
		std::size_t dot = rng_() % 3 == 0 ? n + 1 : static_cast<std::size_t>(rng_() % (n + 1));
		int zeros = rng_() % 4 == 0 ? static_cast<int>(rng_() % 5) : 0;
		t.append(static_cast<std::size_t>(zeros), '0');
		for (std::size_t i = 0; i < n; i++) {
			if (i == dot)
				t += '.';
			t += static_cast<char>('0' + rng_() % 10);
		}
		if (dot == n)
			t += '.';
		if (rng_() % 2) {
			t += rng_() % 2 ? 'e' : 'E';
			t += sign();
			int e = static_cast<int>(rng_() % 700);
			t += std::string(rng_() % 4 == 0 ? static_cast<std::size_t>(rng_() % 20) : 0, '0') + std::to_string(e);
		}
		return t;
	}

	std::string sign()
	{
		switch (rng_() % 4) {
		case 0:
			return "-";
		case 1:
			return "+";
		default:
			return "";
		}
	}

	// Short strings of the bytes numbers are made of, and a few others.
	std::string noise()
	{
		static const char alphabet[] = "0123456789012345+-..eE x,ni\0"
		    "ap";
		std::size_t n = 1 + static_cast<std::size_t>(rng_() % 12);
		std::string t;
		for (std::size_t i = 0; i < n; i++)
			t += alphabet[rng_() % (sizeof alphabet - 1)];
		return t;
	}

	std::mt19937_64 &rng() { return rng_; }

private:
	std::mt19937_64 rng_;
};

TEST(ReadReal, PrintedDoubles)
{
	Tokens gen(11);
	Values vals(12);
	for (int i = 0; i < 300000; i++) {
		double v = i % 2 ? vals.any_bits() : vals.uniform();
		if (std::isfinite(v)) {
			ASSERT_TRUE(same_reading(gen.printed(v)));
		}
	}
}

TEST(ReadReal, DigitStrings)
{
	Tokens gen(13);
	for (int i = 0; i < 300000; i++) {
		std::size_t n = 1 + static_cast<std::size_t>(gen.rng()() % (i % 10 == 0 ? 800 : 25));
		ASSERT_TRUE(same_reading(gen.digits(n)));
	}
}

// Short decimals with small exponents, which the fast path reads itself:
// up to 19 digits, around the 2^53 and 10^22 edges of exact reading.
TEST(ReadReal, ShortDecimals)
{
	Tokens gen(15);
	for (int i = 0; i < 600000; i++) {
		std::string t = gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 19));
		std::size_t e = t.find_first_of("eE");
		if (e != std::string::npos)
			t.resize(e);
		if (gen.rng()() % 2) {
			t += 'e';
			t += std::to_string(static_cast<int>(gen.rng()() % 61) - 30);
		}
		ASSERT_TRUE(same_reading(t));
	}
	for (const char *t : {"9007199254740992", "9007199254740993", "9007199254740994",
	         "9007199254740992e22", "1e22", "1e23", "1e-22", "1e-23", "4.5e-22",
	         "123456789012345678.9", "0.000000000000000000000000001", "0e999", "-0e-999",
	         "00000000000000000000000000000001.5"})
		EXPECT_TRUE(same_reading(t));
}

TEST(ReadReal, Noise)
{
	Tokens gen(14);
	for (int i = 0; i < 300000; i++)
		ASSERT_TRUE(same_reading(gen.noise()));
}

// The exact decimal midpoint between two neighbouring doubles, in full:
// the digits with a '.' at point (digits.size() for none).
struct Exact {
	std::string digits;
	std::size_t point;
};

// d's midpoint towards +inf, which long double holds exactly.
Exact
midpoint(double d)
{
	static_assert(LDBL_MANT_DIG >= 54 && LDBL_MAX_EXP > DBL_MAX_EXP);
	int e;
	std::frexp(d, &e);
	// The midpoint's last bit is half an ulp of d: 2^(e-54), or 2^-1075
	// for a subnormal.
	int low = d < DBL_MIN ? -1075 : e - 54;
	long double mid = static_cast<long double>(d) + std::ldexp(1.0L, low);
	int frac = low < 0 ? -low : 0;
	static std::vector<char> buf(4096);
	int n = std::snprintf(buf.data(), buf.size(), "%.*Lf", frac, mid);
	std::string s(buf.data(), static_cast<std::size_t>(n));
	std::size_t point = s.find('.');
	Exact x;
	if (point == std::string::npos) {
		x.digits = s;
		x.point = s.size();
	} else {
		x.digits = s.substr(0, point) + s.substr(point + 1);
		x.point = point;
	}
	return x;
}

// The number written with the digits in fixed or in scientific form.
std::string
written(const std::string &sign, const Exact &x, bool scientific)
{
	if (!scientific) {
		if (x.point == x.digits.size())
			return sign + x.digits;
		return sign + x.digits.substr(0, x.point) + "." + x.digits.substr(x.point);
	}
	std::size_t first = x.digits.find_first_not_of('0');
	if (first == std::string::npos)
		return sign + "0";
	std::size_t last = x.digits.find_last_not_of('0');
	std::string t = sign + x.digits[first] + "." + x.digits.substr(first + 1, last - first) + "e" +
	    std::to_string(static_cast<long>(x.point) - static_cast<long>(first) - 1);
	return t;
}

// The midpoint, and its last digit one up and one down, written both
// ways; one digit more just above it; and cut to 17 digits.
::testing::AssertionResult
same_near_midpoint(double d, std::mt19937_64 &rng)
{
	Exact x = midpoint(std::fabs(d));
	std::string sign = std::signbit(d) ? "-" : (rng() % 4 == 0 ? "+" : "");
	std::size_t last = x.digits.find_last_not_of('0');
	std::vector<Exact> near = {x};
	if (last != std::string::npos) {
		Exact up = x, down = x, more = x, cut = x;
		if (up.digits[last] < '9') {
			up.digits[last]++;
			near.push_back(up);
		}
		if (down.digits[last] > '0') {
			down.digits[last]--;
			near.push_back(down);
		}
		more.digits += "0001";	// past the point, even for an integer
		std::size_t keep = x.digits.find_first_not_of('0') + 17;
		for (std::size_t i = keep; i < cut.digits.size() && i < cut.point; i++)
			cut.digits[i] = '0';
		if (cut.digits.size() > std::max(keep, cut.point))
			cut.digits.resize(std::max(keep, cut.point));
		near.push_back(more);
		near.push_back(cut);
	}
	for (const Exact &e : near)
		for (bool scientific : {false, true})
			if (auto r = same_reading(written(sign, e, scientific)); !r)
				return r << "\n  near the midpoint above " << described(d);
	return ::testing::AssertionSuccess();
}

TEST(ReadReal, Midpoints)
{
	Values vals(15);
	std::mt19937_64 rng(16);
	for (int i = 0; i < 30000; i++) {
		double d;
		switch (i % 4) {
		case 0:
			d = vals.any_bits();
			break;
		case 1:
			d = vals.subnormal();
			break;
		default:
			d = vals.uniform() * std::pow(10.0, static_cast<double>(rng() % 40) - 20);
			break;
		}
		if (std::isfinite(d)) {
			ASSERT_TRUE(same_near_midpoint(d, rng));
		}
	}
	for (double d : {0.0, DBL_TRUE_MIN, DBL_MIN, std::nextafter(DBL_MIN, 0.0), 1.0, 0.1,
	         std::nextafter(DBL_MAX, 0.0), 0x1p-1022, 0x1p1023})
		ASSERT_TRUE(same_near_midpoint(d, rng));
}

TEST(ReadReal, Extremes)
{
	const char *extremes[] = {"1.7976931348623157e308", "1.7976931348623158e308",
	    "1.7976931348623159e308", "1.797693134862315807937289714053e308", "1.8e308",
	    "1e309", "1e400", "2.4703282292062327e-324", "2.4703282292062328e-324",
	    "2.47032822920623272088e-324", "4.9e-324", "5e-324", "1e-400", "1e-324",
	    "2.2250738585072011e-308", "2.2250738585072012e-308", "2.2250738585072014e-308",
	    "0e99999999999", "1e0000000000000000000001", "1e-99999999999", "1e99999999999",
	    "0.000000000000000000000000000000000000000001e42", "9007199254740993",
	    "9007199254740992.5", "0", "00000", "0.", ".0", "1E5", "1e+5", "1e-5", "123456789012345678901234567890"};
	for (const char *t : extremes)
		for (const char *prefix : {"", "+", "-", "00", "-000", "+0"}) {
			ASSERT_TRUE(same_reading(prefix + std::string(t)));
		}
	const std::string not_plain[] = {"1e", "1e+", "1e-", ".", "+", "-", "e5", ".e5", "+.e1",
	    "inf", "-inf", "infinity", "nan", "-nan", "nan(123)", "0x1p3", "0x", "0X1P-3",
	    "1.5x", "1,5", "--1", "+-1", "-+1", "1..5", "1.5.", "1e5.5", "1e5e5", " 1", "1 ",
	    "\t1", "1_000", "1e 5", "", "\0"s, "1\0"s, "1\0002"s, "\0001"s, "1.5\0e3"s};
	for (const std::string &t : not_plain)
		ASSERT_TRUE(same_reading(t));
}

// strtod rounds as the rounding mode says; the fast path is proven for
// rounding to nearest alone, so it must step aside.
TEST(ReadReal, RoundingModes)
{
	Tokens gen(17);
	EXPECT_TRUE(in_other_rounding_modes([&] {
		return same_reading(gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 30)));
	}));
}

// short_real on a token followed by a space and the reader's NULs: when
// it takes the whole token, strtod takes it too, with the same value bits.
::testing::AssertionResult
same_short(const std::string &tok, int &taken)
{
	std::string b = tok + ' ' + std::string(8, '\0');
	double got = from_bits(untouched);
	const char *s = short_real(b.c_str(), &got);
	if (s != b.c_str() + tok.size())
		return ::testing::AssertionSuccess();
	taken++;
	char *end;
	double want = std::strtod(tok.c_str(), &end);
	if (end == tok.c_str() + tok.size() && bits(got) == bits(want))
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "token " << shown(tok) << "\n  strtod:     "
	    << (end == tok.c_str() + tok.size() ? described(want) : "refused"s)
	    << "\n  short_real: " << described(got);
}

TEST(ShortReal, AsStrtod)
{
	Tokens gen(18);
	Values vals(19);
	int taken = 0;
	text_begin_batch();
	ASSERT_TRUE(text_plain());
	for (int i = 0; i < 300000; i++) {
		std::string t;
		switch (i % 3) {
		case 0:
			t = gen.digits(1 + static_cast<std::size_t>(gen.rng()() % 18));
			break;
		case 1:
			t = gen.noise();
			break;
		default:
			t = gen.printed(vals.uniform());
			break;
		}
		ASSERT_TRUE(same_short(t, taken));
	}
	EXPECT_GT(taken, 50000);
}

// The words and their neighbours, with each sign: short_real takes
// "inf", "infinity" and "nan", 9 tokens in all, each with strtod's bits.
TEST(ShortReal, WordsAsStrtod)
{
	int taken = 0;
	text_begin_batch();
	ASSERT_TRUE(text_plain());
	for (const char *sign : {"", "+", "-"})
		for (const char *word : {"inf", "infinity", "nan", "INF", "Infinity", "NaN", "nAn", "nan()",
		         "nan(1)", "nan(", "infx", "nanx", "in", "na", "infinit", "infinityx", "infINITY",
		         "infin", "i", "n"})
			ASSERT_TRUE(same_short(sign + std::string(word), taken));
	EXPECT_EQ(9, taken);
}

// What short_real takes, up to where it stops; the rest is read_real's.
TEST(ShortReal, HandWorked)
{
	struct Row {
		const char *tok;
		bool taken;
		double v;
	};
	const Row rows[] = {
	    {"-4.00", true, -4.0},
	    {"+0.04", true, 0.04},
	    {"1e-06", true, 1e-6},
	    {"1E+2", true, 100.0},
	    {"5.", true, 5.0},
	    {".5", true, 0.5},
	    {"-0", true, -0.0},
	    {"inf", true, inf},
	    {"-inf", true, -inf},
	    {"123456789012345", true, 123456789012345.0},	// 15 digits
	    {"0.00000000000001", true, 1e-14},
	    {"1234567890123456", false, 0},	// 16 digits
	    {"1.234567890123456", false, 0},
	    {"1e9999", false, 0},	// 10^9999 is not exact
	    {"1e00001", true, 10.0},	// the exponent's value counts, not its digits
	    {"25e-000000002", true, 0.25},
	    {"1e10000", false, 0},	// past 9999: strtod's
	    {"0e10000", false, 0},
	    {"1e", false, 0},
	    {"1e+", false, 0},
	    {".", false, 0},
	    {"-", false, 0},
	    // The words, in lower case after an optional sign; a quiet NaN's
	    // bits are 0x7ff8000000000000, with the sign bit for '-'.
	    {"infinity", true, inf},
	    {"-infinity", true, -inf},
	    {"+inf", true, inf},
	    {"nan", true, from_bits(0x7ff8000000000000u)},
	    {"+nan", true, from_bits(0x7ff8000000000000u)},
	    {"-nan", true, from_bits(0xfff8000000000000u)},
	    // Other cases are strtod's, by the locale; so are a payload and
	    // anything that goes on past a word or stops short of one.
	    {"NaN", false, 0},
	    {"-NAN", false, 0},
	    {"Inf", false, 0},
	    {"-INF", false, 0},
	    {"infINITY", false, 0},
	    {"nan()", false, 0},
	    {"nan(1)", false, 0},
	    {"nanx", false, 0},
	    {"infx", false, 0},
	    {"infinit", false, 0},
	    {"infinityx", false, 0},
	    {"na", false, 0},
	    {"in", false, 0},
	    {"n", false, 0},
	    {"--nan", false, 0},
	    {"+-inf", false, 0},
	    {".nan", false, 0},
	    {"-.inf", false, 0},
	    {"1nan", false, 0},
	};
	text_begin_batch();
	for (const Row &r : rows) {
		std::string b = r.tok + " "s + std::string(8, '\0');
		double v = from_bits(untouched);
		const char *s = short_real(b.c_str(), &v);
		bool taken = s == b.c_str() + std::strlen(r.tok);
		EXPECT_EQ(r.taken, taken) << r.tok;
		if (r.taken) {
			EXPECT_EQ(bits(r.v), bits(v)) << r.tok;
		}
	}
}

#endif


// The bytes around the digits: '/' and ':' beside '0' and '9', bytes
// past '9', runs of 7, 8, 9 and 16 digits, a second '.', and more
// digits than 64 bits hold.
TEST(ScanDecimal, HandWorked)
{
	struct Row {
		std::string bytes;
		std::size_t stop;
		std::uint64_t w;
		std::size_t digits, frac;
	};
	const Row rows[] = {
	    {"/1", 0, 0, 0, 0},
	    {"0/", 1, 0, 1, 0},
	    {"9:", 1, 9, 1, 0},
	    {":9", 0, 0, 0, 0},
	    {"12\xfa" "34", 2, 12, 2, 0},
	    {"\xff" "1", 0, 0, 0, 0},
	    {"1234567", 7, 1234567, 7, 0},
	    {"12345678", 8, 12345678, 8, 0},
	    {"123456789", 9, 123456789, 9, 0},
	    {"1234567890123456x", 16, 1234567890123456, 16, 0},
	    {"-1234567.1234567890", 19, 12345671234567890, 17, 10},
	    {"+.5.", 3, 5, 1, 1},
	    {"18446744073709551617", 20, 1, 20, 0},	// 2^64 + 1, modulo 2^64
	};
	for (const Row &r : rows) {
		std::string b = r.bytes + std::string(8, '\0');
		decimal_scan d;
		const char *s = scan_decimal(b.c_str(), d);
		EXPECT_EQ(r.stop, static_cast<std::size_t>(s - b.c_str())) << shown(r.bytes);
		EXPECT_EQ(r.w, d.w) << shown(r.bytes);
		EXPECT_EQ(r.digits, d.digits) << shown(r.bytes);
		EXPECT_EQ(r.frac, d.frac) << shown(r.bytes);
	}
}


// head, '.', n digits ('0' + (j step + n) % 10 for the j-th), stop, a
// second run of digits that no scan may take, and NULs to load.
std::string
point_bytes(const std::string &head, int n, int step, char stop)
{
	std::string digits;
	for (int j = 0; j < n; j++)
		digits += static_cast<char>('0' + (j * step + n) % 10);
	return head + "." + digits + stop + "345" + std::string(16, '\0');
}

// scan_decimal<true> scans what scan_decimal scans, bytes 8 at a time after
// the '.': runs of 0 to 20 digits, ended by each byte beside the digits
// ('/' and ':'), a NUL, a space, a second '.', and bytes with the top
// bit set ('0' + 0x80 among them), at every offset of a load, and with
// a second run after the stop that the scan must not take.
TEST(ScanDecimalWide, AsScanDecimal)
{
	const char stops[] = {'/', ':', '\0', ' ', '.', 'e', static_cast<char>(0xb0),
	    static_cast<char>(0xb9), static_cast<char>(0xff)};
	const std::string heads[] = {"", "-", "+", "0", "12", "-7"};
	for (const std::string &head : heads)
		for (int n = 0; n <= 20; n++)
			for (char stop : stops) {
				std::string b = point_bytes(head, n, 7, stop);
				std::string digits = b.substr(head.size() + 1, static_cast<std::size_t>(n));
				decimal_scan want, got;
				const char *we = scan_decimal(b.c_str(), want);
				const char *ge = scan_decimal<true>(b.c_str(), got);
				ASSERT_EQ(we - b.c_str(), ge - b.c_str()) << head << " " << n << " " << int(stop);
				EXPECT_EQ(want.w, got.w) << head << "." << digits;
				EXPECT_EQ(want.digits, got.digits);
				EXPECT_EQ(want.frac, got.frac);
				EXPECT_EQ(want.neg, got.neg);
				EXPECT_EQ(want.point, got.point);
			}
}

// The short shape that scan_point takes: an optional '-', a digit, '.',
// and 1 to 7 digits from one load, w their value; any other is refused.
struct PointCase {
	const char *bytes;
	int stop;	// where the scan ends; -1: refused
	std::uint64_t w;
	std::size_t frac;
	bool neg;
};

void
PrintTo(const PointCase &c, std::ostream *os)
{
	*os << shown(c.bytes);
}

class ScanPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(ScanPoint, HandWorked)
{
	const PointCase &c = GetParam();
	std::string b = c.bytes + std::string(16, '\0');
	decimal_scan d;
	const char *s = scan_point(b.c_str(), d);
	if (c.stop < 0) {
		EXPECT_EQ(nullptr, s);
		return;
	}
	ASSERT_NE(nullptr, s);
	EXPECT_EQ(c.stop, s - b.c_str());
	EXPECT_EQ(c.w, d.w);
	EXPECT_EQ(c.frac, d.frac);
	EXPECT_EQ(c.frac + 1, d.digits);
	EXPECT_EQ(c.neg, d.neg);
	EXPECT_TRUE(d.point);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScanPoint, ::testing::Values(PointCase{"0.5 ", 3, 5, 1, false},
    PointCase{"-0.422801 ", 9, 422801, 6, true}, PointCase{"9.9999999 ", 9, 99999999, 7, false},
    PointCase{"-9.1234567e", 10, 91234567, 7, true}, PointCase{"5.24e-11", 4, 524, 2, false},
    PointCase{"-0.000000", 9, 0, 6, true}, PointCase{"1.2", 3, 12, 1, false},
    PointCase{"1.0/", 3, 10, 1, false}, PointCase{"1.9:", 3, 19, 1, false},
    PointCase{"0.12345678 ", -1, 0, 0, false}, PointCase{"0. ", -1, 0, 0, false},
    PointCase{"0.x", -1, 0, 0, false}, PointCase{"+0.5 ", -1, 0, 0, false},
    PointCase{"--0.5 ", -1, 0, 0, false}, PointCase{"-.5 ", -1, 0, 0, false},
    PointCase{"10.5 ", -1, 0, 0, false}, PointCase{"/.5 ", -1, 0, 0, false},
    PointCase{":.5 ", -1, 0, 0, false}, PointCase{"5,5 ", -1, 0, 0, false},
    PointCase{"5 ", -1, 0, 0, false}, PointCase{"", -1, 0, 0, false}));

// What scan_point takes, scan_decimal<true> scans alike: heads with and
// without a sign and of one and two digits, 0 to 9 decimals, each stop.
TEST(ScanPoint, AsScanDecimal)
{
	const char stops[] = {'/', ':', '\0', ' ', '.', 'e', static_cast<char>(0xb0)};
	int taken = 0;
	for (const std::string head : {"0", "7", "-3", "+3", "12", "-"})
		for (int n = 0; n <= 9; n++)
			for (char stop : stops) {
				std::string b = point_bytes(head, n, 3, stop);
				decimal_scan want, got;
				const char *we = scan_decimal<true>(b.c_str(), want);
				const char *ge = scan_point(b.c_str(), got);
				bool shape = (head == "0" || head == "7" || head == "-3") && n >= 1 && n <= 7;
				ASSERT_EQ(shape, ge != nullptr) << b;
				if (!shape)
					continue;
				taken++;
				EXPECT_EQ(we, ge) << b;
				EXPECT_EQ(want.w, got.w) << b;
				EXPECT_EQ(want.digits, got.digits) << b;
				EXPECT_EQ(want.frac, got.frac) << b;
				EXPECT_EQ(want.neg, got.neg) << b;
			}
	EXPECT_EQ(3 * 7 * 7, taken);
}

}  // namespace
