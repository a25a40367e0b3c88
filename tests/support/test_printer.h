// A printer for tests: a PostScript printer on Wine's own PostScript driver,
// described by a small PPD file of ours (A4 and Letter at 300 dpi, A4 by
// default), installed once in whatever Wine prefix the test runs in and made
// the default printer. Its jobs are PostScript files, so a test reads a
// finished job back: how many pages it has and its title.
#pragma once

#include "framework/platform.h"

#include <string>

namespace test_support {

// The printer's name as the print dialog and EnumPrinters show it.
const char* TestPrinterName();

// Installs the printer when this prefix does not have it yet (the driver
// with our PPD file, then the printer with a file as its port) and makes it
// the default printer, with A4 as its default paper again when a print-setup
// dialog kept another. True when the printer is there and is the default.
bool InstallTestPrinter();

// The file the printer's port writes a job to when the job names no output
// file of its own.
std::string TestPrinterPortFile();

// What a finished PostScript job holds.
struct PrintedJob
{
    bool bRead = false;   // the file could be read
    int nPages = 0;       // number of "%%Page:" lines
    std::string strTitle; // text after "%%Title:" (no surrounding blanks)
};
PrintedJob ReadPrintedJob(const std::string& strPath);

} // namespace test_support
