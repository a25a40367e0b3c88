#!/usr/bin/env python3
"""Builds the reference tables of the spreadsheet's built-in functions.

Reads the case lists beside this script (one per family, <family>.cases),
writes each family as an ODS workbook without cached values (one sheet per
case: the case's cells in A1:F6, the formula in H1), lets the office
programs recalculate it under a C locale and writes
tests/toolkit/formula/oracle/<family>.tsv with each program's answer and
what the engine must give. Standard library only.

A case line: formula TAB cells TAB engine [TAB note]
  cells   "A1=1;B1=abc;B2=TRUE" (numbers, TRUE/FALSE, else text), or empty
  engine  "oracle": the engine gives what the oracles agree on;
          "oracle error N": the oracles give an error, the engine code N;
          "value V" or "error N": the engine's own answer, the note saying
          why (kept or mended).
Lines starting with # and blank lines are skipped.

A case is an oracle case only when the oracles that ran agree. The script
reports oracle cases they disagree on and deviation rows whose oracles now
give the engine's answer, so that stale notes go.
"""

import argparse
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "tests", "toolkit", "formula", "oracle")
FAMILIES = ["logical", "math", "statistical", "text", "datetime"]
MARKER = "@@"
ERRORS = ("#DIV/0!", "#VALUE!", "#NUM!", "#N/A", "#REF!", "#NAME?", "#NULL!")


def read_cases(family):
    cases = []
    with open(os.path.join(HERE, family + ".cases"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) < 3:
                sys.exit("%s.cases:%d: formula, cells and engine needed" % (family, number))
            note = parts[3] if len(parts) > 3 else ""
            engine = parts[2]
            if not (engine == "oracle" or re.fullmatch(r"oracle error \d+", engine)):
                if not note:
                    sys.exit("%s.cases:%d: a deviation needs its note" % (family, number))
            cases.append((parts[0], parts[1], engine, note))
    return cases


def parse_cells(text):
    cells = {}
    for item in filter(None, text.split(";")):
        ref, value = item.split("=", 1)
        m = re.fullmatch(r"([A-F])([1-6])", ref)
        if not m:
            sys.exit("cell %s outside A1:F6" % ref)
        cells[(int(m.group(2)) - 1, ord(m.group(1)) - ord("A"))] = value
    return cells


def to_odf(formula):
    """The engine's formula in OpenFormula syntax."""
    out = []
    i = 0
    body = formula[1:]
    while i < len(body):
        c = body[i]
        if c == '"':
            j = i + 1
            while j < len(body):
                if body[j] == '"' and body[j + 1:j + 2] == '"':
                    j += 2
                    continue
                if body[j] == '"':
                    break
                j += 1
            out.append(body[i:j + 1])
            i = j + 1
            continue
        m = re.match(r"([A-Z]+[0-9]+)(:([A-Z]+[0-9]+))?(?![A-Za-z0-9(])", body[i:])
        if m and (i == 0 or not (body[i - 1].isalnum())):
            if m.group(3):
                out.append("[.%s:.%s]" % (m.group(1), m.group(3)))
            else:
                out.append("[.%s]" % m.group(1))
            i += m.end()
            continue
        out.append(";" if c == "," else c)
        i += 1
    text = "".join(out)
    # The engine's name of the function the office programs call ISNONTEXT.
    text = re.sub(r"\bISNOTEXT\(", "ISNONTEXT(", text)
    return "of:=" + text


def cell_xml(value):
    if value is None:
        return "<table:table-cell/>"
    if value in ("TRUE", "FALSE"):
        return ('<table:table-cell office:value-type="boolean" office:boolean-value="%s"/>'
                % value.lower())
    try:
        float(value)
        return '<table:table-cell office:value-type="float" office:value="%s"/>' % value
    except ValueError:
        return ('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                % escape(value))


def write_ods(path, cases, wrap_in_n=False):
    sheets = []
    for index, (formula, cells, _, _) in enumerate(cases):
        values = parse_cells(cells)
        rows = []
        for r in range(6):
            row = [cell_xml(values.get((r, c))) for c in range(6)]
            # A marker before the formula: the export starts at the first
            # column used, so the answer is the field after the marker.
            row.append('<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>'
                       % MARKER if r == 0 else "<table:table-cell/>")
            if r == 0:
                odf = to_odf(formula)
                if wrap_in_n:
                    # Dates as their serial numbers, not as the programs show them.
                    odf = "of:=N(" + odf[4:] + ")"
                row.append('<table:table-cell table:formula="%s"/>' % escape(odf, {'"': "&quot;"}))
            rows.append("<table:table-row>%s</table:table-row>" % "".join(row))
        sheets.append('<table:table table:name="c%d">%s</table:table>' % (index, "".join(rows)))
    content = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
        'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
        'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
        'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2">'
        "<office:body><office:spreadsheet>%s</office:spreadsheet></office:body>"
        "</office:document-content>" % "".join(sheets))
    manifest = (
        '<?xml version="1.0" encoding="UTF-8"?>'
        '<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
        'manifest:version="1.2">'
        '<manifest:file-entry manifest:full-path="/" manifest:version="1.2" '
        'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
        '<manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>'
        "</manifest:manifest>")
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(zipfile.ZipInfo("mimetype"), "application/vnd.oasis.opendocument.spreadsheet",
                   compress_type=zipfile.ZIP_STORED)
        z.writestr("META-INF/manifest.xml", manifest, compress_type=zipfile.ZIP_DEFLATED)
        z.writestr("content.xml", content, compress_type=zipfile.ZIP_DEFLATED)


def c_locale():
    env = dict(os.environ)
    env.update(LC_ALL="C", LANG="C", LANGUAGE="C")
    return env


def run_gnumeric(ods, count, work):
    """H1 of each sheet, as gnumeric computes it (raw values)."""
    if shutil.which("ssconvert") is None:
        return None
    pattern = os.path.join(work, "g_%n.txt")
    subprocess.run(["ssconvert", "--recalc", "-S", "-T", "Gnumeric_stf:stf_assistant", "-O",
                    "format=raw quoting-mode=never separator=|", ods, pattern],
                   check=True, env=c_locale(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    answers = []
    for index in range(count):
        with open(os.path.join(work, "g_%d.txt" % index), encoding="utf-8", errors="replace") as f:
            first = f.readline().rstrip("\n").split("|")
        answers.append(first[first.index(MARKER) + 1] if MARKER in first[:-1] else "")
    return answers


def run_libreoffice(ods, count, work):
    """H1 of each sheet, as LibreOffice computes it."""
    office = shutil.which("soffice") or shutil.which("libreoffice")
    if office is None:
        return None
    out = os.path.join(work, "lo")
    os.makedirs(out, exist_ok=True)
    # Field separator |, no text delimiter, UTF-8, the values as stored
    # (not as shown), every sheet into its own file (<name>-<sheet>.csv).
    subprocess.run([office, "--headless", "-env:UserInstallation=file://" + os.path.join(work, "profile"),
                    "--convert-to", "csv:Text - txt - csv (StarCalc):124,,76,1,,0,false,false,false,false,false,-1",
                    "--outdir", out, ods], check=True, env=c_locale(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = os.path.splitext(os.path.basename(ods))[0]
    answers = []
    for index in range(count):
        with open(os.path.join(out, "%s-c%d.csv" % (base, index)), encoding="utf-8", errors="replace") as f:
            fields = f.readline().rstrip("\r\n").split("|")
        # Every column from A is written: H is the eighth field.
        answers.append(fields[7] if len(fields) > 7 else "")
    return answers


def is_error(value):
    return value in ERRORS or re.fullmatch(r"Err:\d+", value or "") is not None


def same(a, b):
    if a is None or b is None:
        return True
    if is_error(a) or is_error(b):
        return is_error(a) == is_error(b)
    try:
        x, y = float(a), float(b)
        return math.isclose(x, y, rel_tol=1e-12, abs_tol=1e-12)
    except ValueError:
        return a.upper() == b.upper() if a.upper() in ("TRUE", "FALSE") else a == b


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("families", nargs="*", default=FAMILIES)
    parser.add_argument("--no-libreoffice", action="store_true",
                        help="ask gnumeric alone (LibreOffice answers beside it for math and dates)")
    args = parser.parse_args()
    problems = 0
    os.makedirs(OUT, exist_ok=True)
    for family in args.families:
        cases = read_cases(family)
        with tempfile.TemporaryDirectory() as work:
            ods = os.path.join(work, family + ".ods")
            write_ods(ods, cases, wrap_in_n=family == "datetime")
            gnumeric = run_gnumeric(ods, len(cases), work)
            if gnumeric is None:
                sys.exit("ssconvert (gnumeric) is needed")
            libre = None
            if not args.no_libreoffice and family in ("math", "datetime"):
                libre = run_libreoffice(ods, len(cases), work)
                if libre is None:
                    sys.exit("soffice (LibreOffice) is needed for %s, or --no-libreoffice" % family)
        lines = ["# formula\tcells\tgnumeric\tlibreoffice\tengine\tnote"]
        for index, (formula, cells, engine, note) in enumerate(cases):
            g = gnumeric[index]
            lo = libre[index] if libre is not None else ""
            if engine.startswith("oracle"):
                if libre is not None and not same(g, lo):
                    print("%s: the oracles disagree on %s: %s / %s" % (family, formula, g, lo))
                    problems += 1
                if is_error(g) != engine.startswith("oracle error"):
                    print("%s: %s gives %s; the list says %s" % (family, formula, g, engine))
                    problems += 1
            else:
                mine = engine.split(" ", 1)[1]
                if engine.startswith("value") and same(g, mine) and (libre is None or same(lo, mine)):
                    print("%s: the oracles now agree with the engine on %s (%s): drop the note" %
                          (family, formula, note))
            lines.append("\t".join([formula, cells, g, lo, engine, note]))
        with open(os.path.join(OUT, family + ".tsv"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
