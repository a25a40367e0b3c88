// The window classes the page container registers.
#pragma once

namespace ext_class_name {

// CExtPageContainerWnd.
constexpr char kWindowClassPageContainer[] = "Talvex-PageContainerWnd";

} // namespace ext_class_name
