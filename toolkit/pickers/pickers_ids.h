// Resource ids of the value editors.
#pragma once

// The days label of the duration editor.
#define IDS_EXT_DURATION_DAYS 30465
