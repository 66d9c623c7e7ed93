// The table of batch cases that the reader's, the fields' and the
// batch's tests share: a case file held in memory, and the result lines,
// the messages and the status that it must give.
#ifndef BATCH_TABLE_H
#define BATCH_TABLE_H

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "batch_harness.h"

struct BatchCase {
	const char *name;
	std::string input;
	const char *out;
	std::string err;
	int status;
};

inline void
PrintTo(const BatchCase &c, std::ostream *os)
{
	*os << c.name;
}

// A message about the case file, from its line number on.
inline std::string
at(const char *rest)
{
	return std::string("cos_series: cos_input.dat:") + rest;
}

inline const char case1[] = "Case 1: cos(0.000) = 1.000000000000\n";

// A number of token_max bytes.
inline const std::string digits4096 = "0." + std::string(4094, '0');

// head padded with spaces to at bytes, then tail: at is where a block ends.
inline std::string
padded_to(std::string head, std::size_t at, const std::string &tail)
{
	head.append(at - head.size(), ' ');
	return head + tail;
}

class BatchTest : public ::testing::TestWithParam<BatchCase> {};

#endif
