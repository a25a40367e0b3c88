// String resources of the popup menus and popup controls (toolkit.rc). Each
// is loaded through the resource manager; the English text beside it is the
// fallback when the program's resources do not have it.
#pragma once

#define IDS_EXT_DATE_PICKER_NONE 30369  // "None"
#define IDS_EXT_DATE_PICKER_TODAY 30370 // "Today"
#define IDS_EXT_UNDO_REDO_CAPTION 30403 // "Undo %d Actions"
