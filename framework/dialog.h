// CDialog (modal and modeless dialogs from resources or in-memory
// templates) and dialog data exchange: CDataExchange with the DDX_ and DDV_
// functions that move values between controls and members and validate them.
#pragma once

#include "framework/platform.h"
#include "framework/constants.h"
#include "framework/string.h"
#include "framework/collections.h"
#include "framework/wnd.h"

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless creation. The object must outlive the window (or delete
    // itself in PostNcDestroy).
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                void* lpDialogInit = nullptr);
    virtual BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    // Modal dialogs from an in-memory template (then DoModal).
    BOOL InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr, void* lpDialogInit = nullptr);
    BOOL InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = nullptr);

    // Runs the dialog with its own loop (the owner disabled meanwhile) and
    // answers the EndDialog value; -1 when the dialog could not be created
    // or WM_QUIT arrived (it is posted again for the outer loop).
    virtual INT_PTR DoModal();

    virtual BOOL OnInitDialog();
    virtual void OnOK();     // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel(); // EndDialog(IDCANCEL)
    void EndDialog(int nResult);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT lpRect) const { CWnd::MapDialogRect(lpRect); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LPCTSTR m_lpszTemplateName; // name or MAKEINTRESOURCE id
    UINT m_nIDHelp;
    HGLOBAL m_hDialogTemplate;
    LPCDLGTEMPLATE m_lpDialogTemplate;
    void* m_lpDialogInit; // RT_DLGINIT-format data for in-memory templates
    CWnd* m_pParentWnd;
    HWND m_hWndTop; // top-level window disabled during the modal run

    // Finds (and disables) the owner of a modal run; answers the owner.
    virtual HWND PreModal();
    virtual void PostModal();
    // Creates the window from a template (derived dialogs may prepare the
    // template on the way).
    virtual BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    // The system font rule of CreateDlgIndirect: a template without a font
    // (and, on double-byte systems, one asking for the old sans-serif faces)
    // is copied with the system's dialog font. Answers the copy in global
    // memory, which the caller frees, or nullptr when the template is used
    // as it is.
    static HGLOBAL CopyWithSystemFont(LPCDLGTEMPLATE lpDialogTemplate);
    // The end of CreateDlgIndirect, once the window is made (or not): the
    // creation hook is dropped (PostNcDestroy when the window never reached
    // this object) and a dialog that ended itself during its initialisation
    // is destroyed. Answers the window kept, else nullptr.
    HWND FinishDlgCreation(HWND hWnd);
    // The modal run of DoModal on a template already found: the owner
    // disabled, the window created, the loop, the owner enabled and activated
    // again, the window destroyed. Answers the EndDialog value (-1 when the
    // window could not be created).
    INT_PTR RunModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, HINSTANCE hInst);

    DECLARE_MESSAGE_MAP()

    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
};

// The dialog procedure of every framework dialog: WM_INITDIALOG goes to the
// object's OnInitDialog; all other messages are handled through the
// subclassed window procedure.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Finds the window that should own a modal window (never a child window);
// with pWndTop, the top-level window is disabled and returned there.
HWND AFXAPI AfxGetSafeOwner(HWND hParent, HWND* pWndTop);

// ---------------------------------------------------------------------------
// Common dialogs

class CCommonDialog : public CDialog
{
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd);

    // While the object is attached to a platform common dialog
    // (AfxCommDlgProc), OK and Cancel are the platform dialog's to handle.
    void OnOK() override;
    void OnCancel() override;
};

class CFontDialog : public CCommonDialog
{
    DECLARE_DYNAMIC(CFontDialog)
public:
    // lplfInitial: the font shown first (CF_INITTOLOGFONTSTRUCT); the
    // dialog writes the choice back there and into m_lf. With a printer DC,
    // that DC is taken over for printer fonts.
    explicit CFontDialog(LPLOGFONT lplfInitial = nullptr, DWORD dwFlags = CF_EFFECTS | CF_SCREENFONTS,
                         CDC* pdcPrinter = nullptr, CWnd* pParentWnd = nullptr);
    ~CFontDialog() override;

    CHOOSEFONT m_cf;
    LOGFONT m_lf; // the chosen font after IDOK

    INT_PTR DoModal() override;

    void GetCurrentFont(LPLOGFONT lplf);
    CString GetFaceName() const { return CString(m_lf.lfFaceName); }
    CString GetStyleName() const { return CString(m_szStyleName); }
    int GetSize() const { return m_cf.iPointSize; } // tenths of a point
    COLORREF GetColor() const { return m_cf.rgbColors; }
    int GetWeight() const { return m_lf.lfWeight; }
    BOOL IsStrikeOut() const { return m_lf.lfStrikeOut != 0; }
    BOOL IsUnderline() const { return m_lf.lfUnderline != 0; }
    BOOL IsBold() const { return m_lf.lfWeight >= FW_SEMIBOLD; }
    BOOL IsItalic() const { return m_lf.lfItalic != 0; }

protected:
    char m_szStyleName[64];
};

// ---------------------------------------------------------------------------
// Property sheets and pages

class CPropertySheet;
class CTabCtrl;

// Version 4 of the page description (the platform headers here stop at
// version 3): the header bitmap of wizard pages, one pointer after version 3.
// 56 bytes on x86, 104 on x64.
struct AFX_PROPSHEETPAGE4 : public PROPSHEETPAGEA
{
    union
    {
        HBITMAP hbmHeader;
        LPCSTR pszbmHeader;
    };
};
static_assert(sizeof(AFX_PROPSHEETPAGE4) == sizeof(PROPSHEETPAGEA) + sizeof(void*), "PROPSHEETPAGE version 4");
static_assert(sizeof(AFX_PROPSHEETPAGE4) == (sizeof(void*) == 8 ? 104 : 56), "PROPSHEETPAGE version 4");

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)
public:
    CPropertyPage();
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);
    explicit CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);
    ~CPropertyPage() override;
    void Construct(UINT nIDTemplate, UINT nIDCaption = 0);
    void Construct(LPCTSTR lpszTemplateName, UINT nIDCaption = 0);

    // The page's description for the sheet (dwSize: version 4). The
    // framework's dialog procedure and page callback are filled in.
    AFX_PROPSHEETPAGE4 m_psp;

    void SetModified(BOOL bChanged = TRUE);
    void CancelToClose();

    virtual BOOL OnSetActive();  // loads the controls again (not the first time)
    virtual BOOL OnKillActive(); // UpdateData(TRUE)
    virtual BOOL OnApply();      // OnOK()
    virtual void OnReset();      // OnCancel()
    virtual BOOL OnQueryCancel();
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish();
    void OnOK() override;
    void OnCancel() override;

    // Called for each page as the sheet builds its page array.
    virtual void PreProcessPageTemplate(PROPSHEETPAGE& psp, BOOL bWizard);
    // A page inside a sheet leaves the dialog keys to the sheet (its
    // mnemonics, Tab across the page, the tabs and the sheet's buttons).
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    CString m_strCaption;
    BOOL m_bFirstSetActive;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    friend class CPropertySheet;
};

class CPropertySheet : public CWnd
{
    DECLARE_DYNAMIC(CPropertySheet)
public:
    CPropertySheet();
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    ~CPropertySheet() override;
    void Construct(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    void Construct(LPCTSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    PROPSHEETHEADER m_psh;
    CPtrArray m_pages; // CPropertyPage*, in order

    // Modeless sheet (PSH_MODELESS); dwStyle -1 keeps the standard style.
    virtual BOOL Create(CWnd* pParentWnd = nullptr, DWORD dwStyle = static_cast<DWORD>(-1), DWORD dwExStyle = 0);
    // Modal run with the framework's own loop; the ID of the button that
    // closed the sheet (IDOK, IDCANCEL), or -1 when it could not be created.
    virtual INT_PTR DoModal();

    void AddPage(CPropertyPage* pPage);
    void RemovePage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const;
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage);
    void SetTitle(LPCTSTR lpszText, UINT nStyle = 0);
    CTabCtrl* GetTabControl() const;
    void PressButton(int nButton);
    void EndDialog(int nEndID);
    BOOL IsWizard() const { return (m_psh.dwFlags & (PSH_WIZARD | PSH_WIZARD97)) != 0; }

    virtual BOOL OnInitDialog();
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL ContinueModal() override;

protected:
    CString m_strCaption;
    CWnd* m_pParentWnd;
    BOOL m_bModeless;
    AFX_PROPSHEETPAGE4* m_pPageArray; // built by BuildPropPageArray

    // Fills m_psh.ppsp from the pages (PreProcessPageTemplate for each).
    virtual void BuildPropPageArray();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT HandleInitDialog(WPARAM, LPARAM);
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()
};

// The page callback of the framework's pages: attaches the page object to
// the page window about to be created.
UINT CALLBACK AfxPropPageCallback(HWND hWnd, UINT message, LPPROPSHEETPAGE pPropPage);

// ---------------------------------------------------------------------------
// A copy of a dialog template in global memory that can be given another
// font (DLGTEMPLATE and DLGTEMPLATEEX).

class CDialogTemplate
{
public:
    explicit CDialogTemplate(LPCDLGTEMPLATE pTemplate = nullptr);
    explicit CDialogTemplate(HGLOBAL hGlobal);
    ~CDialogTemplate();
    CDialogTemplate(const CDialogTemplate&) = delete;
    CDialogTemplate& operator=(const CDialogTemplate&) = delete;

    HGLOBAL m_hTemplate;
    DWORD m_dwTemplateSize;
    BOOL m_bSystemFont;

    // Loads a template resource (through the framework's resource handles).
    BOOL Load(LPCTSTR lpDialogTemplateID);
    // Copies a template; its size is measured when cb is 0.
    BOOL SetTemplate(LPCDLGTEMPLATE pTemplate, UINT cb);
    // Hands the global memory over (the caller frees it).
    HGLOBAL Detach();

    BOOL SetFont(LPCTSTR lpFaceName, WORD nFontSize);
    // The face of DEFAULT_GUI_FONT; size nFontSize, or that font's size when 0.
    BOOL SetSystemFont(WORD nFontSize = 0);
    BOOL GetFont(CString& strFaceName, WORD& nFontSize) const;

    static BOOL AFXAPI GetFont(LPCDLGTEMPLATE pTemplate, CString& strFaceName, WORD& nFontSize);
    static UINT AFXAPI GetTemplateSize(LPCDLGTEMPLATE pTemplate);
    static BOOL AFXAPI IsDialogEx(LPCDLGTEMPLATE pTemplate)
    {
        return reinterpret_cast<const WORD*>(pTemplate)[1] == 0xFFFF;
    }
    static BOOL AFXAPI HasFont(LPCDLGTEMPLATE pTemplate);
};

// ---------------------------------------------------------------------------
// Dialog data exchange

class CDataExchange
{
public:
    BOOL m_bSaveAndValidate; // TRUE: controls -> members (and validate)
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl; // last control prepared (focus goes back there on Fail)
    BOOL m_bEditLastControl;

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    HWND PrepareCtrl(int nIDC);     // throws CNotSupportedException for a missing control
    HWND PrepareEditCtrl(int nIDC); // the same; marks the control as an edit
    // Puts the focus (and selection) back on the last prepared control and
    // throws CUserException, which UpdateData catches.
    [[noreturn]] void Fail();
};

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LONGLONG& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value);
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value);

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal);
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal);
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal);
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal);
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal);
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
