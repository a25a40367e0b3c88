// Key tips of popup menus (the operations are members of CExtPopupMenuWnd
// and its MENUITEMDATA, in popup_menu_key_tips.cpp).
//
// CExtMenuKeyTipPair: the first and second key tip of a menu item (or of the
// two bottom buttons of a ribbon application menu): two key-tip records the
// owner keeps for itself, made on first use, and the two key-tip windows
// that show them. A copy duplicates the records and has no windows; the
// destructor closes the windows and frees the records.
#pragma once

#include "framework/framework.h"

#include "toolkit/theme/core/customize_cmd_key_tip.h"

#include <memory>

class CExtPopupKeyTipWnd;

class CExtMenuKeyTipPair
{
public:
    CExtMenuKeyTipPair() = default;
    CExtMenuKeyTipPair(const CExtMenuKeyTipPair& other);
    CExtMenuKeyTipPair& operator=(const CExtMenuKeyTipPair& other);
    ~CExtMenuKeyTipPair();

    // The own record of the first or second key tip; made empty on first use
    // when bCreate, else nullptr until then.
    CExtCustomizeCmdKeyTip* GetRecord(bool bFirst, bool bCreate);
    // The window showing the first or second key tip, nullptr when none.
    CExtPopupKeyTipWnd* GetWnd(bool bFirst) const { return m_pWnd[bFirst ? 0 : 1]; }
    // The window, made (not created) on first use.
    CExtPopupKeyTipWnd* GetOrMakeWnd(bool bFirst);
    // Closes and deletes one window, or both.
    void DestroyWnd(bool bFirst);
    void DestroyWnds();

private:
    std::unique_ptr<CExtCustomizeCmdKeyTip> m_pRecord[2];
    CExtPopupKeyTipWnd* m_pWnd[2] = {nullptr, nullptr};
};
