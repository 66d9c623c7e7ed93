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
// The room is what cos_delta asks for and no more, so that each line is
// seen when it is taken, and must be whole, ended by its '\n'.
struct trace_text {
	trace_sink sink;
	std::string text;
	char room[trace_room];
};

inline void
take_trace(trace_sink &s)
{
	trace_text *t = static_cast<trace_text *>(s.ctx);
	const char *p = t->room;
	ASSERT_FALSE(s.bad);
	ASSERT_TRUE(s.p >= p && s.p <= p + sizeof t->room);
	EXPECT_TRUE(s.p == p || s.p[-1] == '\n') << "not whole lines";
	t->text.append(p, static_cast<std::size_t>(s.p - p));
	s.p = t->room;
	s.end = t->room + sizeof t->room;
}

inline std::string
trace_of(double x, double delta, double *result)
{
	static trace_text t;
	t.text.clear();
	t.sink = trace_sink{t.room, t.room + sizeof t.room, false, take_trace, &t};
	*result = cos_delta(x, delta, &t.sink);
	take_trace(t.sink);
	return t.text;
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
