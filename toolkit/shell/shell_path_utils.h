// Path tests and folder creation shared by the shell dialogs: whether a
// path names a folder or a wildcard pattern, and making every missing
// level of a folder path.
#pragma once

#include "framework/framework.h"

// False for no path or when nothing is found by the path; true when the
// found entry is a directory, or when the path ends with "*.*".
bool IsFolderOrWildcard(LPCTSTR lpszPath);

// False for no path; true for an empty one. Every level below the path's
// root (its drive, or "\\server\share") is created when missing (errors
// ignored) and must then exist as a directory, else false.
bool CreateDirectoryPath(LPCTSTR lpszPath);

// True when the run time's find-first finds the path (a file or a folder).
bool FileExists(LPCTSTR lpszPath);
