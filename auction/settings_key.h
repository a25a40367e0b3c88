// The program's settings key in the registry.
#pragma once

#include "framework/platform.h"

// HKEY_CURRENT_USER\SOFTWARE\Quillon\TramvoEletronico
extern const char kSettingsKeyPath[];

// Makes sure the settings key exists: opens it with full access and, when it
// does not exist, creates it (non-volatile, default security). Reports
// nothing; without the key the settings keep their defaults.
void EnsureSettingsKey();
