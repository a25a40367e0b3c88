// The column header of the lots list, painted with a blue gradient look
// through an off-screen device context (no flicker while columns are sized).
#pragma once

#include "framework/framework.h"

class CHeader : public CHeaderCtrl
{
    DECLARE_DYNAMIC(CHeader)

public:
    // Background of the whole control, under the gradient images.
    static constexpr COLORREF kBackColour = RGB(176, 206, 247);
    // The thin line between two columns.
    static constexpr COLORREF kSeparatorColour = RGB(122, 150, 197);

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

    CBitmap m_back;  // 1 x 18
    CBitmap m_left;  // 4 x 18
    CBitmap m_right; // 4 x 18
    bool m_imagesTried = false;
};
