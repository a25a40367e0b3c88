#!/usr/bin/env python3
"""The closing line of tools/sum-reports.py over real CTest runs.

Each case writes a small CTest folder (a CTestTestfile.cmake of shell
commands: programs that write a JUnit report, programs that write none,
passing and failing), runs CTest on it as test.sh does, with
--output-junit, and sums it with the run's status.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SUM_REPORTS = os.path.join(ROOT, "tools", "sum-reports.py")
CTEST = shutil.which("ctest")

REPORT = """<?xml version="1.0"?>
<testsuites><testsuite name="S">{cases}</testsuite></testsuites>
"""


def report_command(folder, name, passed, failed, status=None):
    """A command that writes a JUnit report of the cases given, as a
    GoogleTest program does, and ends as such a program would."""
    cases = "".join(f'<testcase name="p{i}" result="completed"/>' for i in range(passed))
    cases += "".join(f'<testcase name="f{i}"><failure message="x"/></testcase>' for i in range(failed))
    source = os.path.join(folder, name + ".report")
    with open(source, "w") as f:
        f.write(REPORT.format(cases=cases))
    if status is None:
        status = 1 if failed else 0
    return f"cp {source} test-reports/{name}.xml; exit {status}"


class SumReportsTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="sum-reports-")
        os.makedirs(os.path.join(self.dir, "test-reports"))

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def run_ctest(self, tests, timeouts=None):
        """tests: [(name, shell command)], timeouts: {name: seconds};
        answers CTest's exit status."""
        with open(os.path.join(self.dir, "CTestTestfile.cmake"), "w") as f:
            for name, command in tests:
                f.write(f'add_test({name} "sh" "-c" "{command}")\n')
                f.write(f'set_tests_properties({name} PROPERTIES WORKING_DIRECTORY "{self.dir}")\n')
                if timeouts and name in timeouts:
                    f.write(f'set_tests_properties({name} PROPERTIES TIMEOUT {timeouts[name]})\n')
        return subprocess.run(
            [CTEST, "--test-dir", self.dir, "--output-junit", os.path.join(self.dir, "Testing", "ctest-results.xml")],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def sum(self, status, *dirs):
        result = subprocess.run([sys.executable, SUM_REPORTS, "--status", str(status), *(dirs or (self.dir,))],
                                capture_output=True, text=True)
        return result.returncode, result.stdout.strip().splitlines()

    def test_counts_reports_and_programs_without_one(self):
        cases = [
            # (tests, expected closing line, expected exit status)
            ([("gtest_ok", report_command(self.dir, "gtest_ok", 3, 0)), ("script_ok", "exit 0")], "Tests: 4 passed, 0 failed", 0),
            ([("gtest_ok", report_command(self.dir, "gtest_ok", 3, 0)), ("fuzz_hangs", "echo hang; exit 4")],
             "Tests: 3 passed, 1 failed", 1),
            ([("gtest_bad", report_command(self.dir, "gtest_bad", 2, 1)), ("script_ok", "exit 0")],
             "Tests: 3 passed, 1 failed", 1),
            # A report that says all passed from a program CTest saw fail.
            ([("gtest_crash", report_command(self.dir, "gtest_crash", 2, 0, status=3))], "Tests: 2 passed, 1 failed", 1),
        ]
        for tests, expected, expected_status in cases:
            with self.subTest(tests=[name for name, _ in tests]):
                shutil.rmtree(os.path.join(self.dir, "test-reports"))
                os.makedirs(os.path.join(self.dir, "test-reports"))
                status = 1 if self.run_ctest(tests) else 0
                code, lines = self.sum(status)
                self.assertEqual(lines[-1], expected, lines)
                self.assertEqual(code, expected_status)

    def test_names_the_slowest_programs_with_their_share_of_the_time_out(self):
        # Times and time-outs as CTest has them: each test's TIMEOUT, and
        # the folder's default for a test without one. The lines follow the
        # times CTest recorded, however long a busy machine made them.
        with open(os.path.join(self.dir, "DartConfiguration.tcl"), "w") as f:
            f.write("TimeOut: 40\n")
        tests = [("quick", "exit 0"), ("slow", "sleep 1.2; exit 0"), ("default", "sleep 0.6; exit 0")]
        timeouts = {"quick": 10, "slow": 4, "default": 40}
        self.run_ctest(tests, timeouts={"quick": 10, "slow": 4})
        recorded = {case.get("name"): float(case.get("time"))
                    for case in ET.parse(os.path.join(self.dir, "Testing", "ctest-results.xml")).getroot().iter("testcase")}
        code, lines = self.sum(0)
        self.assertEqual(code, 0)
        start = lines.index("slowest test programs of " + os.path.basename(self.dir) + ":")
        expected = [f"  {name}: {seconds:.0f} s, {100.0 * seconds / timeouts[name]:.0f}% of its {timeouts[name]} s time-out"
                    for name, seconds in sorted(recorded.items(), key=lambda item: (-item[1], item[0]))]
        self.assertEqual(lines[start + 1:start + 4], expected, lines)
        self.assertEqual(lines[-1], "Tests: 3 passed, 0 failed")
        # Fewer on demand, none with 0.
        result = subprocess.run([sys.executable, SUM_REPORTS, "--slowest", "1", self.dir], capture_output=True,
                                text=True)
        self.assertEqual([line for line in result.stdout.splitlines() if line.startswith("  ")], expected[:1])
        result = subprocess.run([sys.executable, SUM_REPORTS, "--slowest", "0", self.dir], capture_output=True,
                                text=True)
        self.assertNotIn("slowest", result.stdout)

    def test_a_failed_run_never_says_zero_failed(self):
        # CTest ran and everything it counted passed, but the run failed
        # (a build that broke, CTest results that went missing).
        self.run_ctest([("script_ok", "exit 0")])
        code, lines = self.sum(1)
        self.assertEqual(lines[-1], "Tests: 1 passed, 1 failed", lines)
        self.assertEqual(code, 1)
        os.remove(os.path.join(self.dir, "Testing", "ctest-results.xml"))
        code, lines = self.sum(0)
        self.assertEqual(lines[-1], "Tests: 0 passed, 1 failed", lines)
        self.assertEqual(code, 1)
        # No target tested at all, and the run failed.
        result = subprocess.run([sys.executable, SUM_REPORTS, "--status", "1"], capture_output=True, text=True)
        self.assertEqual(result.stdout.strip().splitlines()[-1], "Tests: 0 passed, 1 failed")
        self.assertEqual(result.returncode, 1)


if __name__ == "__main__":
    if CTEST is None:
        sys.exit("ctest is not on the PATH")
    unittest.main()
