#!/usr/bin/env python3
"""Shows the output of the Windows programs in a UTF-8 terminal.

    PROGRAM | tools/from-cp1252.py

The programs write text in their ANSI code page, 1252 (as every Windows
program does: a file or pipe on Windows expects it), so "razão" arrives as
the byte 0xE3 for "ã". This filter turns each line into UTF-8 as it comes;
the five bytes 1252 leaves undefined become the control characters of the
same number, as Windows maps them. ASCII passes unchanged.
"""
import codecs
import sys


def same_number(error):
    return "".join(chr(b) for b in error.object[error.start:error.end]), error.end


codecs.register_error("same-number", same_number)
out = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="replace", buffering=1, closefd=False)
for line in sys.stdin.buffer:
    out.write(line.decode("cp1252", errors="same-number"))
out.flush()
