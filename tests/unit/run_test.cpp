// The result file's open policy, through the run: it is truncated only
// once it is known to be no other stream of the run and no stop was
// asked for; a file that the run made is removed again, if it is still
// that file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "batch_harness.h"
#include "diag.h"
#include "platform.h"
#include "run.h"

#ifndef _WIN32
#include <unistd.h>
#endif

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

// The outputs of q opened with a stop asked for, once the case file has
// been read: refused for the stop alone.
void
open_stopped(const run_request &q)
{
	static const volatile std::sig_atomic_t stop = SIGINT;
	std::FILE *in = scratch_file();
	ASSERT_NE(nullptr, in);
	int fd[1 + side_count];
	const char *bad = nullptr, *why = "unset";
	EXPECT_FALSE(open_outputs(q, fileno(in), &stop, fd, bad, why));
	EXPECT_EQ(nullptr, why);
	std::fclose(in);
}

// A stop that comes once the case file has been read, while the outputs
// open, leaves them as they were: the last look before they are
// truncated.
TEST_F(OpenResult, AStopWhileTheyOpenLeavesTheFile)
{
	static const volatile std::sig_atomic_t stop = SIGINT;
	run_request q;
	q.results = name.c_str();
	open_stopped(q);
	batch_run got = run_batch_named(cases.c_str(), name.c_str(), &stop);
	EXPECT_EQ("old\n", got.out);
}

// The files a run makes, which a refused run removes again: a file that
// was there is none of them, and a file put in the place of one stays.
class MadeFile : public OpenResult {
protected:
	std::string other = name + ".other";

	// The bytes of file, or "(none)" where there is none.
	static std::string text(const std::string &file)
	{
		std::FILE *fp = std::fopen(file.c_str(), "rb");
		if (fp == nullptr)
			return "(none)";
		std::string s;
		for (int c; (c = std::getc(fp)) != EOF;)
			s += static_cast<char>(c);
		std::fclose(fp);
		return s;
	}
	void SetUp() override
	{
		std::remove(name.c_str());
		std::remove(other.c_str());
	}
	void TearDown() override
	{
		OpenResult::TearDown();
		std::remove(other.c_str());
	}
};

TEST_F(MadeFile, ANewOneIsRemoved)
{
	bool busy = true, made = false;
	int fd = open_alone(name.c_str(), busy, made);
	ASSERT_NE(-1, fd);
	EXPECT_FALSE(busy);
	EXPECT_TRUE(made);
	discard_made(fd, name.c_str());
	EXPECT_EQ("(none)", text(name));
}

TEST_F(MadeFile, OneThatWasThereIsNotMade)
{
	put(name, "old\n");
	bool busy = true, made = true;
	int fd = open_alone(name.c_str(), busy, made);
	ASSERT_NE(-1, fd);
	EXPECT_FALSE(busy);
	EXPECT_FALSE(made);
	close_fd(fd);
	EXPECT_EQ("old\n", text(name));
}

// A stop while the outputs open leaves none that the run made.
TEST_F(MadeFile, AStopWhileTheyOpenMakesNone)
{
	run_request q;
	q.results = name.c_str();
	q.report = other.c_str();
	open_stopped(q);
	EXPECT_EQ("(none)", text(name));
	EXPECT_EQ("(none)", text(other));
}

#ifndef _WIN32
// On Windows the run's handle lets no one rename over the file.
TEST_F(MadeFile, AnothersInItsPlaceStays)
{
	bool busy, made;
	int fd = open_alone(name.c_str(), busy, made);
	ASSERT_NE(-1, fd);
	ASSERT_TRUE(made);
	put(other, "another's\n");
	ASSERT_EQ(0, std::rename(other.c_str(), name.c_str()));
	discard_made(fd, name.c_str());
	EXPECT_EQ("another's\n", text(name));
}

// A link in its place, even to the file made, is not the file made.
TEST_F(MadeFile, ALinkInItsPlaceStays)
{
	bool busy, made;
	int fd = open_alone(name.c_str(), busy, made);
	ASSERT_NE(-1, fd);
	ASSERT_TRUE(made);
	ASSERT_EQ(0, std::rename(name.c_str(), other.c_str()));
	ASSERT_EQ(0, symlink(other.c_str(), name.c_str()));
	discard_made(fd, name.c_str());
	EXPECT_EQ("", text(name));
	EXPECT_EQ("", text(other));
}
#endif

}  // namespace
