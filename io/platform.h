/*
 * Every call that POSIX and Windows make differently, behind one face:
 * platform_posix.cpp and platform_win32.cpp, of which the build takes
 * the one for its system.  Nothing here prints: <windows.h> switches
 * MinGW to its own stdio.
 */
#ifndef PLATFORM_H
#define PLATFORM_H

#include <signal.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

/* The standard streams' descriptors. */

/*
 * A standard descriptor closed at start is opened on the null device
 * for reading, so that neither file takes its number.  Writes to it
 * still fail, as they would on the closed descriptor.  False when that
 * cannot be done, and nothing can be reported.
 */
bool guard_std_descriptors();

/* Files. */

/*
 * True when the two descriptors are one file: a link or a redirection.
 * A character device (the null device, a terminal) is never one: what
 * is written there is not kept, so two streams on it mix nothing.
 */
bool same_file(int a, int b);

/*
 * Opens name for writing, created if need be but not truncated, for this
 * run alone: a lock on POSIX; on Windows a share mode that denies other
 * writers and a lock on one byte far past any data.  A character device
 * is not locked.  Returns the descriptor, or -1 with errno set, or with
 * busy set when another process holds it; made says whether this open
 * made the file, which was not there before.
 */
int open_alone(const char *name, bool &busy, bool &made);

/*
 * Closes fd, a file that open_alone made as name, and removes it while
 * name is still that file (the same device and inode, volume and file
 * index): a file that another has put in its place stays.
 */
void discard_made(int fd, const char *name);

/*
 * The cause of the open of name that just failed, as an errno value:
 * Windows refuses a directory as access denied, and it is told so here.
 */
int open_errno(const char *name);

/*
 * A descriptor on name that asks for no access, to tell which file a
 * busy one is, or -1 where there is none.
 */
int open_query(const char *name);

int truncate_to_zero(int fd);

/* Cuts the file back to size bytes, the system's own call on Windows. */
void cut_back(int fd, int64_t size);

int close_fd(int fd);

/* Writing whole lines. */

/* True where a text line ends in CR LF: the program writes it so itself. */
extern const bool crlf_lines;

/*
 * Puts fd in binary mode, so that the bytes read and written are the
 * bytes on disk (a no-op on POSIX).
 */
void set_binary(int fd);
/* The offset of fd, or -1 where it has none (a pipe). */
int64_t file_offset(int fd);

/* write(2): the bytes written, or -1 with errno set. */
long write_raw(int fd, const char *p, size_t n);

/*
 * The cause of the write to fd that just failed, as an errno value: what
 * the system's own code says where the runtime's errno is vaguer.
 */
int write_errno(int fd);

/* Terminals and time. */

/*
 * True when fd is a terminal: a tty on POSIX, a console on Windows,
 * where the null device is a character device too.
 */
bool is_terminal(int fd);

/* True when both descriptors are one terminal. */
bool same_terminal(int a, int b);

/* Milliseconds on a clock that never goes back. */
int64_t clock_ms();

/*
 * read(2): the bytes read, 0 at the end, or -1 with errno set.  The case
 * file is opened in binary mode everywhere, so that the reader sees each
 * line end as it is; on Windows the reader ends it at a Ctrl-Z byte
 * (0x1A) itself, as the runtime's text mode has it (CTRL_Z_ENDS_FILE).
 */
long read_raw(int fd, char *p, size_t n);

/* Stops. */

/*
 * Catches the stop signals (SIGINT, SIGTERM, SIGHUP; Ctrl-C and
 * Ctrl-Break on Windows): the first one sets *asked to its number, and
 * a second of the same kind acts at once.  System calls are not
 * restarted, so a read that waits for input returns; on Windows, where
 * the handler runs on a thread of its own, it asks the system to give up
 * a read that blocks the program.  Signals ignored at start stay
 * ignored, on both: whoever started the program chose so (nohup, a job
 * in the background).  SIGPIPE and SIGXFSZ are ignored: a reader that
 * went away and a file-size limit are write errors, reported as such.
 */
void catch_stops(volatile sig_atomic_t *asked);

/*
 * hold_stops holds the stop signals back and returns which of them were
 * held before; release_stops(before) lets through those that were not.
 * Windows runs its handler on another thread, which cannot be held back
 * so.
 */
unsigned hold_stops();
void release_stops(unsigned before);

/* Arguments. */

/* The system's own way to ask for help ("/?"), or null. */
extern const char *const help_switch;

/* Where the manual that ships is read: its command, or its file. */
extern const char *const manual_ref;

#endif
