/*
 * Turns a filter string into descriptions with mask lists and shows the descriptions as combo box
 * items. The ordered description list gives the item order, while the map owns a heap-allocated
 * mask list for each description, so list and map are filled and emptied together. Filters set
 * before the window exists become items when it is subclassed, or after WM_CREATE when the combo
 * cannot answer yet. A choice by the user copies the masks of the chosen item into the current
 * list.
 */
#include "toolkit/shell/shell_extensions_combo.h"

IMPLEMENT_DYNCREATE(CExtShellExtensionsComboBox, CExtComboBox)

namespace {

constexpr char kFilterBlanks[] = " \r\n\t";

} // namespace

CExtShellExtensionsComboBox::CExtShellExtensionsComboBox()
    : m_listCurrentMasks(10), m_listDescriptions(10), m_mapFilters(10), m_bItemsPending(false)
{}

CExtShellExtensionsComboBox::~CExtShellExtensionsComboBox()
{
    RemoveAllFilters();
}

void CExtShellExtensionsComboBox::RemoveAllFilters()
{
    // The map holds bare pointers and frees nothing itself, so the lists are deleted before its
    // entries go.
    for (POSITION pos = m_mapFilters.GetStartPosition(); pos != nullptr;)
    {
        CString strKey;
        void* pValue = nullptr;
        m_mapFilters.GetNextAssoc(pos, strKey, pValue);
        delete static_cast<CStringList*>(pValue);
    }
    m_mapFilters.RemoveAll();
    m_listCurrentMasks.RemoveAll();
    m_listDescriptions.RemoveAll();
}

void CExtShellExtensionsComboBox::AddFilter(const CString& strDescription, const CStringList& listMasks)
{
    if (strDescription.IsEmpty() || listMasks.IsEmpty())
        return;
    m_listDescriptions.AddTail(strDescription);
    // The map gets its own copy, so the caller may change or destroy its list afterwards. A
    // description added again frees the earlier copy before SetAt replaces the pointer.
    auto* pMasks = new CStringList(10);
    pMasks->AddTail(const_cast<CStringList*>(&listMasks));
    void* pOld = nullptr;
    if (m_mapFilters.Lookup(strDescription, pOld))
        delete static_cast<CStringList*>(pOld);
    m_mapFilters.SetAt(strDescription, pMasks);
}

void CExtShellExtensionsComboBox::SetFilterString(LPCTSTR lpszText)
{
    if (lpszText == nullptr || *lpszText == '\0')
        return;
    CString strText = lpszText;
    strText.Trim(kFilterBlanks);
    if (strText.IsEmpty())
        return;
    RemoveAllFilters();
    bool bDescription = true;
    CString strDescription, strMask;
    CStringList listMasks(10);
    int nBars = 0;
    for (int i = 0; i < strText.GetLength(); ++i)
    {
        const char ch = strText[i];
        if (ch == ' ')
        {
            // This skip leaves nBars alone, so in a mask list "| |" ends the string just as "||"
            // does.
            if (!bDescription)
                continue;
            strDescription += ch;
        }
        else if (ch == '|')
        {
            // nBars is 1 only right after another bar. In "Text|*.txt||" the second bar follows
            // mask characters, which reset the count, so it stores the pair; the third finds 1 and
            // stops.
            if (nBars == 1)
                break;
            if (!bDescription)
            {
                listMasks.AddTail(strMask);
                AddFilter(strDescription, listMasks);
                strDescription.Empty();
                strMask.Empty();
                listMasks.RemoveAll();
            }
            bDescription = !bDescription;
            ++nBars;
            continue;
        }
        else if (ch == ';')
        {
            if (bDescription)
                strDescription += ch;
            else
            {
                listMasks.AddTail(strMask);
                strMask.Empty();
            }
        }
        else if (bDescription)
            strDescription += ch;
        else
            strMask += ch;
        nBars = 0;
    }
}

int CExtShellExtensionsComboBox::FindFilterByMask(LPCTSTR lpszMask) const
{
    if (lpszMask == nullptr || *lpszMask == '\0')
        return -1;
    CString strMask = lpszMask;
    strMask.Trim(" \r\n\t\"");
    if (strMask.IsEmpty())
        return -1;
    if (strMask.GetLength() >= 2 && strMask[0] != '*')
        strMask = (strMask[0] == '.' ? CString("*") : CString("*.")) + strMask;
    int nIndex = 0;
    // The index advances in the loop header, also past a description without masks, so it stays
    // equal to the item number.
    for (POSITION pos = m_listDescriptions.GetHeadPosition(); pos != nullptr; ++nIndex)
    {
        const CString& strDescription = m_listDescriptions.GetNext(pos);
        void* pValue = nullptr;
        if (!m_mapFilters.Lookup(strDescription, pValue) || pValue == nullptr)
            continue;
        const auto* pMasks = static_cast<const CStringList*>(pValue);
        for (POSITION posMask = pMasks->GetHeadPosition(); posMask != nullptr;)
            if (pMasks->GetNext(posMask) == strMask)
                return nIndex;
    }
    return -1;
}

bool CExtShellExtensionsComboBox::GetFilterMasks(LPCTSTR lpszDescription, CStringList& listMasks) const
{
    CString strText = lpszDescription != nullptr ? CString(lpszDescription) : CString();
    if (strText.IsEmpty() && GetSafeHwnd() != nullptr)
        GetWindowText(strText);
    if (strText.IsEmpty())
        return false;
    listMasks.RemoveAll();
    void* pValue = nullptr;
    if (!m_mapFilters.Lookup(strText, pValue) || pValue == nullptr)
        return false;
    listMasks.AddTail(static_cast<CStringList*>(pValue));
    return true;
}

void CExtShellExtensionsComboBox::PreSubclassWindow()
{
    CExtNCSB<CExtComboBox>::PreSubclassWindow();
    AddDescriptionItems();
}

void CExtShellExtensionsComboBox::AddDescriptionItems()
{
    m_bItemsPending = false;
    if (m_listDescriptions.IsEmpty())
        return;
    // A combo box being created answers nothing yet: its items follow its
    // WM_CREATE.
    COMBOBOXINFO cbi = {};
    // GetComboBoxInfo fails unless cbSize is set, and a failure here would be taken for a combo
    // still being created.
    cbi.cbSize = sizeof(cbi);
    if (!::GetComboBoxInfo(m_hWnd, &cbi))
    {
        m_bItemsPending = true;
        return;
    }
    for (POSITION pos = m_listDescriptions.GetHeadPosition(); pos != nullptr;)
        AddString(m_listDescriptions.GetNext(pos));
    SetCurSel(0);
}

BOOL CExtShellExtensionsComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK)
    {
        const int nSel = GetCurSel();
        if (nSel >= 0)
        {
            // Windows sends no CBN_SELENDOK for SetCurSel, so a selection made by code leaves
            // these masks as they were.
            m_listCurrentMasks.RemoveAll();
            CString strText;
            GetLBText(nSel, strText);
            void* pValue = nullptr;
            if (m_mapFilters.Lookup(strText, pValue) && pValue != nullptr)
                m_listCurrentMasks.AddTail(static_cast<CStringList*>(pValue));
        }
    }
    return CExtNCSB<CExtComboBox>::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtShellExtensionsComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CExtNCSB<CExtComboBox>::WindowProc(message, wParam, lParam);
    // The base class handles WM_CREATE first, since the combo can take items only after that; -1
    // means the creation failed.
    if (message == WM_CREATE && lResult != -1 && m_bItemsPending)
        AddDescriptionItems();
    return lResult;
}
