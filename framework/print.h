// Printing: the print dialog (CPrintDialog) on the platform's print and
// print-setup dialogs, the record a print job or a preview carries from page
// to page (CPrintInfo), the preview DC that shows printer output scaled on
// the screen (CPreviewDC), and what a frame keeps while it shows a preview
// (CPrintPreviewState, used by CFrameWnd::OnSetPreviewMode).
#pragma once

#include "framework/platform.h"
#include "framework/geometry.h"
#include "framework/string.h"
#include "framework/gdi.h"
#include "framework/dialog.h"

class CFrameWnd;

// The hook procedure of the framework's common dialogs. On WM_INITDIALOG it
// attaches the dialog object whose DoModal is running on this thread to the
// dialog window (the object then sees the dialog's messages through its
// message map until the window is gone); every other message is left to
// the platform's dialog procedure. Public: code that fills a PRINTDLG itself
// puts it in both hook fields.
UINT_PTR CALLBACK AfxCommDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CPrintDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CPrintDialog)
public:
    // The print-setup form has help id AFX_IDD_PRINTSETUP and PD_PRINTSETUP;
    // the print form asks for a DC (PD_RETURNDC). Both run through
    // AfxCommDlgProc (both hook flags and fields set).
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    // lStructSize is the platform's size of PRINTDLG for this build. The
    // dialog never frees hDevMode, hDevNames or hDC: they belong to whoever
    // put them there (the application's printer, a print information).
    PRINTDLG m_pd;

    // IDOK or IDCANCEL (CommDlgExtendedError tells a failure from a cancel).
    INT_PTR DoModal() override;
    // The default printer's names and mode into m_pd without a dialog.
    BOOL GetDefaults();

    // The DC the dialog returned (PD_RETURNDC); the caller owns it.
    HDC GetPrinterDC() const;
    // A DC made from m_pd's names and mode, also stored in m_pd.hDC.
    HDC CreatePrinterDC();
    // Locked DEVMODE of m_pd (nullptr without one).
    LPDEVMODE GetDevMode() const;
    CString GetDriverName() const;
    CString GetDeviceName() const;
    CString GetPortName() const;

    // Page range and options chosen in the print form.
    int GetCopies() const;
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
};

// Makes a DC from DEVNAMES and DEVMODE blocks (either may be nullptr, then
// nullptr for want of names).
HDC AFXAPI AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);

// What a print job or a preview carries from page to page. The print dialog
// is owned, with the printer DC in its m_pd.hDC (deleted with the record, not
// its DEVMODE and DEVNAMES blocks, which are the application's), and holds
// the page range: pages 1 to 0xFFFF (through the last page) until the
// program knows better; printing starts at page 1.
class CPrintInfo
{
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;
    BOOL m_bDirect;           // printing without the print dialog
    BOOL m_bPreview;          // drawing for the preview, not the printer
    BOOL m_bContinuePrinting; // cleared to stop the page loop
    UINT m_nCurPage;
    UINT m_nNumPreviewPages; // pages shown side by side (0: the preview decides)
    CString m_strPageDesc;   // formats of the preview's page caption
    LPVOID m_lpUserData;
    CRect m_rectDraw; // the printable area of the current page, logical units

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = static_cast<WORD>(nMinPage); }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = static_cast<WORD>(nMaxPage); }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
};

// A DC for print preview: queries and mapping answer from the printer (the
// attribute DC) while drawing lands on the screen (the output DC), scaled by
// the screen's against the printer's resolution times the scale ratio and
// moved by the top-left offset (output device pixels of the printer's
// device origin).
class CPreviewDC : public CDC
{
    DECLARE_DYNAMIC(CPreviewDC)
public:
    CPreviewDC();
    ~CPreviewDC() override;

    void SetAttribDC(HDC hDC) override;
    // Saves the output DC's state (restored by ReleaseOutputDC) and gives it
    // the printer's mapping, font and colours.
    void SetOutputDC(HDC hDC) override;
    void ReleaseOutputDC() override;

    void SetScaleRatio(int nNumerator, int nDenominator);
    void SetTopLeftOffset(CSize sizeTop);
    // Clips the output to the printer's physical page.
    void ClipToPage();
    // The printer's physical page and the offset of its printable area, in
    // printer device pixels (from the escapes, else from the device caps,
    // else the printable area with no offset).
    void GetPageMetrics(CSize& sizePage, CPoint& ptOffset) const;

    // After a restore the output DC follows the printer's mapping and font
    // again (saving is CDC's: both DCs).
    BOOL RestoreDC(int nSavedDC) override;
    CFont* SelectObject(CFont* pFont) override;
    using CDC::SelectObject;
    CGdiObject* SelectStockObject(int nIndex) override;

    int SetMapMode(int nMapMode) override;
    CPoint SetViewportOrg(int x, int y) override;
    using CDC::SetViewportOrg;
    CPoint OffsetViewportOrg(int nWidth, int nHeight) override;
    CSize SetViewportExt(int cx, int cy) override;
    using CDC::SetViewportExt;
    CSize ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom) override;
    CSize SetWindowExt(int cx, int cy) override;
    using CDC::SetWindowExt;
    CSize ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom) override;

    // Text lands where the printer would put it: the characters are spaced
    // by the printer's widths.
    BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) override;
    using CDC::TextOut;
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount,
                    LPINT lpDxWidths) override;
    using CDC::ExtTextOut;

    int m_nScaleNum;
    int m_nScaleDen;
    CSize m_sizeTopLeft;

protected:
    // The output DC's mapping and font follow the printer's.
    void MirrorMappingMode();
    void MirrorFont();
    // Printer device pixels to output device pixels (sizes and positions).
    int ScaleX(int x) const;
    int ScaleY(int y) const;

    int m_nSaveDCIndex; // the output DC's state before SetOutputDC
};

// What a frame keeps while it shows a print preview, and gives back when the
// preview ends (CFrameWnd::OnSetPreviewMode).
struct CPrintPreviewState
{
    CPrintPreviewState();

    UINT nIDMainPane;   // id of the preview window; it holds the main pane id meanwhile
    HMENU hMenu;        // the frame's menu
    DWORD dwStates;     // visible control bars among the first 32 ids (bit n: AFX_IDW_CONTROLBAR_FIRST + n)
    HWND hWndFocus;     // the focus window before the preview
    HACCEL hAccelTable; // the frame's accelerators
    void(CALLBACK* lpfnCloseProc)(CFrameWnd* pFrameWnd); // what closing the frame does meanwhile
};
