#!/usr/bin/env python3
"""Checks the project's code against the layers of the program.

    tools/check-layers.py        prints "file:line: ..." for each problem;
                                 exit 1 if any

The rules:
  - includes: framework/ includes nothing above the framework; the toolkit,
    hedit/ and auction/ never include client/; auction/ includes no toolkit
    header (nor hedit/); a toolkit subsystem never includes a later one (the
    order below); inside the theme, core/ includes neither the theme classes
    (themes/) nor the painters (paint/), and themes/ includes no painter;
  - names: the name of a registered window message ("CExtXxx::g_nMsg...") is
    spelled once, as a constant of a contract header (a file named
    *_messages.h or *_class_names.h) of the lowest subsystem that uses it, and
    everybody else takes the constant; a string that names a class
    ("CExtXxx") or a window class ("Talvex-Xxx") of a later subsystem, or of
    none built yet, stands only in such a header of the subsystem that needs
    it;
  - nesting: a library in a subfolder of another library's folder stands
    above that library in the order (toolkit/toolbar/iconedit above
    toolkit/toolbar), so the folder tree reads the floors bottom up;
  - guards: nothing makes a missing part vanish in silence: no __has_include
    (in sources, headers and resource scripts), and no CMake branch on a
    variable that holds sources or resources (one named *_SOURCES,
    *_RESOURCES or *_SRCS, or one set, appended to or globbed from source or
    resource files) nor on whether a source file exists.
Tests and tools are checked for guards only: a test may reach whatever it
tests.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Toolkit subsystems bottom up; hedit/ is the formatted edit control.
TOOLKIT_ORDER = ["toolkit/base", "toolkit/text", "toolkit/theme", "toolkit/frame", "hedit",
                 "toolkit/menu", "toolkit/tabs", "toolkit/docking", "toolkit/toolbar", "toolkit/controls",
                 "toolkit/controls/lists", "toolkit/controls/colour", "toolkit/toolbar/iconedit", "toolkit/ribbon", "toolkit/pickers", "toolkit/grid", "toolkit/grid/tree", "toolkit/grid/report", "toolkit/grid/property", "toolkit/grid/print", "toolkit/formula",
                 "toolkit/shell", "toolkit/startup"]
CHECKED = ["framework", "toolkit", "hedit", "auction", "client"]
GUARDED = CHECKED + ["tests", "tools", "bench", "cmake"]
SKIPPED_DIRS = {"build", ".git", "googletest"}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
CLASS_DEFINITION = re.compile(r'^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\w+\s+)*?(CExt\w+)\s*(?:final\s*)?(?:[:{]|$)')
WINDOW_CLASS_DECLARATION = re.compile(r'(?:\w+\s*\[\]\s*=|return)\s*"(Talvex-[\w-]+)"')
MESSAGE_NAME = re.compile(r'^CExt\w*::')
CLASS_NAME = re.compile(r'^CExt\w+$')
WINDOW_CLASS_NAME = re.compile(r'^Talvex-[\w-]+$')
GUARD_CPP = re.compile(r'__has_include')
GUARD_CMAKE_IF = re.compile(r'^\s*(?:else)?if\s*\((.*)', re.IGNORECASE)
SOURCE_LIST_NAME = re.compile(r'^\w*_(?:SOURCES|RESOURCES|SRCS)$', re.IGNORECASE)
# set(VAR ...), list(APPEND VAR ...), file(GLOB VAR ...): the variable and its values.
CMAKE_LIST_SETTER = re.compile(r'\b(?:set\s*\(\s*(\w+)|list\s*\(\s*(?:APPEND|PREPEND|INSERT)\s+(\w+)|'
                               r'file\s*\(\s*GLOB(?:_RECURSE)?\s+(\w+))([^)]*)', re.IGNORECASE)
SOURCE_FILE = re.compile(r'\.(?:c|cc|cpp|cxx|h|hpp|rc)\b', re.IGNORECASE)
CMAKE_WORD = re.compile(r'\$\{(\w+)\}|\b(\w+)\b')


def nesting_problems(order):
    """A library whose folder lies inside another library's folder stands
    above that library: one line for each that the order puts below."""
    problems = []
    for k, sub in enumerate(order):
        for j, parent in enumerate(order):
            if sub.startswith(parent + "/") and k < j:
                problems.append("tools/check-layers.py: %s lies inside %s but stands below it: a library in a "
                                "subfolder always stands above the library of its parent folder" % (sub, parent))
    return problems


def source_list_variables(cmake_texts):
    """The CMake variables that hold sources or resources: named so, or set,
    appended to or globbed from source or resource files in any of the
    texts."""
    names = set()
    for text in cmake_texts:
        for m in CMAKE_LIST_SETTER.finditer(strip_cmake_comments(text)):
            name = m.group(1) or m.group(2) or m.group(3)
            if SOURCE_FILE.search(m.group(4)):
                names.add(name)
    return names


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] for line in text.split("\n"))


def cmake_guard(line, source_lists):
    """Whether the CMake line branches on a list of sources or resources, or
    on whether a file exists."""
    m = GUARD_CMAKE_IF.match(line)
    if not m:
        return False
    condition = m.group(1)
    if re.search(r'\bEXISTS\b', condition, re.IGNORECASE):
        return True
    for w in CMAKE_WORD.finditer(condition):
        word = w.group(1) or w.group(2)
        if SOURCE_LIST_NAME.match(word) or word in source_lists:
            return True
    return False


def area_of(path):
    """The layer or toolkit subsystem a project path belongs to: the
    longest subsystem folder that holds it (toolkit/toolbar/iconedit is a
    subsystem of its own above toolkit/controls, toolkit/toolbar below)."""
    matches = [sub for sub in TOOLKIT_ORDER if path == sub or path.startswith(sub + "/")]
    if matches:
        return max(matches, key=len)
    top = path.split("/", 1)[0]
    if top == "toolkit":
        return "toolkit"  # toolkit/toolkit.h and the like: the whole toolkit
    return top


def rank(area):
    """Position in the build order; the client stands above everything."""
    if area in TOOLKIT_ORDER:
        return TOOLKIT_ORDER.index(area) + 1
    return {"framework": 0, "auction": 0, "toolkit": len(TOOLKIT_ORDER) + 1,
            "client": len(TOOLKIT_ORDER) + 2}.get(area)


# The theme's own layers: the machinery, then the theme classes' data, then
# the painters of each aspect (toolkit/theme/README.md).
THEME_LAYERS = ["toolkit/theme/core/", "toolkit/theme/themes/", "toolkit/theme/paint/"]


def theme_layer(path):
    for k, prefix in enumerate(THEME_LAYERS):
        if path.startswith(prefix):
            return k
    return None


def include_violation(source, target):
    src, dst = area_of(source), area_of(target)
    below, above = theme_layer(source), theme_layer(target)
    if below is not None and above is not None and above > below:
        return ["the theme's core/ includes no theme class (themes/) and no painter (paint/)",
                "the theme classes' data (themes/) includes no painter (paint/)"][below]
    if src == dst:
        return None
    if src == "framework":
        return "the framework includes nothing above it"
    if dst == "client" and src != "client":
        return "only the client includes client/"
    if src == "auction" and (dst == "hedit" or dst == "toolkit" or dst.startswith("toolkit/")):
        return "the auction core includes no toolkit header"
    if src in TOOLKIT_ORDER:
        if dst == "toolkit":
            return "a toolkit subsystem includes only its own and earlier subsystems' headers"
        if dst in TOOLKIT_ORDER and TOOLKIT_ORDER.index(dst) > TOOLKIT_ORDER.index(src):
            return "%s is a later subsystem than %s" % (dst, src)
    return None


def is_contract_header(path):
    name = os.path.basename(path)
    return name.endswith("_messages.h") or name.endswith("_class_names.h")


TOKEN = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.DOTALL)


def code_lines(text):
    """(number, line) with comments blanked out, string literals kept."""
    def blank(m):
        token = m.group(0)
        if token.startswith("/"):
            return re.sub(r"[^\n]", " ", token)
        return token
    return list(enumerate(TOKEN.sub(blank, text).split("\n"), 1))


def walk(root, tops, suffixes):
    for top in tops:
        for dirpath, dirnames, files in os.walk(os.path.join(root, top)):
            dirnames[:] = sorted(d for d in dirnames if d not in SKIPPED_DIRS)
            for name in sorted(files):
                if name.endswith(suffixes) or (suffixes == "cmake" and name == "CMakeLists.txt"):
                    full = os.path.join(dirpath, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/"), full


def read(full):
    with open(full, encoding="utf-8", errors="replace") as f:
        return f.read()


def check(root):
    """Every problem of the tree at root, as "file:line: why" lines."""
    problems = nesting_problems(TOOLKIT_ORDER)
    sources = {rel: code_lines(read(full)) for rel, full in walk(root, CHECKED, (".h", ".cpp", ".rc"))}

    # Where classes and window classes are defined.
    class_owner, window_class_owner = {}, {}
    for rel, lines in sources.items():
        area = area_of(rel)
        for _, line in lines:
            m = CLASS_DEFINITION.match(line)
            if m:
                class_owner.setdefault(m.group(1), set()).add(area)
            for w in WINDOW_CLASS_DECLARATION.finditer(line):
                window_class_owner.setdefault(w.group(1), set()).add(area)

    def owned_below(name, owners, area):
        here = rank(area)
        return here is not None and any(rank(o) is not None and rank(o) <= here for o in owners.get(name, ()))

    declared_names = {}
    for rel, lines in sorted(sources.items()):
        area = area_of(rel)
        contract = is_contract_header(rel)
        for number, line in lines:
            m = INCLUDE.match(line)
            if m:
                target = m.group(1)
                if os.path.exists(os.path.join(root, target)):
                    why = include_violation(rel, target)
                    if why:
                        problems.append("%s:%d: includes %s: %s" % (rel, number, target, why))
                continue
            for s in STRING.finditer(line):
                text = s.group(1)
                if contract:
                    declared_names.setdefault(text, []).append("%s:%d" % (rel, number))
                    continue
                if MESSAGE_NAME.match(text):
                    problems.append('%s:%d: "%s" spells a registered message: take the constant of the '
                                    "messages header that declares it" % (rel, number, text))
                elif CLASS_NAME.match(text) and not owned_below(text, class_owner, area):
                    problems.append('%s:%d: "%s" names a class of a later subsystem: declare it in a '
                                    "*_class_names.h header of %s" % (rel, number, text, area))
                elif WINDOW_CLASS_NAME.match(text) and not owned_below(text, window_class_owner, area):
                    problems.append('%s:%d: "%s" names a window class of a later subsystem: declare it in a '
                                    "*_class_names.h header of %s" % (rel, number, text, area))
    for name, places in sorted(declared_names.items()):
        if len(places) > 1:
            problems.append('%s: "%s" is declared again (also %s): one constant per name'
                            % (places[1], name, ", ".join(p for p in places if p != places[1])))

    # Guards that make a missing part vanish.
    for rel, full in walk(root, GUARDED, (".h", ".cpp", ".rc")):
        for number, line in code_lines(read(full)):
            if GUARD_CPP.search(line):
                problems.append("%s:%d: __has_include makes a missing file vanish in silence" % (rel, number))
    cmake_files = [("CMakeLists.txt", os.path.join(root, "CMakeLists.txt"))] if os.path.exists(
        os.path.join(root, "CMakeLists.txt")) else []
    cmake_files += list(walk(root, GUARDED, "cmake"))
    texts = {rel: read(full) for rel, full in cmake_files}
    source_lists = source_list_variables(texts.values())
    for rel, _ in cmake_files:
        lines = texts[rel].splitlines()
        for number, line in enumerate(lines, 1):
            # A branch that stops the configuration with an error is loud, not silent.
            loud = number < len(lines) and "FATAL_ERROR" in lines[number]
            if cmake_guard(line.split("#", 1)[0], source_lists) and not loud:
                problems.append("%s:%d: a branch on a list of sources or resources, or on a missing file, makes a "
                                "part vanish in silence" % (rel, number))
    return problems


def main():
    problems = check(ROOT)
    for p in problems:
        print(p)
    if problems:
        print("check-layers: %d problem(s) against the layer rules" % len(problems), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
