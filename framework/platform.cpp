#include "framework/platform.h"
