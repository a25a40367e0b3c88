// What the shell tests' program sets up once for all its tests.
#pragma once

#include "tests/support/private_trash.h"

// The program's own trash, made before its first test.
const test_support::PrivateTrash& ShellTestTrash();
