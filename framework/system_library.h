// Loading the platform's own libraries. A library named by its bare file name
// is searched first in the program's folder and, on older systems, in the
// current directory: a program started from a downloads folder would load a
// "version.dll" or "dwmapi.dll" lying beside it instead of the system's. Every
// load of a system library in the program goes through AfxLoadSystemLibrary,
// which looks only in the system directory (after the side-by-side manifest's
// redirection, so the common controls keep the version the manifest asks for).
#pragma once

#include <windows.h>

// Loads the system library pszFileName (a bare file name such as
// "dwmapi.dll") from the system directory only. nullptr, with the last error
// set, when it is not there or pszFileName is not a bare file name.
HMODULE AfxLoadSystemLibrary(LPCSTR pszFileName);

// Whether the system directory holds a file pszFileName (a bare file name).
bool AfxSystemHasLibrary(LPCSTR pszFileName);

// Loads a library the program itself ships beside its executable (such as a
// test program's own probe library), by its full path in the program's
// folder; never from the current directory or the search path.
HMODULE AfxLoadProgramLibrary(LPCSTR pszFileName);

// Restricts the library search of the process to the system directory
// (where the system cannot, takes the current directory out of it): called
// at start-up by the framework's entry, before any static object is built.
void AfxRestrictLibrarySearch();
