// The client's main frame as the client benchmarks run it: its logon and
// room steps answered without dialogs (user "leiloeiro", rooms 0 and 2).
#pragma once

#include "auction/auction.h"
#include "client/app.h"
#include "client/frame.h"

class CBenchClientFrame : public CFrame
{
protected:
    INT_PTR RunLogonDialog(CString& login, CString& password) override
    {
        if (!theAuction.GetConnection().ResolveServer())
            return IDCANCEL;
        login = "leiloeiro";
        password = "segredo";
        return IDOK;
    }
    INT_PTR RunRoomsDialog(WORD& mask) override
    {
        mask = 0x0005;
        return IDOK;
    }
};
