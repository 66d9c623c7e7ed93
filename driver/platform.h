/*
 * The calls on files that POSIX and Windows make differently.  Nothing
 * here prints: <windows.h> switches MinGW to its own stdio.
 */
#ifndef PLATFORM_H
#define PLATFORM_H

/* True when the two descriptors are one file: a link or a redirection. */
bool same_file(int a, int b);

/*
 * Opens name for writing, created if need be but not truncated, for this
 * run alone: a lock on POSIX, a share mode that denies other writers on
 * Windows.  Returns the descriptor, or -1 with errno set, or with busy
 * set when another holds it.
 */
int open_alone(const char *name, bool &busy);

/*
 * A descriptor on name that asks for no access, to tell which file a
 * busy one is, or -1 where there is none.
 */
int open_query(const char *name);

int truncate_to_zero(int fd);

#ifdef _WIN32
/*
 * Lets a signal handler, which runs on another thread, make a read that
 * blocks the main thread give up (Vista on; Wine 8 does not do it).
 */
void watch_main_thread();
void cancel_main_read();
#endif

#endif
