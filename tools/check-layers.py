#!/usr/bin/env python3
"""Checks every project include against the layers of the program.

    tools/check-layers.py        prints "file:line: ..." for each include that
                                 goes against the order; exit 1 if any

The rules:
  - framework/ includes nothing above the framework;
  - the toolkit, hedit/ and auction/ never include client/;
  - auction/ includes no toolkit header (nor hedit/);
  - a toolkit subsystem never includes a later one (the order below).
Tests and tools are not checked: a test may reach whatever it tests.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Toolkit subsystems bottom up; hedit/ is the formatted edit control.
TOOLKIT_ORDER = ["toolkit/base", "toolkit/text", "toolkit/theme", "toolkit/frame", "hedit",
                 "toolkit/menu", "toolkit/docking", "toolkit/toolbar", "toolkit/controls",
                 "toolkit/ribbon", "toolkit/grid", "toolkit/formula", "toolkit/pickers",
                 "toolkit/shell"]
CHECKED = ["framework", "toolkit", "hedit", "auction", "client"]
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def area_of(path):
    """The layer or toolkit subsystem a project path belongs to."""
    for sub in TOOLKIT_ORDER:
        if path == sub or path.startswith(sub + "/"):
            return sub
    top = path.split("/", 1)[0]
    if top == "toolkit":
        return "toolkit"  # toolkit/toolkit.h and the like: the whole toolkit
    return top


def rank(area):
    return TOOLKIT_ORDER.index(area) if area in TOOLKIT_ORDER else None


def violation(source, target):
    src, dst = area_of(source), area_of(target)
    if src == dst:
        return None
    if src == "framework":
        return "the framework includes nothing above it"
    if dst == "client" and src != "client":
        return "only the client includes client/"
    if src == "auction" and (dst == "hedit" or dst == "toolkit" or dst.startswith("toolkit/")):
        return "the auction core includes no toolkit header"
    if rank(src) is not None:
        if dst == "toolkit":
            return "a toolkit subsystem includes only its own and earlier subsystems' headers"
        if rank(dst) is not None and rank(dst) > rank(src):
            return "%s is a later subsystem than %s" % (dst, src)
    return None


def main():
    problems = 0
    for top in CHECKED:
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".rc")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, ROOT).replace(os.sep, "/")
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if not os.path.exists(os.path.join(ROOT, target)):
                            continue  # a header beside the file, or a system one
                        why = violation(rel, target)
                        if why:
                            print("%s:%d: includes %s: %s" % (rel, number, target, why))
                            problems += 1
    if problems:
        print("check-layers: %d include(s) against the layer order" % problems, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
