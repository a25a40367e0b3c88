// The theme subsystem: the paint-manager base class, the holder of the
// installed theme (g_PaintManager, InstallTheme), the visual-styles and
// composition access, and the theme classes.
#pragma once

#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/dwm.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/paint_bar_data.h"
#include "toolkit/theme/core/paint_dock_markers.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_fonts.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_menu_items.h"
#include "toolkit/theme/core/paint_progress_bar.h"
#include "toolkit/theme/core/paint_text_fields.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/scroll_bar_skin.h"
#include "toolkit/theme/core/ux_theme.h"
#include "toolkit/theme/themes/paint_manager_metrics.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
