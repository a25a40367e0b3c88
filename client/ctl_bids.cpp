#include "client/ctl_bids.h"

#include "client/amount_fit.h"

#include "auction/auction.h"
#include "auction/bid.h"
#include "auction/client_list.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/number_format.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "client/app.h"
#include "client/bids_ids.h"
#include "client/frame.h"
#include "framework/measured_text.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

namespace {

const char kProposalPage[] = "/tramvo/pm_proposta.asp";
const char kMotivePage[] = "/tramvo/pm_motivo.asp";

// The toolkit's tracking flags of the context menu.
const UINT kMenuTrackFlags =
    TPMX_DO_MESSAGE_LOOP | TPMX_NO_HIDE_RARELY | TPMX_NO_WM_COMMAND | TPMX_NO_CMD_UI | TPMX_FORCE_NO_ANIMATION;

// The text a participant is listed with: its code, or, where the tender
// shows client names, the name of the client with its key; without a code
// its document number.
void DisplayText(const CBid& bid, const CLot& lot, char* out, size_t size)
{
    LPCSTR code = bid.FindParticipantCode();
    if (code == nullptr || code[0] == '\0')
    {
        FormatDocumentNumber(out, size, bid.GetKeyLow(), bid.GetKeyHigh());
        return;
    }
    const CTender* tender = lot.GetTender();
    if (tender != nullptr && tender->AreNamesPublished())
    {
        const CClientRecord* client = GetClientSeam().GetClientList().Find(bid.GetKeyLow(), bid.GetKeyHigh());
        if (client == nullptr)
            code = "error";
        else
            code = client->name;
    }
    std::snprintf(out, size, "%s", code);
}

// The row data of one bid, as the list shows it: display text, value and
// marks.
void DescribeBid(const CBid& bid, CLot& lot, int32_t user, CBidItem& item)
{
    DisplayText(bid, lot, item.text, sizeof(item.text));
    const CLot* bestOf = lot.IsClusterItem() && lot.GetHead() != nullptr ? lot.GetHead() : &lot;
    item.best = bestOf->HasBestBid() && bid.HasKey(bestOf->GetBestKeyLow(), bestOf->GetBestKeyHigh());
    item.value = bid.GetEqualizedValue();
    item.decimals = 3;
    item.idLow = bid.GetKeyLow();
    item.idHigh = bid.GetKeyHigh();
    item.own = bid.HasUser(user);
    item.disqualified = bid.IsDisqualified();
    item.lot = &lot;
}

bool SameRow(const CBidItem& a, const CBidItem& b)
{
    // Two values that are not numbers are the same row value too.
    const bool sameValue = a.value == b.value || (a.value != a.value && b.value != b.value);
    return std::strcmp(a.text, b.text) == 0 && sameValue && a.decimals == b.decimals && a.idLow == b.idLow &&
           a.idHigh == b.idHigh && a.best == b.best && a.own == b.own && a.disqualified == b.disqualified &&
           a.lot == b.lot;
}

} // namespace

IMPLEMENT_DYNAMIC(CCtlBids, CListBox)

BEGIN_MESSAGE_MAP(CCtlBids, CListBox)
    ON_WM_CONTEXTMENU()
    ON_WM_RBUTTONDOWN()
    ON_WM_TIMER()
END_MESSAGE_MAP()

CCtlBids::~CCtlBids()
{
    if (m_hBestIcon != nullptr)
        ::DestroyIcon(m_hBestIcon);
}

BOOL CCtlBids::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style &= ~(LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_SORT | LBS_MULTICOLUMN);
    cs.style |= LBS_OWNERDRAWFIXED | LBS_NODATA;
    return CListBox::PreCreateWindow(cs);
}

void CCtlBids::PreSubclassWindow()
{
    CListBox::PreSubclassWindow();
    // The fixed row height is asked for before the list is subclassed.
    SetItemHeight(0, kRowHeight);
}

LRESULT CCtlBids::ListMessage(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return const_cast<CCtlBids*>(this)->DefWindowProc(message, wParam, lParam);
}

void CBidRows::resize(size_t count)
{
    if (count < m_count)
    {
        for (auto it = m_items.begin(); it != m_items.end();)
            it = it->first >= count ? m_items.erase(it) : std::next(it);
    }
    m_count = count;
}

void CBidRows::push_back(const CBidItem& item)
{
    m_items[m_count] = item;
    ++m_count;
}

void CCtlBids::Fill(CLot* lot)
{
    if (m_hWnd == nullptr)
        return;
    ListMessage(WM_SETREDRAW, FALSE);
    // Emptied in one message: a list without data tells its owner of no
    // deleted row.
    ListMessage(LB_RESETCONTENT);
    m_items.clear();
    m_pLot = lot;
    m_bRowsSynced = false;
    if (m_bRowsPending)
    {
        m_bRowsPending = false;
        KillTimer(kRowCountTimer);
    }
    if (lot != nullptr)
    {
        // A row a bid, described from its bid when it is drawn or asked for
        // (RefreshRow), so that a lot of a million bids fills as fast as
        // one of ten (describing each took a second).
        m_items.resize(size_t(lot->GetBidCount()));
        SyncRowCount();
    }
    ListMessage(WM_SETREDRAW, TRUE);
    Invalidate(FALSE);
}

void CCtlBids::Update(CLot* lot)
{
    if (m_hWnd == nullptr)
        return;
    const int count = lot != nullptr ? lot->GetBidCount() : 0;
    const int rows = RowCount();
    const int before = int(m_items.size());
    // Rows stand for the lot's bids by index (a lot's bids never move and
    // are only ever added), and row i shows m_items[i] (rows are only ever
    // appended, the list box's count lagging behind the items only while
    // rows are pending); anything else is a new fill.
    if (lot == nullptr || lot != m_pLot || before > count || rows > before || (rows != before && !m_bRowsPending))
    {
        Fill(lot);
        return;
    }
    // As after a fill: nothing selected, the first row at the top.
    if (ListMessage(LB_GETCURSEL) != LB_ERR)
        SetCurSel(-1);
    if (ListMessage(LB_GETTOPINDEX) != 0)
        SetTopIndex(0);
    const int32_t user = theAuction.GetUserToken();
    // New bids become rows in one step, with the list's drawing off: the
    // list catches up (its scroll bar, the rows below) once for all. Rows
    // that start below the view show only in the scroll bar: while bids
    // keep coming they wait for the period to pass.
    if (count > before)
    {
        for (int i = before; i < count; ++i)
        {
            CBidItem row;
            if (const CBid* bid = lot->GetBid(i))
                DescribeBid(*bid, *lot, user, row);
            if (!AppendItem(row))
                break;
        }
        CRect client;
        GetClientRect(&client);
        const int pageEnd = (client.Height() + kRowHeight - 1) / kRowHeight; // the top row is the first
        const int64_t now = CClock::Get().SteadyMilliseconds();
        m_rowsAddedMs = now;
        if (rows >= pageEnd && m_bRowsSynced && now - m_rowsSyncedMs < kRowCountPeriodMs)
        {
            // A timer already set is left as it is (setting it costs the
            // platform a round trip): when it fires it looks at the time of
            // the last new bid and waits again if that was too recent.
            if (!m_bRowsPending && ArmRowCountTimer(now))
                m_bRowsPending = true;
            if (!m_bRowsPending)
                SyncRowCountQuietly();
        }
        else
        {
            SyncRowCountQuietly();
            m_bRowsSynced = true;
            m_rowsSyncedMs = now;
        }
    }
    // The rows in view: new ones are painted, old ones where they changed.
    int first = 0, last = 0;
    VisibleRows(first, last);
    last = std::min(last, int(m_items.size()));
    for (int row = first; row < last; ++row)
    {
        if (!RefreshItem(row, m_items[size_t(row)]) && row < before)
            continue;
        CRect rect;
        if (ListMessage(LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect)) != LB_ERR)
            InvalidateRect(&rect, FALSE);
    }
}

bool CCtlBids::AppendItem(const CBidItem& item)
{
    try
    {
        m_items.push_back(item);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    return true;
}

void CCtlBids::SyncRowCountQuietly()
{
    ListMessage(WM_SETREDRAW, FALSE);
    SyncRowCount();
    ListMessage(WM_SETREDRAW, TRUE);
}

void CCtlBids::FlushPendingRows()
{
    if (!m_bRowsPending || m_hWnd == nullptr)
        return;
    SyncRowCountQuietly();
    m_bRowsSynced = true;
    m_rowsSyncedMs = CClock::Get().SteadyMilliseconds();
}

bool CCtlBids::ArmRowCountTimer(int64_t now)
{
    const int64_t quietLeft = kRowCountQuietMs - (now - m_rowsAddedMs);
    const int64_t periodLeft = kRowCountPeriodMs - (now - m_rowsSyncedMs);
    const int64_t wait = std::clamp<int64_t>(std::min(quietLeft, periodLeft), 1, kRowCountPeriodMs);
    return SetTimer(kRowCountTimer, UINT(wait), nullptr) != 0;
}

void CCtlBids::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kRowCountTimer)
    {
        if (!m_bRowsPending)
        {
            KillTimer(kRowCountTimer);
            return;
        }
        const int64_t now = CClock::Get().SteadyMilliseconds();
        const bool due = now - m_rowsAddedMs >= kRowCountQuietMs || now - m_rowsSyncedMs >= kRowCountPeriodMs;
        if (due || !ArmRowCountTimer(now))
            FlushPendingRows();
        return;
    }
    CListBox::OnTimer(nIDEvent);
}

bool CCtlBids::SyncRowCount()
{
    if (m_bRowsPending)
    {
        m_bRowsPending = false;
        KillTimer(kRowCountTimer);
    }
    const LRESULT result = ListMessage(LB_SETCOUNT, WPARAM(m_items.size()));
    if (result != LB_ERR && result != LB_ERRSPACE)
        return true;
    const int rows = std::max(0, RowCount());
    if (size_t(rows) < m_items.size())
        m_items.resize(size_t(rows));
    return false;
}

bool CCtlBids::RefreshItem(int row, CBidItem& item) const
{
    const CBid* bid = m_pLot != nullptr ? m_pLot->GetBid(row) : nullptr;
    if (bid == nullptr)
        return false;
    CBidItem now;
    DescribeBid(*bid, *m_pLot, theAuction.GetUserToken(), now);
    if (SameRow(item, now))
        return false;
    item = now;
    return true;
}

bool CCtlBids::RefreshRow(int row) const
{
    if (row < 0 || size_t(row) >= m_items.size() || m_pLot == nullptr)
        return false;
    return RefreshItem(row, m_items[size_t(row)]);
}

void CCtlBids::VisibleRows(int& first, int& last) const
{
    first = last = 0;
    const int count = RowCount();
    if (count <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    first = std::max(0, int(ListMessage(LB_GETTOPINDEX)));
    last = std::min(count, first + (client.Height() + kRowHeight - 1) / kRowHeight + 1);
}

int CCtlBids::AddBid(int32_t idLow, int32_t idHigh, LPCSTR text, double value, bool best, bool own, bool disqualified,
                     CLot* lot)
{
    if (m_hWnd == nullptr)
        return LB_ERR;
    CBidItem item;
    std::snprintf(item.text, sizeof(item.text), "%s", text ? text : "");
    item.value = value;
    item.decimals = 3;
    item.idLow = idLow;
    item.idHigh = idHigh;
    item.best = best;
    item.own = own;
    item.disqualified = disqualified;
    item.lot = lot;
    if (!AppendItem(item))
        return LB_ERRSPACE;
    if (!SyncRowCount())
        return LB_ERRSPACE;
    return int(m_items.size()) - 1;
}

CBidItem* CCtlBids::GetItem(int row) const
{
    if (m_hWnd == nullptr || row < 0 || size_t(row) >= m_items.size())
        return nullptr;
    // Rows out of view may lag behind the lot since the last Update.
    RefreshRow(row);
    return &m_items[size_t(row)];
}

CBidItem* CCtlBids::GetSelectedItem() const
{
    return m_hWnd != nullptr ? GetItem(GetCurSel()) : nullptr;
}

void CCtlBids::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = kRowHeight;
}

void CCtlBids::DrawItem(LPDRAWITEMSTRUCT dis)
{
    if (int(dis->itemID) < 0 || (dis->itemAction != ODA_DRAWENTIRE && dis->itemAction != ODA_SELECT))
        return;
    // A row that comes into view shows the lot as it is now.
    if (dis->hwndItem != m_hWnd || size_t(dis->itemID) >= m_items.size())
        return;
    RefreshRow(int(dis->itemID));
    const CBidItem* item = &m_items[size_t(dis->itemID)];
    HDC hdc = dis->hDC;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const COLORREF back = selected ? kSelectedBackColour : kBackColour;
    const COLORREF oldBack = ::SetBkColor(hdc, back);
    ::ExtTextOutA(hdc, 0, 0, ETO_OPAQUE, &dis->rcItem, nullptr, 0, nullptr);

    RECT rc = dis->rcItem;
    rc.left += 3;
    rc.right -= 3;

    COLORREF colour = item->value > 0 ? kValueColour : kNoBidColour;
    if (item->best)
    {
        colour = kBestColour;
        if (!m_bIconLoaded)
        {
            m_bIconLoaded = true;
            m_hBestIcon = static_cast<HICON>(
                ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_BEST_BID), IMAGE_ICON, 16, 16, 0));
        }
        if (m_hBestIcon != nullptr)
            ::DrawIconEx(hdc, rc.left + kMarkLeft, rc.top + 1, m_hBestIcon, 16, 16, 0, nullptr, DI_NORMAL);
    }
    else
    {
        if (item->own)
            colour = kOwnColour;
        if (item->disqualified)
            colour = kDisqualifiedColour;
    }
    const COLORREF oldText = ::SetTextColor(hdc, colour);

    rc.left += kTextIndent;
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    char value[kFormatDecimalBufferSize];
    FormatValueTo(value, item->value, item->decimals);
    // The amount comes first: the participant's text gets the room left of
    // it (less a gap), cut with an ellipsis, and none when there is none
    // left. A row narrower than the amount itself shows it cut with an
    // ellipsis or as "#" marks, never as a shorter number (right-aligned,
    // the leading digits fell off the row's left end). The amount is drawn
    // at its measured advances, so that it ends where its measure says: the
    // list's font under Wine draws '.' and ',' a pixel wider than it
    // measures them, and the last digit ran past the row into the scroll
    // bar.
    const CString shown = FitAmountText(hdc, value, rc.right - rc.left);
    SIZE amount = {};
    ::GetTextExtentPoint32A(hdc, shown, shown.GetLength(), &amount);
    RECT textRect = rc;
    textRect.right = rc.right - amount.cx - kAmountGap;
    SIZE text = {}, ellipsis = {};
    ::GetTextExtentPoint32A(hdc, item->text, static_cast<int>(std::strlen(item->text)), &text);
    ::GetTextExtentPoint32A(hdc, "...", 3, &ellipsis);
    const int room = textRect.right - textRect.left;
    if (text.cx <= room || ellipsis.cx <= room)
        ::DrawTextA(hdc, item->text, -1, &textRect, flags | DT_LEFT | DT_END_ELLIPSIS);
    DrawMeasuredText(hdc, shown, shown.GetLength(), rc, flags | DT_RIGHT);

    ::SetTextColor(hdc, oldText);
    ::SetBkColor(hdc, oldBack);
}

void CCtlBids::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The row under the cursor is selected first, as a left click would.
    SendMessage(WM_LBUTTONDOWN, nFlags | MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessage(WM_LBUTTONUP, nFlags, MAKELPARAM(point.x, point.y));
}

void CCtlBids::OnContextMenu(CWnd* /*pWnd*/, CPoint point)
{
    if (point.x == -1 && point.y == -1)
    {
        // From the keyboard: at the selected row.
        CRect row;
        if (GetItemRect(GetCurSel(), &row) != LB_ERR)
        {
            ClientToScreen(&row);
            point = row.CenterPoint();
        }
        else
        {
            ::GetCursorPos(&point);
        }
    }
    ShowContextMenu(point);
}

void CCtlBids::ShowContextMenu(CPoint point)
{
    const CBidItem* item = GetSelectedItem();
    if (m_pLot == nullptr || item == nullptr)
    {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    const CTender* tender = m_pLot->GetTender();
    if (tender == nullptr || tender->GetAuctioneerToken() != theAuction.GetUserToken() ||
        tender->GetClassificationOption() == 0)
        return;
    if (m_pLot->GetState() != kStateNotReleased)
    {
        AppMessageBox(
            "Lote não pode ser classificado!\r\nSituação deve ser \"Não Liberado\"\r\npara permitir classificação.",
            "Atenção", MB_OK | MB_ICONEXCLAMATION);
        return;
    }

    CExtPopupMenuWnd* menu = new CExtPopupMenuWnd;
    if (!menu->LoadMenuResource(this, IDR_BIDS_MENU, true, true))
    {
        delete menu;
        return;
    }
    const int title = menu->ItemFindByCmdId(ID_BIDS_TITLE);
    if (title >= 0)
    {
        // The participant's text as the server sent it: an "&" in a name is
        // shown, not taken for a mnemonic.
        CString text(item->text);
        text.Replace("&", "&&");
        menu->ItemSetText(title, text);
        menu->ItemEnable(title, false);
        menu->ItemEnabledAppearanceSet(title, false);
    }
    if (item->disqualified)
    {
        const int disqualify = menu->ItemFindByCmdId(ID_BIDS_DISQUALIFY);
        if (disqualify >= 0)
        {
            menu->ItemEnable(disqualify, false);
            menu->ItemEnabledAppearanceSet(disqualify, false);
        }
    }
    const UINT command = TrackContextMenu(menu, point);
    RunCommand(command);
}

UINT CCtlBids::TrackContextMenu(CExtPopupMenuWnd* menu, CPoint point)
{
    UINT command = 0;
    if (!menu->TrackPopupMenu(kMenuTrackFlags | TPMX_NO_WM_COMMAND, point.x, point.y, nullptr, nullptr, nullptr,
                              &command))
        return 0;
    return command;
}

CString CCtlBids::BuildProposalKey(const CLot& lot, const CBidItem& item)
{
    return BuildOperatorPageKey(lot, item.idLow, item.idHigh, item.text);
}

bool CCtlBids::SendCommand(WORD code, const CLot* lot, int32_t idLow, int32_t idHigh)
{
    CProtocol& protocol = theAuction.GetProtocol();
    return code == kCodeClassify ? protocol.SendClassify(lot, idLow, idHigh)
                                 : protocol.SendDisqualify(lot, idLow, idHigh);
}

void CCtlBids::RunCommand(UINT command)
{
    const CBidItem* selected = GetSelectedItem();
    if (m_pLot == nullptr || selected == nullptr)
        return;
    // A copy: the question's message loop may refill the list.
    const CBidItem item = *selected;
    CLot* lot = m_pLot;
    // While the question was open the list may have been emptied or given
    // another lot (a new login rebuilds the rooms): the lot asked about may
    // then be gone, and nothing is sent.
    auto stillShown = [this, lot] { return m_hWnd != nullptr && m_pLot == lot; };
    switch (command)
    {
    case ID_BIDS_CLASSIFY:
        if (AppMessageBox("Tem certeza que deseja CLASSIFICAR este participante ?", "ATENÇÃO",
                          MB_YESNO | MB_ICONQUESTION) == IDYES &&
            stillShown())
            SendCommand(kCodeClassify, lot, item.idLow, item.idHigh);
        break;
    case ID_BIDS_DISQUALIFY:
        if (AppMessageBox(
                "ATENÇÃO - OPERAÇÃO IRREVERSÍVEL\r\n\r\nTem certeza que deseja DESCLASSIFICAR este participante ?",
                "ATENÇÃO", MB_YESNO | MB_ICONQUESTION) == IDYES &&
            stillShown())
        {
            SendCommand(kCodeDisqualify, lot, item.idLow, item.idHigh);
            OpenOperatorPage(kMotivePage, BuildProposalKey(*lot, item));
        }
        break;
    case ID_BIDS_PROPOSAL:
        OpenOperatorPage(kProposalPage, BuildProposalKey(*lot, item));
        break;
    default:
        break;
    }
}
