// CExtIconEditServices: the customization site's "Edit Button Image" asks a
// later library (toolkit/toolbar/iconedit, which stands above this one) to
// edit one command icon in the icon editor dialog. The icon editor library
// installs its implementation in CExtServices; while none is installed the
// command is disabled (CExtServices::Installed answers nullptr) and the
// default body refuses.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtCmdIcon;

class CExtIconEditServices
{
public:
    static constexpr const char* kServiceName = "CExtIconEditServices";
    virtual ~CExtIconEditServices() = default;

    // Edits icon modally in the icon editor as a button image: the dialog
    // is owned by pParent, has the caption pszCaption, and its preview and
    // editor option words are set up for button images; an empty icon is
    // edited as a white 16 x 16 image. Answers true when the user accepted a
    // changed image; icon then holds it. Answers false and leaves icon
    // untouched otherwise.
    virtual bool EditButtonImage(CWnd* pParent, CExtCmdIcon& icon, LPCTSTR pszCaption) { return false; }
};
