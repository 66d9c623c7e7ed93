// The result file's open policy, through the run: it is truncated only
// once it is known to be no other stream of the run and no stop was
// asked for.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "batch_harness.h"
#include "diag.h"
#include "platform.h"
#include "run.h"

namespace {

// A file of the test's own, in the working directory, that holds "old\n"
// to begin with, and a case file with no case.
class OpenResult : public ::testing::Test {
protected:
	std::string name = std::string("open_result_") +
	    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat";
	std::string cases = name + ".in";

	static void put(const std::string &file, const char *text)
	{
		std::FILE *fp = std::fopen(file.c_str(), "wb");
		ASSERT_NE(nullptr, fp);
		ASSERT_EQ(0, std::fputs(text, fp) < 0);
		ASSERT_EQ(0, std::fclose(fp));
	}
	void SetUp() override
	{
		put(name, "old\n");
		put(cases, "0\n");
	}
	void TearDown() override
	{
		std::remove(name.c_str());
		std::remove(cases.c_str());
	}
};

TEST_F(OpenResult, TruncatesAFileOfItsOwn)
{
	batch_run got = run_batch_named(cases.c_str(), name.c_str());
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("", got.out);
	EXPECT_EQ("", got.err);
	EXPECT_EQ(status_ok, got.status);
}

TEST_F(OpenResult, AStopLeavesTheFileAsItWas)
{
	static const volatile std::sig_atomic_t stop = SIGINT;
	batch_run got = run_batch_named(cases.c_str(), name.c_str(), &stop);
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("old\n", got.out);
	EXPECT_EQ("", got.err);
}

TEST_F(OpenResult, TheCaseFileIsRefused)
{
	batch_run got = run_batch_named(name.c_str(), name.c_str());
	ASSERT_TRUE(got.ok);
	EXPECT_EQ("old\n", got.out);
	EXPECT_EQ("cos_series: " + name + ": is the case file\n", got.err);
	EXPECT_EQ(status_io_error, got.status);
}

// A stop that comes once the case file has been read, while the outputs
// open, leaves them as they were: the last look before they are
// truncated.
TEST_F(OpenResult, AStopWhileTheyOpenLeavesTheFile)
{
	static const volatile std::sig_atomic_t stop = SIGINT;
	std::FILE *in = scratch_file();
	ASSERT_NE(nullptr, in);
	run_request q;
	q.results = name.c_str();
	int fd[1 + side_count];
	const char *bad = nullptr, *why = "unset";
	EXPECT_FALSE(open_outputs(q, fileno(in), &stop, fd, bad, why));
	EXPECT_EQ(nullptr, why);
	std::fclose(in);
	batch_run got = run_batch_named(cases.c_str(), name.c_str(), &stop);
	EXPECT_EQ("old\n", got.out);
}

}  // namespace
