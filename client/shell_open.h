// Opening pages of the operator's web site in the user's browser: the
// address of a page with its "proguid" query, and the shell call that opens
// it.
#pragma once

#include "framework/framework.h"

// Opens the address with the shell verb "open", shown minimised. True when
// the shell reports success (a result above 31).
bool RunShellOpen(LPCSTR address);

// Percent-encodes a query value: every byte other than A-Z a-z 0-9 - _ . ~
// becomes "%XX" (so base64's "+", "/" and "=" survive the trip).
CString PercentEncode(LPCSTR text);

// "http://" + host + path + "?proguid=" + the percent-encoded base64 of the
// key text. The host is the operator's site (the configured server name).
CString BuildOperatorPageAddress(LPCSTR host, LPCSTR path, LPCSTR keyText);

// Builds the page address with the configured server name and opens it
// minimised; a browser that could not be opened is reported to the user
// (Portuguese message, caption "Atenção"). Returns whether it opened.
bool OpenOperatorPage(LPCSTR path, LPCSTR keyText);
