// Helpers of the non-client scroll bar tests (ncsb_test.cpp,
// ncsb_edit_test.cpp).
#pragma once

#include "framework/framework.h"

#include <string>

namespace ncsb_test {

// Rectangles compared as text, so that a failure shows them.
inline std::string Text(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + ")-(" + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

inline bool IsShown(CWnd* pWnd)
{
    return pWnd != nullptr && (pWnd->GetStyle() & WS_VISIBLE) != 0;
}

} // namespace ncsb_test
