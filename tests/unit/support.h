// Helpers shared by the unit tests: cos_delta's trace as text, and the
// parts of readable, stable names for table cases.
#ifndef SUPPORT_H
#define SUPPORT_H

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cos_series.h"

// Runs cos_delta(x, delta), and returns its trace; *result gets its value.
inline std::string
trace_of(double x, double delta, double *result)
{
	char *buf = nullptr;
	std::size_t len = 0;
	std::FILE *f = open_memstream(&buf, &len);
	if (f == nullptr) {
		ADD_FAILURE() << "open_memstream failed";
		*result = 0.0;
		return "";
	}
	*result = cos_delta(x, delta, f);
	std::fclose(f);
	std::string text(buf, len);
	std::free(buf);
	return text;
}

// A number as part of a test name, which may hold only letters, digits
// and '_': the shortest text that reads back as it, with '-' as 'm' and
// '.' as 'p', and no '+'.
inline std::string
name_of(double v)
{
	char buf[64];
	std::string s;
	char *end = std::to_chars(buf, buf + sizeof buf, v).ptr;
	for (const char *p = buf; p < end; p++) {
		if (*p == '-')
			s += 'm';
		else if (*p == '.')
			s += 'p';
		else if (*p != '+')
			s += *p;
	}
	return s;
}

inline std::string
name_of(std::int32_t v)
{
	return name_of(static_cast<double>(v));
}

// The name generator for a table: the case's name member, or else the
// name(case) that its file defines.
struct CaseName {
	template <typename T>
	std::string operator()(const ::testing::TestParamInfo<T> &info) const
	{
		if constexpr (requires { info.param.name; })
			return std::string(info.param.name);
		else
			return name(info.param);
	}
};

#endif
