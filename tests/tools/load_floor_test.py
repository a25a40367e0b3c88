#!/usr/bin/env python3
"""The floor under CTest's load bound (tools/load-floor), on real CTest runs.

Each case writes a small CTest folder whose tests note when they start and
end, and runs CTest on it as test.sh does (-jN --test-load BOUND, the floor
library preloaded into ctest), with the machine's load given by the
library's test input (LEILAO_LOAD_FAKE). What is checked holds at any speed:
the run ends, every test passed, no more tests ran at once than the load
allows with the floor, and the floor's note is said as the bound holds.
"""
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "tools", "load-floor", "build.sh")
CTEST = shutil.which("ctest")
TESTS = 8
# A hang watchdog only: the cases take a few seconds.
WATCHDOG_SECONDS = 100

# Each test notes its start, stays a moment so that others may overlap it,
# then notes its end.
TEST_BODY = """import sys, time
name, log = sys.argv[1], sys.argv[2]
with open(log, "a") as f:
    f.write(f"start {name} {time.monotonic()!r}\\n")
time.sleep(0.3)
with open(log, "a") as f:
    f.write(f"end {name} {time.monotonic()!r}\\n")
"""


class LoadFloorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.lib_dir = tempfile.mkdtemp(prefix="load-floor-lib-")
        cls.library = subprocess.run(["bash", BUILD, cls.lib_dir], check=True, capture_output=True,
                                     text=True).stdout.strip()

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.lib_dir, ignore_errors=True)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="load-floor-")
        self.log = os.path.join(self.dir, "log")
        body = os.path.join(self.dir, "note.py")
        with open(body, "w") as f:
            f.write(TEST_BODY)
        with open(os.path.join(self.dir, "CTestTestfile.cmake"), "w") as f:
            for i in range(TESTS):
                f.write(f'add_test(t{i} "python3" "{body}" "t{i}" "{self.log}")\n')

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_ctest(self, lanes, bound, floor, load, note_seconds=60):
        env = dict(os.environ, LD_PRELOAD=self.library, LEILAO_LOAD_FLOOR=str(floor), LEILAO_LOAD_BOUND=str(bound),
                   LEILAO_LOAD_LANES=str(lanes), LEILAO_LOAD_FAKE=str(load),
                   LEILAO_LOAD_NOTE_SECONDS=str(note_seconds))
        started = time.monotonic()
        try:
            run = subprocess.run([CTEST, "--test-dir", self.dir, f"-j{lanes}", "--test-load", str(bound)], env=env,
                                 capture_output=True, text=True, timeout=WATCHDOG_SECONDS)
        except subprocess.TimeoutExpired:
            self.fail(f"the run stood still: {WATCHDOG_SECONDS} s with load {load} over the bound {bound}")
        return run, time.monotonic() - started

    def most_at_once(self):
        events = []
        with open(self.log) as f:
            for line in f:
                kind, _, at = line.split()
                events.append((float(at), 0 if kind == "end" else 1))
        events.sort()
        running = most = 0
        for _, starts in events:
            running += 1 if starts else -1
            most = max(most, running)
        self.assertEqual(sum(1 for _, s in events if s), TESTS, "every test ran once")
        return most

    def test_the_floor_runs_while_the_load_holds_above_the_bound(self):
        # (lanes, bound, floor, load): the load at or above the bound; at most
        # the floor's tests run at once, and the run ends.
        for lanes, bound, floor, load in [(4, 4, 2, 50), (4, 4, 1, 50), (6, 24, 2, 24.0), (6, 24, 3, 23.5),
                                          (3, 2, 2, 1000)]:
            with self.subTest(lanes=lanes, bound=bound, floor=floor, load=load):
                self.tearDown()
                self.setUp()
                run, _ = self.run_ctest(lanes, bound, floor, load)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertIn(f"100% tests passed, 0 tests failed out of {TESTS}", run.stdout)
                self.assertLessEqual(self.most_at_once(), floor)

    def test_below_the_bound_the_lanes_are_all_for_use(self):
        # A load well under the bound leaves CTest's lanes as they are, and
        # the floor says nothing.
        run, _ = self.run_ctest(lanes=4, bound=100, floor=2, load=0.5)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertLessEqual(self.most_at_once(), 4)
        self.assertNotIn("at or above the bound", run.stdout + run.stderr)

    def test_the_note_says_the_load_the_bound_and_the_lanes_at_most_once_a_minute(self):
        run, seconds = self.run_ctest(lanes=4, bound=4, floor=2, load=49.5)
        notes = re.findall(r"^== load (\S+) \((\d+) rounded up\) at or above the bound (\d+): (\d+) of (\d+) lanes in use "
                           r"\(at least (\d+) always run\)$", run.stderr, re.M)
        self.assertGreaterEqual(len(notes), 1, run.stderr)
        self.assertLessEqual(len(notes), 1 + int(seconds // 60), run.stderr)
        load, rounded, bound, in_use, lanes, floor = notes[0]
        self.assertEqual((load, rounded, bound, lanes, floor), ("49.5", "50", "4", "4", "2"))
        self.assertLessEqual(int(in_use), 2)

    def test_programs_that_start_ctest_pass_the_library_on(self):
        # Preloaded into a program that starts ctest (as env or timeout do),
        # the library acts in ctest alone.
        env = dict(os.environ, LD_PRELOAD=self.library, LEILAO_LOAD_FLOOR="2", LEILAO_LOAD_BOUND="4",
                   LEILAO_LOAD_FAKE="50")
        try:
            run = subprocess.run(["timeout", str(WATCHDOG_SECONDS), CTEST, "--test-dir", self.dir, "-j4", "--test-load",
                                  "4"], env=env, capture_output=True, text=True, timeout=WATCHDOG_SECONDS + 10)
        except subprocess.TimeoutExpired:
            self.fail("the run stood still")
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        self.assertLessEqual(self.most_at_once(), 2)


if __name__ == "__main__":
    unittest.main()
