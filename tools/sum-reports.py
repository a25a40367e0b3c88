#!/usr/bin/env python3
"""Sums the test results of one or more build folders into one closing line.

    tools/sum-reports.py BUILD_DIR [BUILD_DIR...]   (BUILD_DIR/test-reports also does)

Counts the test cases of the JUnit reports every test program writes to
BUILD_DIR/test-reports. A test program that left no report (a script such as
the smoke test, or a program that crashed) counts as one case with the result
CTest gave it (Testing/Temporary/LastTest.log); so does a program that CTest
saw fail while its report shows no failing case.
"""
import glob
import os
import re
import sys
import xml.etree.ElementTree as ET


def ctest_results(build_dir):
    """{test name: "Passed" | "Failed" | ...} of the last CTest run."""
    results = {}
    path = os.path.join(build_dir, "Testing", "Temporary", "LastTest.log")
    try:
        with open(path, encoding="utf-8", errors="replace") as log:
            name = None
            for line in log:
                started = re.match(r"^\d+/\d+ Test: (.+)$", line.rstrip("\n"))
                if started:
                    name = started.group(1)
                    continue
                ended = re.match(r"^Test (\w+)\.$", line.rstrip("\n"))
                if ended and name:
                    results[name] = ended.group(1)
    except OSError:
        pass
    return results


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
    for name, result in ctest_results(build_dir).items():
        counts = reports.get(name)
        if counts is not None and (result == "Passed" or counts[1] > 0):
            continue
        if name in reports and counts is None:
            continue
        if result == "Passed":
            passed += 1
        elif result == "Skipped":
            skipped += 1
        else:
            failed += 1
            if counts is not None:
                notes.append(f"{name}: failed outside its test cases")
    return passed, failed, skipped, notes


def line(passed, failed, skipped):
    text = f"{passed} passed, {failed} failed"
    if skipped:
        text += f", {skipped} skipped"
    return text


def main(build_dirs):
    total = [0, 0, 0]
    build_dirs = [os.path.dirname(os.path.normpath(d)) if os.path.basename(os.path.normpath(d)) == "test-reports" else d
                  for d in build_dirs]
    for build_dir in build_dirs:
        passed, failed, skipped, notes = sum_build(build_dir)
        for note in notes:
            print(note)
        if len(build_dirs) > 1:
            print(f"{os.path.basename(os.path.normpath(build_dir))}: {line(passed, failed, skipped)}")
        total = [total[0] + passed, total[1] + failed, total[2] + skipped]
    print("Tests: " + line(*total))
    return 1 if total[1] else 0


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
