/*
 * Fills a checked list from the server's room records, then turns the rows still checked into a
 * bit mask. OnInitDialog builds the status bar, the rows and the one-second timer in that order.
 * Both ways of accepting, the OK button and the expired count-down, read the list through
 * CollectMask, so they apply the same rule, and an empty mask never ends in IDOK.
 */
#include "client/dlg_rooms.h"

#include "auction/client_seam.h"
#include "auction/room_table.h"
#include "client/dialog_ids.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CDlgRooms, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgRooms, CExtNCW<CExtResizableDialog>)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgRooms::CDlgRooms(const CRoomListEntry* entries, CWnd* pParent)
    : CExtNCW<CExtResizableDialog>(IDD, pParent), m_pEntries(entries)
{}

CDlgRooms::~CDlgRooms() = default;

void CDlgRooms::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ROOMS_LIST, m_list);
    DDX_Control(pDX, IDOK, m_ok);
    DDX_Control(pDX, IDCANCEL, m_cancel);
}

BOOL CDlgRooms::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);
    EnableSaveRestore("Positions", "DialogRooms-Position", false);

    static const UINT kPanes[] = {0};
    // Without its status bar the dialog ends as cancelled, before a row is added or the timer is
    // started.
    if (!m_statusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_statusBar.SetIndicators(kPanes, 1))
    {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);

    m_rowCount = 0;
    // A null entries pointer leaves the list empty: OK then only shows the message, and the
    // count-down ends in IDCANCEL.
    for (int i = 0; m_pEntries != nullptr && i < kRoomCount; ++i)
    {
        const CRoomListEntry& entry = m_pEntries[i];
        // A room index beyond the 16 bits of the room mask cannot be chosen.
        if (!entry.available || entry.number >= kRoomCount)
            continue;
        // The name ends inside its field whatever the server sent.
        char name[sizeof(entry.name) + 1];
        const size_t length = strnlen(entry.name, sizeof(entry.name));
        std::memcpy(name, entry.name, length);
        name[length] = '\0';
        const int row = m_list.AddString(name);
        if (row < 0)
            continue;
        m_list.SetCheck(row, BST_CHECKED);
        m_rowRooms[m_rowCount++] = entry.number;
    }

    m_secondsLeft = kSeconds;
    // If no timer can be set, the dialog stays open until the user closes it.
    if (SetTimer(kTimerId, 1000, nullptr) != 0)
        m_timerRunning = true;
    return TRUE;
}

WORD CDlgRooms::CollectMask() const
{
    WORD mask = 0;
    for (int row = 0; row < m_rowCount && m_list.m_hWnd != nullptr; ++row)
    {
        // Each checked row sets the bit of its room index: rooms 0 and 3 give 1 | 8 = 9.
        if (m_list.GetCheck(row) == BST_CHECKED && m_rowRooms[row] < kRoomCount)
            mask = static_cast<WORD>(mask | (1u << m_rowRooms[row]));
    }
    return mask;
}

void CDlgRooms::OnOK()
{
    const WORD mask = CollectMask();
    if (mask == 0)
    {
        // Nothing chosen: the user must pick a room or cancel; an unoffered
        // room is never chosen for them.
        AppMessageBoxEx(m_hWnd, "Escolha ao menos um pregão.", "Atenção", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // m_mask is stored only on acceptance, so a refused OK leaves the earlier value.
    m_mask = mask;
    EndDialog(IDOK);
}

void CDlgRooms::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kTimerId)
    {
        CExtNCW<CExtResizableDialog>::OnTimer(nIDEvent);
        return;
    }
    // The count is unsigned, so it is not lowered below 0; starting from 60, the 60th tick closes
    // the dialog.
    if (m_secondsLeft > 0)
        --m_secondsLeft;
    if (m_secondsLeft == 0)
    {
        // Time is up: the rooms still checked; with none the choice is
        // cancelled rather than made for the user.
        KillTimer(kTimerId);
        m_timerRunning = false;
        m_mask = CollectMask();
        EndDialog(m_mask != 0 ? IDOK : IDCANCEL);
    }
    CString text;
    text.Format("  Esta tela fechará em %d segundos", static_cast<int>(m_secondsLeft));
    if (m_statusBar.m_hWnd != nullptr)
        m_statusBar.SetPaneText(0, text);
    CExtNCW<CExtResizableDialog>::OnTimer(nIDEvent);
}

void CDlgRooms::OnDestroy()
{
    // The flag is already false when the count-down ran out, as OnTimer killed the timer itself.
    if (m_timerRunning)
    {
        KillTimer(kTimerId);
        m_timerRunning = false;
    }
    CExtNCW<CExtResizableDialog>::OnDestroy();
}
