// CExtWRB<Base>: the layer of a resizable dialog hosted inside a control bar
// (the bids list docked in the main frame). Instead of a caption and a
// sizing frame the dialog gets a one-pixel border in the theme's colours;
// every other message goes to the dialog's own window procedure.
#pragma once

#include "framework/framework.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

template <class Base>
class CExtWRB : public Base
{
public:
    using Base::Base;
    CExtWRB() = default;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_NCCALCSIZE:
        {
            RECT* pRect = reinterpret_cast<RECT*>(lParam);
            if (pRect != nullptr)
                ::InflateRect(pRect, -1, -1);
            return 0;
        }
        case WM_NCPAINT:
        {
            CRect rcWnd, rcClient;
            this->GetWindowRect(&rcWnd);
            this->GetClientRect(&rcClient);
            this->ClientToScreen(&rcClient);
            if (rcWnd == rcClient)
                return 0;
            rcClient.OffsetRect(-rcWnd.TopLeft());
            rcWnd.OffsetRect(-rcWnd.TopLeft());
            CWindowDC dc(this);
            dc.ExcludeClipRect(&rcClient);
            CExtPaintManager* pPM = g_PaintManager.GetPM();
            if (pPM != nullptr)
                pPM->PaintControlBorder(dc, rcWnd, this);
            return 0;
        }
        default:
            return Base::WindowProc(message, wParam, lParam);
        }
    }
};
