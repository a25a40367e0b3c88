// CExtBarCheckBoxButton and CExtBarRadioBoxButton: bar buttons that draw a
// check box or a radio glyph before their text instead of an icon. The box
// state code (0 unchecked, 1 checked, 2 indeterminate; +3 pressed, +6 hot,
// +9 disabled) follows the button's style, hover and press; the glyph is
// measured and painted by the installed paint manager.
#pragma once

#include "framework/framework.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/toolbar/bar_button.h"

class CExtBarCheckBoxButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarCheckBoxButton)
public:
    explicit CExtBarCheckBoxButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    // No icon: the glyph takes its place.
    CExtCmdIcon* GetIconPtr() override;

    // The box state code of the current state.
    virtual int GetGlyphState() const;
    // The glyph's size.
    virtual CSize MeasureGlyph(CDC& dc);
    virtual void PaintGlyph(CDC& dc, const RECT& rcBox);

protected:
    // The record the paint manager measures and paints the glyph from.
    CExtPaintManager::CheckRadioPaintData MakeGlyphData(const RECT& rcBox) const;
};

class CExtBarRadioBoxButton : public CExtBarCheckBoxButton
{
    DECLARE_DYNCREATE(CExtBarRadioBoxButton)
public:
    explicit CExtBarRadioBoxButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    // Checked, or indeterminate outside customize mode, is selected; only
    // the unchecked and checked codes occur.
    int GetGlyphState() const override;
    CSize MeasureGlyph(CDC& dc) override;
    void PaintGlyph(CDC& dc, const RECT& rcBox) override;
};
