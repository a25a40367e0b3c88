// CExtRibbonButtonFile: the ribbon's file (application) button and its menu.
// Its text is string 30519 ("File"); it measures its text (or takes the size
// the bar gave it in the frame caption) and opens the file node's menu,
// refusing while another drop-down tracks or where the bar cannot resolve
// the point.
#pragma once

#include "toolkit/base/cmd_icon.h"
#include "toolkit/ribbon/ribbon_button.h"

class CExtRibbonButtonFile : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonFile)
public:
    // State bits.
    enum : BYTE
    {
        STATE_IN_CAPTION = 0x01, // placed in the frame caption at the last measuring
    };

    explicit CExtRibbonButtonFile(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    // The picture the theme draws on the button (the application sets it).
    CExtCmdIcon& GetFileIcon() { return m_iconFile; }
    BYTE GetFileState() const { return m_nFileState; }

    // String 30519, or "File" when it cannot be loaded.
    CString GetButtonText() override;
    // The file node of the installed root (its first CExtRibbonNodeFile
    // child); none on another bar.
    CExtCustomizeCmdTreeNode* GetCmdNode(bool bInitial = false) const override;
    bool HasDropDown() override;
    // The file node's commands are its menu.
    bool HasMenu(bool bForCustomize = false) const override;
    CExtCmdIcon* GetIconPtr() override { return &m_iconFile; }
    int RibbonGetLayout() override { return 1; }
    // In the frame caption the size the bar stored; else the text measured
    // single-line with the page's button font, plus 16 by 8.
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    void HandleClick(CPoint point, bool bDown) override;
    bool OnDoubleClickVeto(CPoint point) override;
    // The file node's key tip: the button itself is made without a node.
    CExtCustomizeCmdKeyTip* GetKeyTipObject() override;
    // The centre of the button (screen).
    CPoint GetKeyTipPosition() override;
    // Opens the file menu; always -1.
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    // Never disabled by command updates.
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    // On a ribbon bar whose caption is on glass the captured picture's pure
    // black (which the composition shows as glass) becomes transparent.
    void OnAnimationFrameCaptured(CExtBitmap& bmpEnd) override;
    // The file menu's Options (0x400000) and Exit (0x800000) buttons: the
    // button may answer before the bar; false here (not handled).
    virtual bool OnQueryFileMenuButton(UINT nKind, CExtCmdIcon* pIcon, CString* pText);
    virtual bool OnInvokeFileMenuButton(UINT nKind);

protected:
    // The bar draws the button in the frame caption.
    bool IsInFrameCaption() const;
    // The bar's resolution of the point; false when it gave no point.
    bool ResolveBarPoint(CPoint& point) const;

    CExtCmdIcon m_iconFile;
    BYTE m_nFileState = 0;
};
