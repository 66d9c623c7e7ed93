/*
 * The study's report: one CSV row (RFC 4180) per case, in case order,
 * after the header "case,type,x,parameter,terms,result,cos,error,wrapped".
 * Rows end in CR LF on every build, and every number is in its fewest
 * round-trip digits, '.' always, with "inf", "-inf" and "nan".
 */
#ifndef REPORT_H
#define REPORT_H

#include "outcome.h"
#include "output.h"
#include "round_trip.h"

/* The longest row, its line end and NUL included. */
enum { report_row_max = 10 * round_trip_max };

void report_header(out_file &o);

/*
 * The row of case c, one record tagged with its number: for a case not
 * evaluated, its case, type, x and parameter, and five empty columns.
 */
void report_case(out_file &o, const case_outcome &c);

/* The row of c at buf, report_row_max bytes, with its NUL; its length. */
int report_row(char *buf, const case_outcome &c);

#endif
