/* A floor under CTest's load bound.
 *
 * CTest's --test-load starts no test while the load average is at or above
 * the bound, even when none is running: on a machine whose other work keeps
 * the load above it, a run stands still for as long as that work lasts. This
 * library, preloaded into ctest alone, answers its getloadavg: while fewer
 * of ctest's own test processes run than the floor (LEILAO_LOAD_FLOOR), the
 * load it reports is lowered just enough that CTest starts the missing ones
 * (CTest starts as many tests as the bound exceeds the load, rounded up).
 * At or above the floor the real load passes unchanged, so the bound lowers
 * the lanes, never below the floor.
 *
 * While the bound holds tests back it says so on standard error, at most
 * once a minute: the load, the bound and the lanes in use.
 *
 * Environment (read once, then LD_PRELOAD is taken out of the environment so
 * that the tests ctest starts do not load this library):
 *   LEILAO_LOAD_FLOOR        tests that always run (default 2)
 *   LEILAO_LOAD_BOUND        the bound given to --test-load (needed)
 *   LEILAO_LOAD_LANES        the lanes of the run (-jN), for the message
 *   LEILAO_LOAD_FAKE         a load to report instead of the machine's, for
 *                            the floor's own test
 *   LEILAO_LOAD_NOTE_SECONDS the interval of the message (default 60)
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <errno.h>
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long floor_lanes = 2;
static long load_bound = 0;
static long run_lanes = 0;
static double fake_load = -1.0;
static long note_seconds = 60;
static time_t last_note = 0;
static int (*real_getloadavg)(double[], int);

static long env_long(const char* name, long fallback) {
  const char* text = getenv(name);
  if (!text || !*text) return fallback;
  char* end = NULL;
  long value = strtol(text, &end, 10);
  return (end && *end == '\0' && value >= 0) ? value : fallback;
}

static int active = 0;

__attribute__((constructor)) static void load_floor_init(void) {
  /* Only ctest's own getloadavg is answered; a program that starts ctest
   * (env, timeout) passes the library on untouched. */
  if (strcmp(program_invocation_short_name, "ctest") != 0) return;
  active = 1;
  floor_lanes = env_long("LEILAO_LOAD_FLOOR", 2);
  load_bound = env_long("LEILAO_LOAD_BOUND", 0);
  run_lanes = env_long("LEILAO_LOAD_LANES", 0);
  note_seconds = env_long("LEILAO_LOAD_NOTE_SECONDS", 60);
  const char* fake = getenv("LEILAO_LOAD_FAKE");
  if (fake && *fake) fake_load = strtod(fake, NULL);
  real_getloadavg = (int (*)(double[], int))dlsym(RTLD_NEXT, "getloadavg");
  unsetenv("LD_PRELOAD");
}

/* The processes whose parent is this process: the tests ctest runs. */
static long running_children(void) {
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  const pid_t self = getpid();
  long count = 0;
  struct dirent* entry;
  char path[300], stat[512];
  while ((entry = readdir(proc)) != NULL) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    snprintf(path, sizeof path, "/proc/%s/stat", entry->d_name);
    FILE* file = fopen(path, "r");
    if (!file) continue;
    size_t length = fread(stat, 1, sizeof stat - 1, file);
    fclose(file);
    stat[length] = '\0';
    /* "pid (comm) state ppid ...": comm may hold blanks and parentheses. */
    const char* after = strrchr(stat, ')');
    char state;
    long parent;
    if (after && sscanf(after + 1, " %c %ld", &state, &parent) == 2 && parent == (long)self && state != 'Z') count++;
  }
  closedir(proc);
  return count;
}

int getloadavg(double loadavg[], int nelem) {
  int got;
  if (!active) {
    int (*next)(double[], int) = (int (*)(double[], int))dlsym(RTLD_NEXT, "getloadavg");
    return next ? next(loadavg, nelem) : -1;
  }
  if (fake_load >= 0.0) {
    for (int i = 0; i < nelem && i < 3; i++) loadavg[i] = fake_load;
    got = nelem < 3 ? nelem : 3;
  } else if (real_getloadavg) {
    got = real_getloadavg(loadavg, nelem);
  } else {
    return -1;
  }
  if (got < 1 || load_bound <= 0) return got;
  const double load = loadavg[0];
  const double rounded = ceil(load);
  if (rounded < (double)load_bound - (double)floor_lanes) return got; /* room for the floor anyway */
  const long running = running_children();
  const long spare = rounded < (double)load_bound ? load_bound - (long)rounded : 0;
  if (running + spare < floor_lanes) {
    /* CTest starts (bound - ceil(load)) tests: exactly the missing ones. */
    const long missing = floor_lanes - running;
    loadavg[0] = load_bound > missing ? (double)(load_bound - missing) : 0.0;
  }
  if (rounded < (double)load_bound) return got;
  const time_t now = time(NULL);
  if (last_note == 0 || now - last_note >= note_seconds) {
    last_note = now;
    long in_use = running < floor_lanes ? floor_lanes : running;
    /* CTest rounds the load up before it compares it with the bound. */
    char lanes[64] = "";
    if (run_lanes > 0) snprintf(lanes, sizeof lanes, " of %ld", run_lanes);
    fprintf(stderr, "== load %.1f (%.0f rounded up) at or above the bound %ld: %ld%s lanes in use (at least %ld always run)\n",
            load, rounded, load_bound, in_use, lanes, floor_lanes);
    fflush(stderr);
  }
  return got;
}
