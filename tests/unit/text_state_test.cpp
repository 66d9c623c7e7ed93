// The state that the fast path needs: a decimal comma makes every
// number the C library's, from the next batch on.
#include "text_test.h"

namespace {

#ifdef __GLIBC__

// A decimal comma, from a locale of the test's own, so that the test
// runs wherever glibc does: de_DE, compiled by localedef into a scratch
// folder that LOCPATH then names.  localedef comes with glibc (libc-bin),
// the locale's source with the locales package.  The locale's files are
// in the byte order of the program that loads them, which a cross
// build's localedef, the build machine's, would not give by itself.
class NumberText : public ::testing::Test {
protected:
	void SetUp() override
	{
		const char *tmp = std::getenv("TMPDIR");
		std::string t = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") +
		    "/cos_series_locale.XXXXXX";
		ASSERT_NE(nullptr, mkdtemp(t.data())) << t << ": " << std::strerror(errno);
		dir_ = t;
		std::string out = dir_ + "/de_DE.UTF-8";
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
		const char *order = "--big-endian";
#else
		const char *order = "--little-endian";
#endif
		const char *argv[] = {"localedef", order, "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
		pid_t pid;
		int err = posix_spawnp(&pid, "localedef", nullptr, nullptr,
		    const_cast<char *const *>(argv), environ);
		ASSERT_EQ(0, err) << "localedef: " << std::strerror(err);
		int status;
		ASSERT_EQ(pid, waitpid(pid, &status, 0)) << std::strerror(errno);
		ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
		    << "localedef " << order << " -i de_DE -f UTF-8 " << out << ": status " << status;
		const char *old = std::getenv("LOCPATH");
		had_locpath_ = old != nullptr;
		if (had_locpath_)
			saved_locpath_ = old;
		ASSERT_EQ(0, setenv("LOCPATH", dir_.c_str(), 1));
		saved_locale_ = std::setlocale(LC_NUMERIC, nullptr);
	}

	void TearDown() override
	{
		if (!saved_locale_.empty())
			std::setlocale(LC_NUMERIC, saved_locale_.c_str());
		text_begin_batch();
		if (had_locpath_)
			setenv("LOCPATH", saved_locpath_.c_str(), 1);
		else
			unsetenv("LOCPATH");
		if (!dir_.empty())
			nftw(dir_.c_str(), [](const char *path, const struct stat *, int, struct FTW *) {
				return std::remove(path);
			}, 8, FTW_DEPTH | FTW_PHYS);
	}

	std::string dir_, saved_locale_, saved_locpath_;
	bool had_locpath_ = false;
};

TEST_F(NumberText, DecimalComma)
{
	ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
	text_begin_batch();
	ASSERT_STREQ(",", std::localeconv()->decimal_point);
	auto r = same_lines(7, 0.0625, -1.5);
	double v = 0;
	bool dot = read_real("1.5", 3, &v), comma = read_real("1,5", 3, &v);
	std::setlocale(LC_NUMERIC, saved_locale_.c_str());
	text_begin_batch();
	EXPECT_TRUE(r);
	EXPECT_FALSE(dot);
	EXPECT_TRUE(comma);
	EXPECT_EQ(v, 1.5);
}

// A batch keeps the state that it began in: a change of locale within
// it is not seen, since no number looks again; the next batch sees it.
TEST_F(NumberText, OneLookEachBatch)
{
	const line_format result = line_format_of("Case %d: cos(%.3lf) = %.12lf\n"),
	    cosn = line_format_of("CosN: %lf\n");
	char buf[text_line_max];
	number_text t;
	double v = 0;
	text_begin_batch();
	ASSERT_NE(nullptr, std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
	put_line(buf, sizeof buf, result, 7, 0.0625, -1.5);
	std::string old_result = buf;
	number_text_of(t, 0.5, 6);
	put_line(buf, sizeof buf, cosn, t);
	std::string old_cosn = buf;
	bool old_dot = read_real("1.5", 3, &v);
	text_begin_batch();
	put_line(buf, sizeof buf, result, 7, 0.0625, -1.5);
	std::string new_result = buf;
	number_text_of(t, 0.5, 6);
	put_line(buf, sizeof buf, cosn, t);
	std::string new_cosn = buf;
	bool new_dot = read_real("1.5", 3, &v), new_comma = read_real("1,5", 3, &v);
	std::setlocale(LC_NUMERIC, saved_locale_.c_str());
	text_begin_batch();
	EXPECT_EQ("Case 7: cos(0.062) = -1.500000000000\n", old_result);
	EXPECT_EQ("CosN: 0.500000\n", old_cosn);
	EXPECT_TRUE(old_dot);
	EXPECT_EQ("Case 7: cos(0,062) = -1,500000000000\n", new_result);
	EXPECT_EQ("CosN: 0,500000\n", new_cosn);
	EXPECT_FALSE(new_dot);
	EXPECT_TRUE(new_comma);
}


#endif

}  // namespace
