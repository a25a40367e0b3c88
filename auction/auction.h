// The client's one session object: the connection to the central auction
// server, the command encoder, the room table and the counters of the live
// session. It has no windows; it reaches the client windows through the
// client seam and the connection's window messages.
#pragma once

#include "framework/platform.h"
#include "auction/protocol.h"
#include "auction/room_table.h"
#include "auction/server_connection.h"
#include "auction/server_message.h"
#include "auction/session_settings.h"

#include <atomic>
#include <cstdint>

class CPackedTransfer;

class CAuction
{
public:
    enum
    {
        HostNameLength = 1023,
        PathLength = MAX_PATH,
        RoomListCount = 16,
        TextHalfLength = 26
    };

    CAuction();
    virtual ~CAuction();
    CAuction(const CAuction&) = delete;
    CAuction& operator=(const CAuction&) = delete;

    // --- connecting ---------------------------------------------------------
    // Connects with the session's last serial, session id and reply flag.
    bool Connect(LPCSTR login, LPCSTR password);
    void StopSequenceCheck() { m_sequenceCheck = 0; }

    // --- handlers of the connection's messages (the main frame calls these) --
    // WM_AUCTION_ROOM_LIST: one room-list record. Returns true when the list has ended
    // with rooms to choose from: the frame then runs the room dialog and
    // calls ChooseRooms, or closes the connection on Cancel. A list without
    // any room shows "Nenhum tramvo disponível !" and closes the connection.
    bool OnRoomListRecord(const CServerMessage& record);
    // The user's room choice: creates the rooms and sends command 420.
    bool ChooseRooms(WORD mask);
    // WM_AUCTION_BULK_DATA: takes the transfer's unpacked data, deletes the
    // transfer, and applies the bulk records to the model. progress (may be
    // null) is called after every kBulkStepRecords records (sooner where a
    // record or the end of the load walks many lots or bids, each of which
    // counts as a record: CWalkPacer) and after the last with (records done,
    // whole records in the data): a load of any size reaches it every few
    // milliseconds, so that the caller can keep its window answering. When it returns false the load stops there and
    // what it applied is dropped (the chosen rooms are emptied). On a failed
    // unpack shows "Erro na leitura" and applies nothing. Returns whether it
    // applied everything.
    enum
    {
        kBulkStepRecords = CWalkPacer::kStep
    };
    using BulkProgress = bool (*)(void* context, int done, int count);
    bool ApplyBulkTransfer(CPackedTransfer* transfer, BulkProgress progress = nullptr, void* context = nullptr);
    // Applies unpacked bulk records (88 bytes each; a partial tail is
    // ignored); false when progress stopped it. The count is not used (the
    // data's own record count is reported).
    bool ApplyBulkRecords(const BYTE* data, int length, int count, BulkProgress progress, void* context);
    // Bids for lot 0 item 0 where a tender has no such lot reach every lot
    // of the tender (CLotArray::ApplyTenderWideBid), in the load and live
    // alike. One load and the live session after it may give such bids to
    // this many lots in all: a load past it stops with a message and the
    // connection closes; a live one past it is dropped.
    enum : size_t
    {
        kMaxTenderWideBids = 2000000
    };
    size_t GetTenderWideBudget() const { return m_tenderWideBudget; }
    // The limit a load starts from (tests lower it).
    void SetTenderWideLimit(size_t lots) { m_tenderWideLimit = lots; }
    // The text shown when a bid for every lot is refused past the limit.
    static const char kTenderWideTooMany[];
    // WM_AUCTION_LOGIN_ACCEPTED and WM_AUCTION_LOAD_FINISHED.
    void OnLoginAccepted();
    void OnLoadFinished();
    // WM_AUCTION_SERVER_MESSAGE: the dispatcher.
    void OnServerMessage(CServerMessage record);

    // Asks the lots list to refresh and the history to add the event.
    void UpdateViews(int what, CLot* lot, const CServerMessage* record, int index);

    // --- room list ----------------------------------------------------------
    void ClearRoomTable();
    int CountAvailableRooms() const;
    const CRoomListEntry* GetRoomList() const { return m_roomList; }
    int32_t GetLoadingTotal() const { return m_loadingTotal; }

    // --- parts --------------------------------------------------------------
    CServerConnection& GetConnection() { return m_connection; }
    CProtocol& GetProtocol() { return m_protocol; }
    CRoomTable& GetRooms() { return m_rooms; }
    const CRoomTable& GetRooms() const { return m_rooms; }

    // --- fields -------------------------------------------------------------
    bool IsClosing() const { return m_closing != 0; }
    void SetClosing(bool flag) { m_closing = flag ? 1 : 0; }
    void SetVersion(uint32_t low, uint32_t high)
    {
        m_versionLow = low;
        m_versionHigh = high;
        m_versionKnown = 1;
    }
    uint32_t GetVersionLow() const { return m_versionLow; }
    uint32_t GetVersionHigh() const { return m_versionHigh; }
    bool IsVersionKnown() const { return m_versionKnown != 0; }
    // The shared keep-alive counter (only ever changed atomically).
    std::atomic<int32_t>& KeepAliveCounter() { return m_keepAlive; }
    // The program's own path, started again after a server restart; empty
    // starts nothing.
    void SetProgramPath(LPCSTR path);
    LPCSTR GetProgramPath() const { return m_programPath; }
    // The operator's download page, opened when the server requires another
    // program version; empty opens nothing.
    void SetDownloadPage(LPCSTR url);
    LPCSTR GetDownloadPage() const { return m_downloadPage; }
    int32_t GetUserToken() const { return m_userToken; }
    void SetUserToken(int32_t token) { m_userToken = token; }
    // The settings in effect. SetSettings takes a whole new value (the server
    // name cut to HostNameLength characters) and tells the client seam.
    const CSessionSettings& GetSettings() const { return m_settings; }
    void SetSettings(const CSessionSettings& settings);
    WORD GetHistoryMaximum() const { return m_settings.historyMaximum; }
    LPCSTR GetHostName() const { return m_settings.serverName; }
    BYTE GetReplyFlag() const { return m_replyFlag; }
    bool IsSequenceCheckOn() const { return m_sequenceCheck != 0; }
    BYTE GetSequenceCounter() const { return m_sequenceCounter; }
    int32_t GetSessionId() const { return m_sessionId; }
    int32_t GetLastSerial() const { return m_lastSerial; }
    void SetLastSerial(int32_t serial) { m_lastSerial = serial; }

private:
    void OnFreeText(const CServerMessage& record, bool second);
    void ApplyEvent(const CServerMessage& record, CLot* lot, int index);
    // A live bid for lot 0 item 0 of a tender without that lot: to every lot,
    // as in the load. False when the record is no such bid.
    bool ApplyTenderWideEvent(const CServerMessage& record);
    void ShowLine(LPCSTR line);

    int32_t m_closing = 0;
    BYTE m_versionKnown = 0;
    uint32_t m_versionLow = 0;
    uint32_t m_versionHigh = 0;
    std::atomic<int32_t> m_keepAlive{0};
    CRoomTable m_rooms;
    CServerConnection m_connection;
    CProtocol m_protocol;
    char m_programPath[PathLength + 1] = {};
    char m_downloadPage[512] = {};
    int32_t m_userToken = 0;
    CSessionSettings m_settings;
    CRoomListEntry m_roomList[RoomListCount] = {};
    int32_t m_loadingTotal = 0;
    size_t m_tenderWideLimit = kMaxTenderWideBids;
    size_t m_tenderWideBudget = kMaxTenderWideBids;
    BYTE m_tenderWideRefusalShown = 0; // the live refusal's line, once a load
    BYTE m_replyFlag = 0;
    BYTE m_sequenceCheck = 0;
    BYTE m_sequenceCounter = 0;
    int32_t m_sessionId = 0;
    int32_t m_lastSerial = 0;
    char m_textHalf1[TextHalfLength + 1] = {};
    char m_textHalf2[TextHalfLength + 1] = {};
    char m_line[512] = {};

    friend class CServerConnection;
};
