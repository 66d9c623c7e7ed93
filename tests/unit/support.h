// Helpers shared by the unit tests: cos_delta's trace as text, and the
// parts of readable, stable names for table cases.
#ifndef SUPPORT_H
#define SUPPORT_H

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>

#include "cos_series.h"
#include "doubles.h"
#include "number_text.h"

// Runs cos_delta(x, delta), and returns its trace; *result gets its value.
// Each line must come whole, ended by its '\n'.
inline std::string
trace_of(double x, double delta, double *result)
{
	std::string text;
	trace_sink sink{[](void *ctx, const char *line, int n) {
		ASSERT_TRUE(n > 0 && n < text_line_max) << n;
		std::size_t len = static_cast<std::size_t>(n);
		EXPECT_TRUE(line[len - 1] == '\n' &&
		    std::string(line, len - 1).find('\n') == std::string::npos)
		    << "not one line: " << std::string(line, len);
		static_cast<std::string *>(ctx)->append(line, len);
	}, &text};
	*result = cos_delta(x, delta, &sink);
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
