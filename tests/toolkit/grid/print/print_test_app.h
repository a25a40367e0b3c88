// The application object of the printing tests: the toolkit's services and
// the tests' printer installed before the first test; a test can make the
// application see no printer at all.
#pragma once

#include "framework/framework.h"

namespace print_tests {

// While set, the application knows no printer (its remembered one is put
// aside by NoPrinterScope).
void SetNoPrinter(bool bNoPrinter);

class NoPrinterScope
{
public:
    NoPrinterScope();
    ~NoPrinterScope();
    NoPrinterScope(const NoPrinterScope&) = delete;
    NoPrinterScope& operator=(const NoPrinterScope&) = delete;

private:
    HGLOBAL m_hDevMode;
    HGLOBAL m_hDevNames;
};

// Files of this process's page metafiles in the temporary folder.
int CountOwnPageFiles();

} // namespace print_tests
