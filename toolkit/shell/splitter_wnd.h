// The themed splitter window: the splitter base window with its bars, boxes
// and pane borders painted by the installed theme (or the theme's forced
// splitter colour), the background of a notebook MDI tab when its frame has
// one, the drag tracker drawn over the parent window and themed scroll bars.
#pragma once

#include "toolkit/shell/splitter_base_wnd.h"

class CExtSplitterWnd : public CExtSplitterBaseWnd
{
    DECLARE_DYNCREATE(CExtSplitterWnd)

public:
    CExtSplitterWnd();
    ~CExtSplitterWnd() override;

    // Bars, boxes and intersections: the forced splitter colour, else
    // nothing; pane borders also get the theme's client-edge border 1 pixel
    // inside.
    void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect) override;
    // Inverted on the parent window's DC, at the same screen position.
    void OnInvertTracker(const CRect& rect) override;
    // Row and column bars are themed scroll bars; the size box stays a
    // system control.
    BOOL CreateScrollBarCtrl(DWORD dwStyle, UINT nID) override;
    // The background (a notebook tab's colour, the forced colour, the
    // docker background or colour 1000), then the base's bars and borders.
    void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside) override;

protected:
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);

    DECLARE_MESSAGE_MAP()
};
