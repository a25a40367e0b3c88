#!/usr/bin/env python3
"""Sums the test results of one or more build folders into one closing line.

    tools/sum-reports.py [--status N] BUILD_DIR [BUILD_DIR...]
    (BUILD_DIR/test-reports also does)

Counts the test cases of the JUnit reports every test program writes to
BUILD_DIR/test-reports. A test program that left no report (a script such as
the smoke test, a fuzz pass, or a program that crashed) counts as one case
with the result CTest gave it, read from the JUnit file CTest itself wrote for
the run (BUILD_DIR/Testing/ctest-results.xml, `ctest --output-junit`); so
does a program that CTest saw fail while its report shows no failing case.
A build folder whose CTest results are missing or unreadable counts as one
failure.

--status N is the exit status of the whole run (builds and CTest runs). The
closing line never says 0 failed when N is not 0: where the counts and the
status disagree, a line says so, and a failed run with no failed case counted
is counted as one failure. The exit status is 0 only when nothing failed.

Before the closing line it names the five slowest test programs of each
build folder (--slowest N for another number, 0 for none) with their time
and its share of their CTest time-out (each test's TIMEOUT, asked of CTest
itself with --show-only=json-v1; CTest's default of the build folder where
a test sets none): a program near its time-out is seen before it fails.
"""
import argparse
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ET

CTEST_RESULTS = os.path.join("Testing", "ctest-results.xml")
# CTest's own default when neither the test nor the build folder sets one.
CTEST_DEFAULT_TIMEOUT = 1500.0


def ctest_results(build_dir):
    """{test name: "passed" | "failed" | "skipped"} of the CTest run, or None
    when CTest wrote no readable results."""
    path = os.path.join(build_dir, CTEST_RESULTS)
    try:
        root = ET.parse(path).getroot()
    except (OSError, ET.ParseError):
        return None
    results = {}
    for case in root.iter("testcase"):
        status = case.get("status", "")
        if case.find("failure") is not None or case.find("error") is not None or status == "fail":
            results[case.get("name")] = "failed"
        elif status in ("disabled", "notrun") or case.find("skipped") is not None:
            results[case.get("name")] = "skipped"
        else:
            results[case.get("name")] = "passed"
    return results


def ctest_times(build_dir):
    """{test name: seconds} of the CTest run, from its results file."""
    try:
        root = ET.parse(os.path.join(build_dir, CTEST_RESULTS)).getroot()
    except (OSError, ET.ParseError):
        return {}
    times = {}
    for case in root.iter("testcase"):
        try:
            times[case.get("name")] = float(case.get("time", ""))
        except ValueError:
            pass
    return times


def ctest_timeouts(build_dir):
    """{test name: time-out in seconds} as CTest sets them for the folder."""
    default = CTEST_DEFAULT_TIMEOUT
    try:
        with open(os.path.join(build_dir, "DartConfiguration.tcl")) as f:
            found = re.search(r"^TimeOut:\s*([0-9.]+)", f.read(), re.M)
            if found and float(found.group(1)) > 0:
                default = float(found.group(1))
    except OSError:
        pass
    ctest = shutil.which("ctest")
    if ctest is None:
        return {}, default
    try:
        listed = subprocess.run([ctest, "--test-dir", build_dir, "--show-only=json-v1"], capture_output=True,
                                text=True, timeout=120)
        tests = json.loads(listed.stdout).get("tests", [])
    except (OSError, subprocess.SubprocessError, ValueError):
        return {}, default
    timeouts = {}
    for test in tests:
        for prop in test.get("properties", []):
            if prop.get("name") == "TIMEOUT":
                try:
                    timeouts[test.get("name")] = float(prop.get("value"))
                except (TypeError, ValueError):
                    pass
    return timeouts, default


def slowest_lines(build_dir, count):
    """Lines naming the `count` slowest programs of the run with the share
    of their time-out they took."""
    times = ctest_times(build_dir)
    if count <= 0 or not times:
        return []
    timeouts, default = ctest_timeouts(build_dir)
    lines = [f"slowest test programs of {os.path.basename(os.path.normpath(build_dir))}:"]
    for name, seconds in sorted(times.items(), key=lambda item: (-item[1], item[0]))[:count]:
        timeout = timeouts.get(name, default)
        lines.append(f"  {name}: {seconds:.0f} s, {100.0 * seconds / timeout:.0f}% of its {timeout:.0f} s time-out")
    return lines


def report_counts(path):
    """(passed, failed, skipped) of one JUnit report, or None if unreadable."""
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError:
        return None
    passed = failed = skipped = 0
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1
    return passed, failed, skipped


def sum_build(build_dir):
    passed = failed = skipped = 0
    notes = []
    reports = {}
    for path in sorted(glob.glob(os.path.join(build_dir, "test-reports", "*.xml"))):
        reports[os.path.splitext(os.path.basename(path))[0]] = report_counts(path)
    for name, counts in reports.items():
        if counts is None:
            notes.append(f"unreadable report: {name}")
            failed += 1
        else:
            passed += counts[0]
            failed += counts[1]
            skipped += counts[2]
    results = ctest_results(build_dir)
    if results is None:
        notes.append(f"no CTest results in {os.path.join(build_dir, CTEST_RESULTS)}: counted as a failure")
        return passed, failed + 1, skipped, notes
    for name, result in results.items():
        counts = reports.get(name)
        if counts is not None and (result == "passed" or counts[1] > 0):
            continue
        if name in reports and counts is None:
            continue
        if result == "passed":
            passed += 1
        elif result == "skipped":
            skipped += 1
        else:
            failed += 1
            notes.append(f"{name}: failed outside its test cases" if counts is not None else f"{name}: failed")
    return passed, failed, skipped, notes


def line(passed, failed, skipped):
    text = f"{passed} passed, {failed} failed"
    if skipped:
        text += f", {skipped} skipped"
    return text


def main(argv):
    parser = argparse.ArgumentParser(description="Sums the test results of build folders.")
    parser.add_argument("--status", type=int, default=None, help="the exit status of the whole run")
    parser.add_argument("--slowest", type=int, default=5, help="how many of the slowest programs to name")
    parser.add_argument("build_dirs", nargs="*")
    args = parser.parse_args(argv)
    total = [0, 0, 0]
    build_dirs = [os.path.dirname(os.path.normpath(d)) if os.path.basename(os.path.normpath(d)) == "test-reports" else d
                  for d in args.build_dirs]
    for build_dir in build_dirs:
        for text in slowest_lines(build_dir, args.slowest):
            print(text)
    for build_dir in build_dirs:
        passed, failed, skipped, notes = sum_build(build_dir)
        for note in notes:
            print(note)
        if len(build_dirs) > 1:
            print(f"{os.path.basename(os.path.normpath(build_dir))}: {line(passed, failed, skipped)}")
        total = [total[0] + passed, total[1] + failed, total[2] + skipped]
    if args.status is not None and args.status != 0 and total[1] == 0:
        print(f"the run failed (status {args.status}) but no failed test was counted: "
              "counted as one failure; the output above says what failed")
        total[1] = 1
    elif args.status == 0 and total[1] != 0:
        print("the run's status is 0 but failed tests were counted: the run fails")
    print("Tests: " + line(*total))
    return 1 if total[1] else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
