// CExtNSB<BASE>: the themed scroll-bar layer of a scrolling window. It gives
// the window two CExtScrollBar children and answers GetScrollBarCtrl with
// them, so that the window's scrolling code drives themed bars instead of
// its own; the bars exist once CreateNsbScrollBars succeeded.
#pragma once

#include "toolkit/controls/scroll_bar.h"

template <class BASE>
class CExtNSB : public BASE
{
public:
    // The child ids of the two bars.
    enum : UINT
    {
        NSB_ID_VERT = 1,
        NSB_ID_HORZ = 2,
    };
    static constexpr DWORD NSB_STYLE_VERT = 0x56000005; // child, visible, clipped siblings, vertical, right-aligned
    static constexpr DWORD NSB_STYLE_HORZ = 0x56000004; // child, visible, clipped siblings, bottom-aligned

    CExtNSB() = default;

    // SB_HORZ and SB_VERT: the themed bar once both were created; else null.
    CScrollBar* GetScrollBarCtrl(int nBar) const override
    {
        if (!m_bNsbCreated)
            return nullptr;
        if (nBar == SB_HORZ)
            return const_cast<CExtScrollBar*>(&m_wndNsbScrollBarH);
        if (nBar == SB_VERT)
            return const_cast<CExtScrollBar*>(&m_wndNsbScrollBarV);
        return nullptr;
    }
    // Creates the missing bars (kinds 1 and 3, empty rectangles) and pairs
    // them; true at once when both exist.
    virtual bool CreateNsbScrollBars()
    {
        if (m_wndNsbScrollBarH.GetSafeHwnd() != nullptr && m_wndNsbScrollBarV.GetSafeHwnd() != nullptr)
            return true;
        m_wndNsbScrollBarH.m_nBarType = 1;
        m_wndNsbScrollBarV.m_nBarType = 3;
        const CRect rcEmpty(0, 0, 0, 0);
        if (m_wndNsbScrollBarV.GetSafeHwnd() == nullptr &&
            !m_wndNsbScrollBarV.Create(NSB_STYLE_VERT, rcEmpty, this, NSB_ID_VERT))
            return false;
        if (m_wndNsbScrollBarH.GetSafeHwnd() == nullptr &&
            !m_wndNsbScrollBarH.Create(NSB_STYLE_HORZ, rcEmpty, this, NSB_ID_HORZ))
            return false;
        m_wndNsbScrollBarH.PairWithScrollBar(&m_wndNsbScrollBarV);
        m_wndNsbScrollBarV.PairWithScrollBar(&m_wndNsbScrollBarH);
        m_bNsbCreated = true;
        return true;
    }

    CExtScrollBar m_wndNsbScrollBarH;
    CExtScrollBar m_wndNsbScrollBarV;

protected:
    bool m_bNsbCreated = false;
};
