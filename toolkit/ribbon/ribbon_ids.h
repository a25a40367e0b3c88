// Resource ids of the ribbon (toolkit/ribbon/res/ribbon.rc).
#pragma once

// The name of a tab's command category; %s is the tab's caption.
#define IDS_EXT_RIBBON_TAB_CATEGORY 30545
