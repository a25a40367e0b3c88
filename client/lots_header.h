// The column header of the lots list, painted with a blue gradient look, and
// the off-screen device context it paints into.
#pragma once

#include "framework/framework.h"

// An off-screen device context over a rectangle of a target: drawing goes
// into a compatible bitmap, which the destructor copies to the same place of
// the target. When the target has no drawing surface nothing is created and
// the drawing goes straight to the target.
class CDXMemDC : public CDC {
public:
    CDXMemDC(CDC* pTarget, const RECT& rect);
    ~CDXMemDC() override;
    CDXMemDC(const CDXMemDC&) = delete;
    CDXMemDC& operator=(const CDXMemDC&) = delete;

    bool IsOffScreen() const { return m_pOldBitmap != nullptr; }

private:
    CDC* m_pTarget;
    CRect m_rect;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
};

class CHeader : public CHeaderCtrl {
    DECLARE_DYNAMIC(CHeader)

public:
    // Background of the whole control, under the gradient images.
    static const COLORREF kBackColour = RGB(176, 206, 247);
    // The thin line between two columns.
    static const COLORREF kSeparatorColour = RGB(122, 150, 197);

    CHeader();
    ~CHeader() override;

    // Paints the whole control into a device context (the client rectangle
    // at the origin).
    void Paint(CDC* pDC);

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

private:
    bool LoadImages();

    CBitmap m_back;    // 1 x 18
    CBitmap m_left;    // 4 x 18
    CBitmap m_right;   // 4 x 18
    bool m_imagesTried = false;
};
