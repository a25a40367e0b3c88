#include "auction/auction.h"

#include "auction/client_list.h"
#include "auction/client_seam.h"
#include "auction/packed_transfer.h"
#include "auction/record_field.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

void CopyText(char* field, size_t size, LPCSTR text)
{
    std::snprintf(field, size, "%s", text ? text : "");
}

} // namespace

const char CAuction::kTenderWideTooMany[] =
    "O servidor enviou lances para todos os lotes de um edital além do limite de 2.000.000 lances";
static_assert(CAuction::kMaxTenderWideBids == 2000000, "the message names the limit");

CAuction::CAuction() : m_connection(*this), m_protocol(*this) {}

CAuction::~CAuction()
{
    if (m_connection.IsConnected())
        m_connection.Close();
    // The connection's own destructor waits for the receiving thread before
    // the rooms go.
}

bool CAuction::Connect(LPCSTR login, LPCSTR password)
{
    return m_connection.Connect(login, password, m_lastSerial, m_sessionId, m_replyFlag);
}

void CAuction::SetProgramPath(LPCSTR path)
{
    CopyText(m_programPath, sizeof(m_programPath), path);
}
void CAuction::SetDownloadPage(LPCSTR url)
{
    CopyText(m_downloadPage, sizeof(m_downloadPage), url);
}
void CAuction::SetSettings(const CSessionSettings& settings)
{
    m_settings = settings;
    if (m_settings.serverName.GetLength() > HostNameLength)
        m_settings.serverName = m_settings.serverName.Left(HostNameLength);
    GetClientSeam().OnSettingsChanged(m_settings);
}

void CAuction::ClearRoomTable()
{
    std::memset(m_roomList, 0, sizeof(m_roomList));
}

int CAuction::CountAvailableRooms() const
{
    int n = 0;
    for (const CRoomListEntry& e : m_roomList)
        n += e.available != 0;
    return n;
}

bool CAuction::OnRoomListRecord(const CServerMessage& record)
{
    const BYTE* r = record.GetData();
    switch (record.GetType())
    {
    case kRecordTypeRoomListStart:
        ClearRoomTable();
        m_loadingTotal = ReadAt<int32_t>(r, 4);
        if (m_loadingTotal < 0)
            m_loadingTotal = 0;
        return false;
    case kRecordTypeRoom:
    {
        const WORD n = ReadAt<WORD>(r, 4);
        if (n >= RoomListCount)
            return false;
        CRoomListEntry& e = m_roomList[n];
        std::memcpy(&e, r + 4, sizeof(e));
        // The name must end inside its field, whatever the server sent.
        e.name[sizeof(e.name) - 1] = '\0';
        e.available = 1;
        return false;
    }
    case kRecordTypeRoomListEnd:
        if (CountAvailableRooms() == 0)
        {
            AppMessageBoxEx(m_connection.GetTargetWindow(), "Nenhum tramvo disponível !", "Atenção", MB_OK);
            // Nothing more can come on this connection: it closes as a
            // cancelled room choice does, so that the user can connect again.
            m_connection.Close();
            return false;
        }
        return true;
    default:
        return false;
    }
}

bool CAuction::ChooseRooms(WORD mask)
{
    m_rooms.CreateFromMask(mask, m_roomList);
    return m_protocol.SendRoomChoice(mask);
}

void CAuction::OnLoginAccepted()
{
    m_rooms.DestroyAll();
    UpdateViews(kViewModelRebuilt, nullptr, nullptr, -1);
}

void CAuction::OnLoadFinished()
{
    UpdateViews(kViewModelRebuilt, nullptr, nullptr, -1);
}

void CAuction::UpdateViews(int what, CLot* lot, const CServerMessage* record, int index)
{
    CClientSeam& seam = GetClientSeam();
    seam.OnLotChanged(what, record, index < 0 ? index : int(short(index)));
    seam.AddEvent(what, lot, record);
}

bool CAuction::ApplyBulkTransfer(CPackedTransfer* transfer, BulkProgress progress, void* context)
{
    if (!transfer)
        return false;
    int32_t length = 0;
    uint8_t* data = transfer->TakeUnpacked(length);
    const int32_t count = transfer->GetRecordCount();
    transfer->Free();
    delete transfer;
    if (!data)
    {
        AppMessageBoxEx(m_connection.GetTargetWindow(), "Erro na leitura", "", MB_OK | MB_ICONSTOP);
        return false;
    }
    const bool whole = ApplyBulkRecords(data, length, count, progress, context);
    CPackedTransfer::FreeUnpacked(data);
    if (!whole)
    {
        // A load stopped half-way is no model to show: the rooms go (a new
        // login builds them afresh), and their memory with them.
        m_rooms.DestroyAll();
        UpdateViews(kViewModelRebuilt, nullptr, nullptr, -1);
    }
    return whole;
}

namespace {

// Asks a load's progress callback from inside a walk of a tender's lots.
struct LoadStep
{
    CAuction::BulkProgress progress;
    void* context;
    int done, total;
    static bool Ask(void* p)
    {
        const LoadStep* s = static_cast<const LoadStep*>(p);
        return s->progress(s->context, s->done, s->total);
    }
};

} // namespace

bool CAuction::ApplyBulkRecords(const BYTE* data, int length, int, BulkProgress progress, void* context)
{
    CTender* tender = nullptr;
    CLot* lot = nullptr;
    int32_t participantLow = 0, participantHigh = 0;
    // The data's own count: the header's only drives the transfer's display.
    const int total = length > 0 ? length / kBulkRecordSize : 0;
    int done = 0;
    CClientList& clients = GetClientSeam().GetClientList();
    // A new model: bids for every lot of a tender may reach this many lots.
    m_tenderWideBudget = m_tenderWideLimit;
    m_tenderWideRefusalShown = 0;
    // Tenders whose sums a repeated lot record left to be made again.
    std::vector<CTender*> stale;
    CTender* lastOwner = nullptr;
    CTenderKey lastOwnerKey;
    // One pacer for the whole load: each record weighs one, each lot or bid
    // a walk visits one more (a bid for every lot of a tender of 100 lots
    // weighs 100).
    LoadStep step = {progress, context, done, total};
    CWalkPacer pacer(progress ? &LoadStep::Ask : nullptr, &step);
    // Records are applied in place, in order, without copying.
    for (int offset = 0; length - offset >= kBulkRecordSize; offset += kBulkRecordSize)
    {
        const BYTE* r = data + offset;
        switch (r[0])
        {
        case 2:
        { // tender
            const WORD mask = ReadAt<WORD>(r, 26);
            tender = nullptr;
            if (CRoom* room = m_rooms.GetByMask(mask))
            {
                // A tender sent again updates the one already loaded (where
                // its lots are), as a lot sent again does.
                tender = m_rooms.FindTender(r[8], ReadAt<int32_t>(r, 10), r[14], ReadAt<WORD>(r, 16));
                if (tender)
                    tender->UpdateFromBulk(r);
                else if (room->GetTenders().AddFromBulk(r, mask))
                    tender = m_rooms.FindTender(r[8], ReadAt<int32_t>(r, 10), r[14], ReadAt<WORD>(r, 16));
                if (tender)
                    tender->GetLots().BeginLoad();
            }
            lot = nullptr;
            break;
        }
        case 3:
        { // lot, addressed by its own key (16-bit offerer, sign-widened)
            // A tender's lots come together: the last owner found is
            // usually the one (a key's tender never changes in a load).
            const CTenderKey key(r[8], int32_t(ReadAt<int16_t>(r, 10)), r[12], ReadAt<WORD>(r, 14));
            if (lastOwner == nullptr || key != lastOwnerKey)
            {
                lastOwner = m_rooms.FindTender(key);
                lastOwnerKey = key;
            }
            CTender* owner = lastOwner;
            if (owner)
            {
                CLotArray& lots = owner->GetLots();
                const bool wasStale = lots.AreQuantitiesStale();
                lots.AddBulkLot(owner, r);
                if (!wasStale && lots.AreQuantitiesStale())
                {
                    try
                    {
                        stale.push_back(owner);
                    }
                    catch (const std::bad_alloc&)
                    {
                        // Its sums are made at its next end of lots.
                    }
                }
            }
            break;
        }
        case 12: // end of a tender's lots
            // A tender of millions of lots is walked in steps too; an end
            // repeated with no lot since walks nothing. Sums a repeated lot
            // record left are made once, at the end of the load.
            if (tender && !tender->GetLots().LinkClusters(tender, &pacer))
                return false;
            break;
        case 1: // bid
            lot = tender ? tender->GetLots().ApplyBulkBid(tender, r) : nullptr;
            participantLow = ReadAt<int32_t>(r, 24);
            participantHigh = ReadAt<int32_t>(r, 28);
            if (!lot && tender && CLotArray::IsTenderWideBid(r))
            {
                // For every lot of the tender, in steps.
                switch (tender->GetLots().ApplyTenderWideBid(r, m_tenderWideBudget, &pacer))
                {
                case CLotArray::kTenderWideApplied:
                    break;
                case CLotArray::kTenderWideStopped:
                    return false;
                case CLotArray::kTenderWideOverBudget:
                    AppMessageBoxEx(m_connection.GetTargetWindow(), kTenderWideTooMany, "ERRO", MB_OK | MB_ICONSTOP);
                    m_connection.Close();
                    return false;
                }
            }
            break;
        case 5: // a user linked to the current bid entry
            if (lot)
            {
                if (CBid* bid = lot->FindBid(participantLow, participantHigh))
                {
                    bid->AddUser(ReadAt<int32_t>(r, 8));
                    bid->SetFlag(r[28] ? 1 : 0);
                    CLot* head = lot->GetHead();
                    if (head && head != lot)
                        if (CBid* headBid = head->FindBid(participantLow, participantHigh))
                            headBid->SetFlag(r[28] ? 1 : 0);
                }
            }
            break;
        case 10:
        { // one of the user's clients; a client sent again takes the last record's name and number
            CClientRecord client = {};
            std::memcpy(client.name, r + 8, sizeof(client.name));
            client.name[sizeof(client.name) - 1] = '\0';
            client.keyLow = ReadAt<int32_t>(r, 72);
            client.keyHigh = ReadAt<int32_t>(r, 76);
            client.value = ReadAt<int32_t>(r, 80);
            clients.Put(client.keyLow, client.keyHigh, client);
            break;
        }
        default: // 4 and unknown types: accepted, not used
            break;
        }
        step.done = ++done;
        if (!pacer.Step())
            return false;
    }
    // What the records left for the end: the sums of the quantities a
    // repeated lot record changed, then the standings and cluster sums.
    for (CTender* each : stale)
        if (!each->GetLots().RecomputeQuantities(each, &pacer))
            return false;
    for (int n = 0; n < CRoomTable::kRoomCount; ++n)
        if (const CRoom* room = m_rooms.GetAt(n))
            for (const auto& each : room->GetTenders())
                if (!each->GetLots().EndLoad(&pacer))
                    return false;
    if (progress && !progress(context, done, total))
        return false;
    return true;
}
