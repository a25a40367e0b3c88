// The simulated server's scenario files, and handshake details: replies in
// pieces, reply codes, socket error texts and the cipher key of the settings.
#include "tests/auction/session_fixture.h"

#include "auction/cipher.h"
#include "auction/lot.h"
#include "auction/tender.h"

#include <cstring>

using namespace session_test;

namespace {

// Drives a client session against the simulated server and checks what the window, the session and
// the server hold afterwards. The fixture tests change `scenario` first, then start the server and
// connect, so each change is in place when the handshake runs. Two plain tests need no server: one
// feeds a broken scenario to the loader, the other formats socket errors.
TEST_F(SessionFixture, SampleScenarioFileServesASession)
{
    SimScenario file;
    std::string error;
    ASSERT_TRUE(LoadScenario(LEILAO_SOURCE_DIR "/tests/server/sample.scenario", file, error)) << error;
    EXPECT_EQ(2u, file.users.size());
    EXPECT_EQ(2u, file.tenders.size());
    EXPECT_EQ(4u, file.lots.size());
    EXPECT_EQ(1u, file.bids[0].users.size());
    EXPECT_EQ(3u, file.liveEvents.size());
    EXPECT_EQ("Distribuidora Três S.A.", file.clients[1].name);
    // Must come before the copy below, which replaces the whole fixture scenario, its address
    // included.
    file.address = scenario.address; // this test's own address
    scenario = file;
    session->SetVersion(file.versionLow, file.versionHigh);
    frame->roomChoice = 0x0003;
    ASSERT_TRUE(ConnectLive());
    ASSERT_TRUE(Pump([&] { return frame->events >= 4; }));
    const CTender* t = session->GetRooms().FindTender(1, 1234, 126, 12);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(4, t->GetLots().GetCount()); // the head of lot 2 was added
    bool shown = false;
    for (const auto& c : seam.GetCalls(CRecordingClientSeam::kHistoryLine))
        shown |= c.text == "PREGAO12:012 / Lote: 1 - Bom dia a todos os participantes do pregão.";
    EXPECT_TRUE(shown);
}

TEST(SimScenarioFile, BadLinesAreReportedWithTheirNumber)
{
    char path[MAX_PATH];
    GetTempPathA(sizeof(path), path);
    strcat_s(path, "sim_bad.scenario");
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(nullptr, f);
    // The first line is accepted and the second has the unknown key, so the expected number 2
    // shows that lines count from 1.
    std::fputs("user login=a password=b token=1\nlot tender=0 colour=blue\n", f);
    std::fclose(f);
    SimScenario s;
    std::string error;
    EXPECT_FALSE(LoadScenario(path, s, error));
    EXPECT_EQ("linha 2: chave desconhecida: colour", error);
    // Reached even when the checks above fail, since EXPECT does not end the test.
    DeleteFileA(path);
}

TEST_F(SessionFixture, HandshakeInPiecesIsNotAnError)
{
    scenario.fault = SimFault::SplitHandshake;
    session->SetLastSerial(4321); // sent back with the login
    ASSERT_TRUE(ConnectLive());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ(kToken, session->GetUserToken());
    EXPECT_EQ(4321, server.LastLoginSerial());
}

TEST_F(SessionFixture, EmptyBulkTransferSendsNoBlocks)
{
    // With both lists empty, the transfer still has to be applied and to report one progress step
    // of 0 and 0.
    scenario.tenders.clear();
    scenario.clients.clear();
    ASSERT_TRUE(ConnectLive());
    EXPECT_TRUE(frame->bulkApplied);
    ASSERT_EQ(1u, frame->progress.size());
    EXPECT_EQ(WPARAM(0), frame->progress[0].first);
    EXPECT_EQ(LPARAM(0), frame->progress[0].second);
    EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SessionFixture, ReplyCodesDecideSessionAndLoginMessage)
{
    struct Case
    {
        uint16_t code;
        int loginAccepted;
        int32_t session;
    } cases[] = {{260, 1, 1000}, {999, 0, 0}};
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        // Code 260 runs with 230 and code 999 with 231, so the two cases do not share a value.
        MoveServer(230 + n++);
        NewSession();
        frame->roomChoice = 0xFFFF;
        scenario.replyCode = c.code;
        scenario.replyFlag = 1;
        ASSERT_TRUE(StartServer());
        ASSERT_TRUE(Connect());
        // Handled before Connect returns: no record of the receiving thread
        // can reach the window ahead of it and be wiped by it.
        EXPECT_EQ(c.loginAccepted, frame->loginAccepted);
        // The result is not checked: the wait only gives later records time to arrive, and the
        // repeated check shows that they left the login's outcome alone.
        Pump([&] { return frame->roomRecords > 0; });
        EXPECT_EQ(c.loginAccepted, frame->loginAccepted);
        EXPECT_EQ(c.session, session->GetSessionId());
        // Expected for both codes: with 999 the session id is 0, yet the token and the flag are
        // still kept.
        EXPECT_EQ(kToken, session->GetUserToken());
        EXPECT_EQ(1, session->GetReplyFlag());
    }
}

// The first four codes have texts of their own; 12345 has none and gets the general text with its
// number.
TEST(SocketErrors, TextsByCode)
{
    struct Case
    {
        int code;
        const char* text;
    } cases[] = {
        {10101, "Canal de comunicação: Conexão encerrada"},
        {10004, "Operação no canal foi interrompida"},
        {11004, "Erro no Canal de comunicação: DNS retornou erro"},
        {10061, "Erro no Canal de comunicação: Conexão recusada"},
        {12345, "Erro no Canal de comunicação nº 12345"},
    };
    for (const auto& c : cases)
    {
        char text[128];
        FormatSocketError(c.code, text, sizeof(text));
        EXPECT_STREQ(c.text, text);
    }
}

TEST_F(SessionFixture, LoginIsEncipheredWithTheKeyOfTheSettings)
{
    // The server reads logins with a deployment's own key; so does a session
    // whose settings carry it.
    scenario.cipherKey = "OutraChave#2026!";
    CSessionSettings settings = session->GetSettings();
    // Copies raw bytes without a terminator, so the string must hold at least KeyLength
    // characters.
    std::memcpy(settings.cipherKey, scenario.cipherKey.data(), CKeyStream::KeyLength);
    session->SetSettings(settings);
    ASSERT_TRUE(ConnectLive());
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_EQ("leiloeiro", server.LastLoginUser());
}

TEST_F(SessionFixture, LoginWithAnotherKeyIsRefused)
{
    scenario.cipherKey = "OutraChave#2026!"; // the session keeps the built-in key
    // Connect is called apart from the server's start because a false return is the expected
    // outcome here.
    ASSERT_TRUE(StartServer());
    EXPECT_FALSE(Connect());
    EXPECT_EQ(std::vector<std::string>{"Cliente não reconhecido pelo servidor"}, MessageTexts());
}

} // namespace
