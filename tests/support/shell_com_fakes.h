// Small COM fakes of the shell for tests: a context menu that offers the
// plain, 2 or 3 interface and records what reaches it, an enumeration of
// given item-id lists, and a folder whose GetUIObjectOf and EnumObjects hand
// them out. Reference counts are kept so that a test can see every
// reference given back.
#pragma once

#include "framework/platform.h"

#include <shlobj.h>

#include <algorithm>
#include <string>
#include <vector>

namespace test_support {

class FakeContextMenu : public IContextMenu3
{
public:
    // The richest interface offered: 1, 2 or 3.
    int m_nLevel = 3;
    // Items QueryContextMenu adds (0: none), and whether it fails.
    UINT m_nItems = 2;
    bool m_bFailQuery = false;
    // The item QueryContextMenu makes the default (by position), -1: none.
    int m_nSetDefaultPos = -1;
    // Help texts GetCommandString gives (empty: leaves the buffer alone).
    std::wstring m_strHelpW;
    std::string m_strHelpA;
    // HandleMenuMsg's answer.
    HRESULT m_hrHandle = S_OK;

    // What reached the fake.
    LONG m_nRefs = 1;
    std::vector<UINT> m_arrHandledMessages;
    std::vector<UINT> m_arrInvokedOffsets;
    std::vector<DWORD> m_arrInvokeSizes;
    std::vector<UINT> m_arrHelpKinds;
    std::vector<UINT> m_arrQueryFlags;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IContextMenu || (riid == IID_IContextMenu2 && m_nLevel >= 2) ||
            (riid == IID_IContextMenu3 && m_nLevel >= 3))
        {
            *ppv = static_cast<IContextMenu3*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_nRefs); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--m_nRefs); }

    STDMETHODIMP QueryContextMenu(HMENU hMenu, UINT indexMenu, UINT idCmdFirst, UINT, UINT uFlags) override
    {
        m_arrQueryFlags.push_back(uFlags);
        if (m_bFailQuery)
            return E_FAIL;
        for (UINT i = 0; i < m_nItems; ++i)
        {
            char szText[32];
            wsprintfA(szText, "shell item %u", i);
            ::InsertMenuA(hMenu, indexMenu + i, MF_BYPOSITION | MF_STRING, idCmdFirst + i, szText);
        }
        if (m_nSetDefaultPos >= 0)
            ::SetMenuDefaultItem(hMenu, UINT(m_nSetDefaultPos), TRUE);
        return MAKE_HRESULT(SEVERITY_SUCCESS, 0, m_nItems);
    }
    STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* pici) override
    {
        m_arrInvokeSizes.push_back(pici->cbSize);
        m_arrInvokedOffsets.push_back(UINT(LOWORD(reinterpret_cast<UINT_PTR>(pici->lpVerb))));
        return S_OK;
    }
    STDMETHODIMP GetCommandString(UINT_PTR, UINT uType, UINT*, LPSTR pszName, UINT cchMax) override
    {
        m_arrHelpKinds.push_back(uType);
        if (uType == GCS_HELPTEXTW)
        {
            if (m_strHelpW.empty())
                return E_NOTIMPL;
            lstrcpynW(reinterpret_cast<LPWSTR>(pszName), m_strHelpW.c_str(), int(cchMax));
            return S_OK;
        }
        if (uType == GCS_HELPTEXTA)
        {
            if (m_strHelpA.empty())
                return E_NOTIMPL;
            lstrcpynA(pszName, m_strHelpA.c_str(), int(cchMax));
            return S_OK;
        }
        return E_NOTIMPL;
    }
    STDMETHODIMP HandleMenuMsg(UINT uMsg, WPARAM, LPARAM) override
    {
        m_arrHandledMessages.push_back(uMsg);
        return m_hrHandle;
    }
    STDMETHODIMP HandleMenuMsg2(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT*) override
    {
        return HandleMenuMsg(uMsg, wParam, lParam);
    }
};

// Enumerates copies of the lists it is given (each a record list with its
// terminator), each a new block of the task allocator the caller frees.
class FakeEnumIDList : public IEnumIDList
{
public:
    std::vector<std::vector<BYTE>> m_arrItems;
    LONG m_nRefs = 1;
    size_t m_nNext = 0;

    // Adds an item of one record holding the bytes of the text.
    void AddItem(const std::string& strData)
    {
        std::vector<BYTE> arrItem(sizeof(USHORT) + strData.size() + sizeof(USHORT), 0);
        const USHORT cb = USHORT(sizeof(USHORT) + strData.size());
        memcpy(arrItem.data(), &cb, sizeof(cb));
        memcpy(arrItem.data() + sizeof(USHORT), strData.data(), strData.size());
        m_arrItems.push_back(arrItem);
    }

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IEnumIDList)
        {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_nRefs); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--m_nRefs); }
    STDMETHODIMP Next(ULONG celt, LPITEMIDLIST* rgelt, ULONG* pceltFetched) override
    {
        ULONG nFetched = 0;
        HRESULT hr = S_OK;
        while (nFetched < celt)
        {
            if (m_nNext >= m_arrItems.size())
            {
                hr = S_FALSE;
                break;
            }
            const std::vector<BYTE>& arrItem = m_arrItems[m_nNext++];
            rgelt[nFetched] = static_cast<LPITEMIDLIST>(::CoTaskMemAlloc(arrItem.size()));
            memcpy(rgelt[nFetched], arrItem.data(), arrItem.size());
            ++nFetched;
        }
        if (pceltFetched != nullptr)
            *pceltFetched = nFetched;
        return hr;
    }
    STDMETHODIMP Skip(ULONG celt) override
    {
        const size_t nLeft = m_arrItems.size() - std::min(m_nNext, m_arrItems.size());
        m_nNext += std::min<size_t>(celt, nLeft);
        return celt <= nLeft ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        m_nNext = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumIDList** ppenum) override
    {
        *ppenum = nullptr;
        return E_NOTIMPL;
    }
};

// A folder that answers GetUIObjectOf with its menu for the interfaces the
// menu offers (null menu: every request fails) and EnumObjects with its
// enumeration, restarted (null: the request fails; the flags asked for are
// noted); everything else is not implemented.
class FakeShellFolder : public IShellFolder
{
public:
    FakeContextMenu* m_pMenu = nullptr;
    LONG m_nRefs = 1;
    std::vector<IID> m_arrAskedIids;
    std::vector<HWND> m_arrOwners;
    std::vector<UINT> m_arrCounts;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IShellFolder)
        {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++m_nRefs); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--m_nRefs); }
    STDMETHODIMP ParseDisplayName(HWND, LPBC, LPOLESTR, ULONG*, LPITEMIDLIST*, ULONG*) override { return E_NOTIMPL; }
    FakeEnumIDList* m_pEnum = nullptr;
    std::vector<SHCONTF> m_arrEnumFlags;
    STDMETHODIMP EnumObjects(HWND, SHCONTF grfFlags, IEnumIDList** ppenum) override
    {
        m_arrEnumFlags.push_back(grfFlags);
        *ppenum = nullptr;
        if (m_pEnum == nullptr)
            return E_NOTIMPL;
        m_pEnum->m_nNext = 0;
        m_pEnum->AddRef();
        *ppenum = m_pEnum;
        return S_OK;
    }
    STDMETHODIMP BindToObject(LPCITEMIDLIST, LPBC, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP BindToStorage(LPCITEMIDLIST, LPBC, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP CompareIDs(LPARAM, LPCITEMIDLIST, LPCITEMIDLIST) override { return E_NOTIMPL; }
    STDMETHODIMP CreateViewObject(HWND, REFIID, void**) override { return E_NOTIMPL; }
    // With m_bAnswerAttributes every item has m_nAttributes (within the
    // mask asked for); otherwise the request fails.
    bool m_bAnswerAttributes = false;
    SFGAOF m_nAttributes = 0;
    STDMETHODIMP GetAttributesOf(UINT, LPCITEMIDLIST*, SFGAOF* pInOut) override
    {
        if (!m_bAnswerAttributes)
            return E_NOTIMPL;
        *pInOut &= m_nAttributes;
        return S_OK;
    }
    STDMETHODIMP GetUIObjectOf(HWND hwndOwner, UINT cidl, LPCITEMIDLIST*, REFIID riid, UINT*, void** ppv) override
    {
        m_arrAskedIids.push_back(riid);
        m_arrOwners.push_back(hwndOwner);
        m_arrCounts.push_back(cidl);
        *ppv = nullptr;
        if (m_pMenu == nullptr)
            return E_NOINTERFACE;
        return m_pMenu->QueryInterface(riid, ppv);
    }
    STDMETHODIMP GetDisplayNameOf(LPCITEMIDLIST, SHGDNF, STRRET* pName) override
    {
        // The kind and text set by the test: STRRET_WSTR (a new buffer of
        // the task allocator), STRRET_CSTR (inline), STRRET_OFFSET (into the
        // list asked about) or another kind with nothing.
        if (m_nDisplayKind < 0)
            return E_NOTIMPL;
        *pName = {};
        pName->uType = UINT(m_nDisplayKind);
        if (m_nDisplayKind == STRRET_WSTR)
        {
            const size_t cb = (m_strDisplayW.size() + 1) * sizeof(wchar_t);
            pName->pOleStr = static_cast<LPWSTR>(::CoTaskMemAlloc(cb));
            memcpy(pName->pOleStr, m_strDisplayW.c_str(), cb);
        }
        else if (m_nDisplayKind == STRRET_CSTR)
            lstrcpynA(pName->cStr, m_strDisplayA.c_str(), MAX_PATH);
        else if (m_nDisplayKind == STRRET_OFFSET)
            pName->uOffset = m_nDisplayOffset;
        return S_OK;
    }
    int m_nDisplayKind = -1;
    std::wstring m_strDisplayW;
    std::string m_strDisplayA;
    UINT m_nDisplayOffset = 0;
    STDMETHODIMP SetNameOf(HWND, LPCITEMIDLIST, LPCOLESTR, SHGDNF, LPITEMIDLIST*) override { return E_NOTIMPL; }
};

} // namespace test_support
