// The application object of the window-layer tests: it records message
// boxes and contained exceptions instead of showing anything.
#pragma once

#include "framework/framework.h"

#include <string>
#include <vector>

class CWindowTestApp : public CWinApp
{
public:
    CWindowTestApp() : CWinApp("WindowTests") {}

    std::vector<std::string> m_messageBoxes; // prompts of DoMessageBox
    int m_nContained = 0;                    // ProcessWndProcException calls
    UINT m_nLastExceptionMsg = 0;

    int DoMessageBox(LPCTSTR lpszPrompt, UINT, UINT) override
    {
        m_messageBoxes.push_back(lpszPrompt != nullptr ? lpszPrompt : "");
        return IDOK;
    }

    LRESULT ProcessWndProcException(CException* e, const MSG* pMsg) override
    {
        ++m_nContained;
        m_nLastExceptionMsg = pMsg->message;
        // The base reports through a message box; user exceptions it does not.
        if (e->IsKindOf(RUNTIME_CLASS(CUserException)))
            return CWinApp::ProcessWndProcException(e, pMsg);
        return pMsg->message == WM_CREATE ? -1 : 0;
    }

    void Reset()
    {
        m_messageBoxes.clear();
        m_nContained = 0;
        m_nLastExceptionMsg = 0;
    }
};

CWindowTestApp& TestApp();
