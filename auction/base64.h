// Standard base64 (A-Z a-z 0-9 + /, "=" padding) for the identifiers the
// program passes to the operator's web pages.
#pragma once

#include "framework/platform.h"
#include "framework/string.h"

// Encodes n bytes.
CString Base64Encode(const void* bytes, size_t n);

// Encodes 1 to 3 bytes (n above 3 counts as 3) into four characters and a
// terminating zero; n = 0 writes nothing. out holds at least 5 characters.
void Base64EncodeTriplet(const BYTE* bytes, size_t n, char* out);
