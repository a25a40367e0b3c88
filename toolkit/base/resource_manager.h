// CExtResourceManager: the one loader through which toolkit components get
// their strings, menus, accelerators, dialog templates and raw resource bytes,
// the locale formats and the right-to-left layout decision.
//
// In its default state the manager loads as the framework does. With the
// custom language allowed, resources are looked up for the desired language
// first and for the default language (English, United States) second, each
// time in the manager's own module list before the framework's resource
// handle. Lookups come in three levels: Exact (one language), Langs (desired
// and default) and plain (the manager's languages).
//
// Out parameters of the lookups are optional: the language is set to the
// default language and, when a language-aware lookup succeeds, to the one
// that matched; the resource handle and the module are cleared and set on
// success (the framework paths of the buffer, string, menu and accelerator
// loaders report the framework's resource handle as the module before they
// load).
//
// The process-wide holder g_ResourceManager makes the default manager on
// first use and takes part in the synchronisation of settings between
// modules (CExtPmSynchronizeSink).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/pm_synchronize_sink.h"

#include <vector>

class CExtBitmap;

class CExtResourceManager : public CObject
{
    DECLARE_SERIAL(CExtResourceManager)
public:
    // The bytes of one loaded resource, owned by the buffer.
    class CExtResourceMemoryBuffer
    {
    public:
        CExtResourceMemoryBuffer() = default;
        virtual ~CExtResourceMemoryBuffer();
        CExtResourceMemoryBuffer(const CExtResourceMemoryBuffer&) = delete;
        CExtResourceMemoryBuffer& operator=(const CExtResourceMemoryBuffer&) = delete;

        // Frees the old data first; a size of 0 or no memory fails.
        bool Alloc(DWORD nSize, bool bZeroFill = false);
        void Free();
        // FindResourceEx of the numeric id in that language, then Load.
        bool FindAndLoad(HINSTANCE hModule, LPCTSTR lpszResourceType, WORD nResourceId, WORD nLangId);
        // Copies the resource; one of size 0 leaves the buffer empty and
        // counts as loaded.
        bool Load(HINSTANCE hModule, HRSRC hResource);

        BYTE* GetBuffer() { return m_pData; }
        const BYTE* GetBuffer() const { return m_pData; }
        DWORD GetSize() const { return m_nSize; }
        bool IsEmpty() const { return m_nSize == 0; }

    private:
        BYTE* m_pData = nullptr;
        DWORD m_nSize = 0;
    };

    // A module searched before the framework's resource handle.
    class RscInstEntry
    {
    public:
        explicit RscInstEntry(HINSTANCE hInstance = nullptr) : m_hInstance(hInstance) {}
        virtual ~RscInstEntry() = default;
        HINSTANCE GetInstance() const { return m_hInstance; }
        bool IsEmpty() const { return m_hInstance == nullptr; }

    private:
        HINSTANCE m_hInstance;
    };

    class CExtResourceManagerAutoPtr;

    CExtResourceManager();
    ~CExtResourceManager() override;

    // The 12-byte synchronisation record: flags (bit 0 the custom language),
    // the desired language, 0. Loading applies both.
    virtual void SerializeSynchronizationData(CArchive& ar);
    // A replacement template (global memory the caller frees) or nullptr.
    virtual HGLOBAL AdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate, CObject* pHelperSrc, bool bWizard,
                                         LPARAM lParam);

    virtual bool IsCustomLangAllowed() const;
    virtual void AllowCustomLang(bool bAllow = true);
    // The override when it is 0 or 1; otherwise whether the language (the
    // desired one with the custom language allowed, else that of the user's
    // default locale) is written right to left.
    virtual bool IsLayoutRTL() const;
    virtual int GetLayoutRTLOverride() const;
    // -1 decides by the language; answers the previous value.
    virtual int SetLayoutRTLOverride(int nOverride);
    virtual WORD GetLangIdDesired() const;
    virtual void SetLangIdDesired(WORD nLangIdDesired);
    // 0x0409, always.
    virtual WORD GetLangIdDefault() const;

    // The system functions of the same names, tried with the desired and the
    // default language (with the custom language allowed), then the user's
    // and the system's default locale and locale 0; the first non-zero
    // answer, else the last.
    virtual int GetLocaleInfo(LCTYPE LCType, LPTSTR lpLCData, int cchData);
    virtual int GetTimeFormat(DWORD dwFlags, const SYSTEMTIME* lpTime, LPCTSTR lpFormat, LPTSTR lpTimeStr, int cchTime);
    virtual int GetDateFormat(DWORD dwFlags, const SYSTEMTIME* lpDate, LPCTSTR lpFormat, LPTSTR lpDateStr, int cchDate);
    virtual int GetNumberFormat(DWORD dwFlags, LPCTSTR lpValue, const NUMBERFMT* lpFormat, LPTSTR lpNumberStr,
                                int cchNumber);
    virtual int GetCurrencyFormat(DWORD dwFlags, LPCTSTR lpValue, const CURRENCYFMT* lpFormat, LPTSTR lpCurrencyStr,
                                  int cchCurrency);

    // The module list only.
    virtual bool LoadResourceBufferFromModules(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType,
                                               UINT nResourceId, WORD nLangId, WORD* pLangIdOut = nullptr,
                                               HINSTANCE* phModuleOut = nullptr);
    virtual HINSTANCE FindResourceInModules(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD nLangId,
                                            WORD* pLangIdOut = nullptr, HRSRC* phResourceOut = nullptr);

    // The face dialogs and their controls are switched to (nullptr: none).
    virtual LPCTSTR GetFontFaceName() const;
    // nullptr or "" clears it; another face drops the cached font.
    virtual void SetFontFaceName(LPCTSTR lpszFontFaceName = nullptr);
    // The theme's normal font in the face set; nullptr without a face.
    virtual HFONT GetFont();
    // Sends the font (WM_SETFONT) to the window and, down to nDepth levels,
    // to its children; nothing without a face.
    virtual void ApplyFont(HWND hWnd, int nDepth = 0x7FFE, bool bRedraw = true);

    // Module lookups: the module holding the resource, or nullptr.
    virtual HINSTANCE FindResourceHandleExact(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD nLangId,
                                              WORD* pLangIdOut = nullptr, HRSRC* phResourceOut = nullptr);
    virtual HINSTANCE FindResourceHandleLangs(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD nLangIdDesired,
                                              WORD nLangIdDefault, WORD* pLangIdOut = nullptr,
                                              HRSRC* phResourceOut = nullptr);
    virtual HINSTANCE FindResourceHandle(LPCTSTR lpszResourceType, LPCTSTR lpszResourceName, WORD* pLangIdOut = nullptr,
                                         HRSRC* phResourceOut = nullptr);

    // Raw bytes of a resource with a numeric id (0..0xFFFF).
    virtual bool LoadResourceBufferExact(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType, UINT nResourceId,
                                         WORD nLangId, WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);
    virtual bool LoadResourceBufferLangs(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType, UINT nResourceId,
                                         WORD nLangIdDesired, WORD nLangIdDefault, WORD* pLangIdOut = nullptr,
                                         HINSTANCE* phModuleOut = nullptr);
    virtual bool LoadResourceBuffer(CExtResourceMemoryBuffer& buffer, LPCTSTR lpszResourceType, UINT nResourceId,
                                    WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);

    // Strings: entry (id mod 16) of string-table block (id div 16) + 1.
    virtual bool LoadStringLangs(CString& strText, UINT nStringId, WORD nLangIdDesired, WORD nLangIdDefault,
                                 WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);
    virtual bool LoadString(CString& strText, UINT nStringId, WORD* pLangIdOut = nullptr,
                            HINSTANCE* phModuleOut = nullptr);

    // Menus: the menu object is emptied first.
    virtual bool LoadMenuLangs(CMenu& menu, UINT nMenuId, WORD nLangIdDesired, WORD nLangIdDefault,
                               WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);
    virtual bool LoadMenu(CMenu& menu, UINT nMenuId, WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);
    // A menu named by text loads only on the framework's path.
    virtual bool LoadMenu(CMenu& menu, LPCTSTR lpszMenuName, WORD* pLangIdOut = nullptr,
                          HINSTANCE* phModuleOut = nullptr);

    // Accelerator tables the caller owns (DestroyAcceleratorTable).
    virtual HACCEL LoadAcceleratorsLangs(UINT nAccelId, WORD nLangIdDesired, WORD nLangIdDefault,
                                         WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);
    virtual HACCEL LoadAccelerators(LPCTSTR lpszAccelName, WORD* pLangIdOut = nullptr,
                                    HINSTANCE* phModuleOut = nullptr);
    virtual HACCEL LoadAccelerators(UINT nAccelId, WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);

    // Bitmaps (RT_BITMAP): the image is emptied first; success means it is
    // not empty.
    virtual bool LoadBitmapLangs(CExtBitmap& bitmap, UINT nBitmapId, WORD nLangIdDesired, WORD nLangIdDefault,
                                 WORD* pLangIdOut = nullptr, HINSTANCE* phModuleOut = nullptr);
    virtual bool LoadBitmap(CExtBitmap& bitmap, LPCTSTR lpszBitmapName, WORD* pLangIdOut = nullptr,
                            HINSTANCE* phModuleOut = nullptr);
    virtual bool LoadBitmap(CExtBitmap& bitmap, UINT nBitmapId, WORD* pLangIdOut = nullptr,
                            HINSTANCE* phModuleOut = nullptr);

    // The module list (searched in order; entries are owned).
    int RscInstGetCount() const;
    RscInstEntry* RscInstGetAt(int nIndex);
    // Adds a module to search at the end of the list.
    void RscInstAdd(HINSTANCE hInstance);
    void RscInstRemoveAll();

    // Whether a language id is one of the right-to-left languages.
    static bool IsRTLLanguage(WORD nLangId);

protected:
    // The language of the user's default locale.
    virtual WORD GetUserDefaultLangId() const;
    // The bitmap loaders' common part (a name or a numeric id).
    bool LoadBitmapByName(CExtBitmap& bitmap, LPCTSTR lpszBitmapName, WORD nLangIdDesired, WORD nLangIdDefault,
                          WORD* pLangIdOut, HINSTANCE* phModuleOut);

    bool m_bAllowCustomLang;
    WORD m_nLangIdDesired;
    int m_nLayoutRTLOverride;
    std::vector<RscInstEntry*> m_arrRscInst;
    CString m_strFontFaceName;
    CFont m_fontCached;
};

// The process-wide holder of the installed resource manager.
class CExtResourceManager::CExtResourceManagerAutoPtr : public CExtPmSynchronizeSink
{
public:
    CExtResourceManagerAutoPtr();
    ~CExtResourceManagerAutoPtr() override;

    // The installed manager; a default one is made when none is.
    CExtResourceManager* GetResourceManager();
    CExtResourceManager* operator->() { return GetResourceManager(); }
    // Destroys the installed manager and installs pManager (nullptr: a new
    // default one); the holder owns it. Installing the installed manager
    // again changes nothing.
    void InstallResourceManager(CExtResourceManager* pManager = nullptr);

    // The stream holds the installed manager's run-time class and its
    // synchronisation record.
    IStream* CreateSynchronizationStream(HGLOBAL hGlobal = nullptr) override;
    // Makes a manager of the stream's class (only a CExtResourceManager
    // kind), reads its record into it, installs it and passes the change on
    // to the listed sinks. Ignored while a stream is being applied.
    void ApplySynchronizationStream(IStream* pStream) override;

private:
    CExtResourceManager* m_pManager;
};

// The one holder, built on first use behind its accessor (the toolkit's
// start-up calls it in its order) and destroyed at exit in the reverse
// order; g_ResourceManager names it for every caller.
CExtResourceManager::CExtResourceManagerAutoPtr& ExtResourceManagerHolder();
#define g_ResourceManager (ExtResourceManagerHolder())
