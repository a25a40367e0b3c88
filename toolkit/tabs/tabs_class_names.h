// The window classes the tab strips and the tab page containers register.
#pragma once

namespace ext_class_name {

// The tab page container (CExtTabPageContainerWnd and its notebook form).
constexpr char kWindowClassTabPageContainer[] = "Talvex-TabPageContainer";

} // namespace ext_class_name
