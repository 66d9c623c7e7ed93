// The result file's open policy: it is truncated only once it is known
// to be no other stream of the run and no stop was asked for.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "batch_harness.h"
#include "platform.h"
#include "run.h"

namespace {

// A result file of the test's own, in the working directory, that holds
// "old\n" to begin with.
class OpenResult : public ::testing::Test {
protected:
	std::string name = std::string("open_result_") +
	    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat";
	batch_files f;

	void SetUp() override
	{
		std::FILE *fp = std::fopen(name.c_str(), "wb");
		ASSERT_NE(nullptr, fp);
		ASSERT_EQ(4u, std::fwrite("old\n", 1, 4, fp));
		ASSERT_EQ(0, std::fclose(fp));
		f.outname = name.c_str();
	}
	void TearDown() override { std::remove(name.c_str()); }

	std::string text()
	{
		std::string s;
		if (std::FILE *fp = std::fopen(name.c_str(), "rb")) {
			for (int c; (c = std::getc(fp)) != EOF;)
				s += static_cast<char>(c);
			std::fclose(fp);
		}
		return s;
	}
};

TEST_F(OpenResult, TruncatesAFileOfItsOwn)
{
	static const volatile std::sig_atomic_t stop = 0;
	std::FILE *in = scratch_file();
	ASSERT_NE(nullptr, in);
	const char *why = "unset";
	int fd = open_result(f, fileno(in), &stop, why);
	ASSERT_NE(-1, fd);
	EXPECT_EQ(nullptr, why);
	close_fd(fd);
	EXPECT_EQ("", text());
	std::fclose(in);
}

TEST_F(OpenResult, AStopLeavesTheFileAsItWas)
{
	static const volatile std::sig_atomic_t stop = SIGINT;
	std::FILE *in = scratch_file();
	ASSERT_NE(nullptr, in);
	const char *why = "unset";
	EXPECT_EQ(-1, open_result(f, fileno(in), &stop, why));
	EXPECT_EQ(nullptr, why);
	EXPECT_EQ("old\n", text());
	std::fclose(in);
}

TEST_F(OpenResult, TheCaseFileIsRefused)
{
	static const volatile std::sig_atomic_t stop = 0;
	std::FILE *in = std::fopen(name.c_str(), "r");
	ASSERT_NE(nullptr, in);
	const char *why = nullptr;
	EXPECT_EQ(-1, open_result(f, fileno(in), &stop, why));
	EXPECT_STREQ("is the case file", why);
	EXPECT_EQ("old\n", text());
	std::fclose(in);
}

}  // namespace
