// Libraries loaded on first use. The build links the system libraries a
// program's first window does not need (the common controls and dialogs,
// the shell, OLE, the multimedia timers, the sockets library...) through
// delay-import libraries (cmake/delay_load.cmake): each imported function is
// a thunk that, on its first call, has __delayLoadHelper2 load the library
// and look the function up, stores the address in the program's import
// entry and goes on into the function; later calls go straight to it.
//
// When the library or the function is missing the call cannot go on: the
// program says so in a message box (in Portuguese, naming the library and
// the function) and ends with exit code 1, instead of crashing in the
// loader.
#pragma once

#include <windows.h>

#include <delayimp.h>

#include <string>

// Called with the text of a failed load. The default shows it and ends the
// program; a handler that returns (tests) makes the resolution answer
// nullptr.
using AFX_DELAY_LOAD_FAILURE_HANDLER = void (*)(const char* pszText);

// Installs a failure handler (nullptr: the default); returns the one before.
AFX_DELAY_LOAD_FAILURE_HANDLER AfxSetDelayLoadFailureHandler(AFX_DELAY_LOAD_FAILURE_HANDLER pfnHandler);

// The text of a library that did not load, or of a function (by name, or by
// ordinal when pszFunction is nullptr) the library does not have.
std::string AfxDelayLoadFailureText(const char* pszLibrary);
std::string AfxDelayLoadFailureText(const char* pszLibrary, const char* pszFunction, WORD wOrdinal);

// Resolves the import entry ppfnEntry of the delay-import descriptor of this
// program: loads the descriptor's library when it is not loaded for it yet
// (and keeps it for the life of the process), looks up the entry's function
// by name or ordinal and writes its address into the entry. The address, or
// nullptr when the failure handler returned.
extern "C" FARPROC AfxResolveDelayLoadImport(PCImgDelayDescr pDescr, FARPROC* ppfnEntry);
