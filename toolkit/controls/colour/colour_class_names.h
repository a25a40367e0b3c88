// The window classes the colour controls register.
#pragma once

namespace ext_class_name {

// The colour palette window (colour_palette_wnd.h).
constexpr char kWindowClassColorPalette[] = "Talvex-ColorPaletteWindow";

} // namespace ext_class_name
