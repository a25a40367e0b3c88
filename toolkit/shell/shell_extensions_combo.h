// CExtShellExtensionsComboBox: the file-type box of the file dialog. It is
// filled from a filter string of descriptions and mask lists
// ("Text files|*.txt;*.log|All files|*.*||"), shows one item per
// description and hands the masks of the chosen description to whoever
// asks (the dialog gives them to the shell list's SetMasks).
//
// Grammar: pairs of a description, "|", masks separated by ";", "|"; two
// bars in a row end the string. Spaces in mask lists are dropped; spaces and
// semicolons in descriptions stay. A pair without its closing bar is
// dropped.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/ncsb.h"

class CExtShellExtensionsComboBox : public CExtNCSB<CExtComboBox>
{
    DECLARE_DYNCREATE(CExtShellExtensionsComboBox)
public:
    CExtShellExtensionsComboBox();
    ~CExtShellExtensionsComboBox() override;

    // Replaces every filter by those of the text (a null or blank text
    // changes nothing). The items of an existing window stay as they are.
    void SetFilterString(LPCTSTR lpszText);
    // The first description whose masks hold the mask ("txt", ".txt" and
    // "*.txt" are the same; letter case counts), -1 when none.
    int FindFilterByMask(LPCTSTR lpszMask) const;
    // The masks of the description (the window text when null or empty)
    // into the emptied list; false when it names no filter (an empty text
    // leaves the list alone).
    bool GetFilterMasks(LPCTSTR lpszDescription, CStringList& listMasks) const;
    void AddFilter(const CString& strDescription, const CStringList& listMasks);
    void RemoveAllFilters();

    // The masks of the description the user chose last.
    CStringList m_listCurrentMasks;
    // The descriptions in order: item i shows description i.
    CStringList m_listDescriptions;
    // Description to its own list of masks.
    CMapStringToPtr m_mapFilters;

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The descriptions as the items, the first selected.
    void AddDescriptionItems();

    // Subclassed while being created: the items wait for WM_CREATE.
    bool m_bItemsPending;
};
