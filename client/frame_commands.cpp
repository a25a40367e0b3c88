// The main frame's command handlers: each checks the selected lot, asks its
// question or runs its dialog and hands one record to the command encoder.
// Nothing here changes the model: the server's answer comes back as an event.
// Also the web pages of the operator's site and the convocation question.
#include "client/frame.h"

#include "auction/auction.h"
#include "auction/base64.h"
#include "auction/bid.h"
#include "auction/event_lines.h"
#include "auction/lot.h"
#include "auction/lot_array.h"
#include "auction/lot_state.h"
#include "auction/room_table.h"
#include "auction/server_message.h"
#include "auction/tender.h"
#include "client/app.h"
#include "client/message_box.h"
#include "client/ctl_notifier.h"
#include "client/dlg_bid.h"
#include "client/dlg_end_auction.h"
#include "client/dlg_end_extension.h"
#include "client/dlg_message.h"
#include "client/dlg_min_variation.h"
#include "client/dlg_timed_close.h"
#include "client/dlg_unlock.h"
#include "client/resource.h"
#include "framework/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The last hammer or withdrawal that passed the interval check, in whole
// seconds of the steady clock, and the clock it was read from; the program's
// start at first (so the first one waits those seconds too). The wall clock
// would refuse every hammer for an hour after it is set back an hour.
int64_t g_lastHammer = CFrame::HammerClockSeconds();
unsigned g_lastHammerClock = CClock::GetInstallCount();

std::mutex g_shellLock;
std::function<bool(LPCSTR, int)> g_shellOpener;

const char kNoLots[] = "Não existem lotes";
const char kAttention[] = "Atenção";
const char kAttentionUpper[] = "ATENÇÃO";
const char kConfirm[] = "Confirma Operação";
const char kProductCaption[] = "Ruziva Vazirorezu";
const char kNotNegotiating[] = "Lote não está em negociação!";
const char kNotOpen[] = "Lote não aberto";

// printf into a string sized from the output.
std::string FormatText(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0)
    {
        text.resize(size_t(n) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(size_t(n));
    }
    va_end(args);
    return text;
}

void Beep()
{
    ::MessageBeep(MB_ICONASTERISK);
}

// The commands on whole lots only beep without a lot or on an item of a
// cluster.
bool IsWholeLot(const CLot* lot)
{
    return lot && !lot->IsClusterItem();
}

bool IsStateIn(const CLot* lot, std::initializer_list<WORD> states)
{
    for (WORD state : states)
        if (lot->GetState() == state)
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Web pages

const char kOperatorSite[] = "https://www.quillon.com.br";

bool RunShellOpen(LPCSTR address, int show)
{
    std::function<bool(LPCSTR, int)> opener;
    {
        std::lock_guard<std::mutex> lock(g_shellLock);
        opener = g_shellOpener;
    }
    if (opener)
        return opener(address, show);
    const HINSTANCE result = ::ShellExecuteA(nullptr, "open", address, nullptr, nullptr, show);
    return reinterpret_cast<INT_PTR>(result) > 31;
}

void SetShellOpener(std::function<bool(LPCSTR address, int show)> opener)
{
    std::lock_guard<std::mutex> lock(g_shellLock);
    g_shellOpener = std::move(opener);
}

CString PercentEncode(LPCSTR text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(std::strlen(text) * 3);
    for (const char* p = text; *p; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~')
        {
            out += char(c);
        }
        else
        {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return CString(out.c_str());
}

CString BuildOperatorPageAddress(LPCSTR site, LPCSTR path, LPCSTR keyText)
{
    const CString encoded = Base64Encode(keyText, std::strlen(keyText));
    CString address(site);
    address += path;
    address += "?proguid=";
    address += PercentEncode(encoded);
    return address;
}

bool OpenOperatorPage(LPCSTR path, LPCSTR keyText, int show)
{
    if (RunShellOpen(BuildOperatorPageAddress(kOperatorSite, path, keyText), show))
        return true;
    AppMessageBox("Não foi possível abrir o navegador para exibir a página.", kAttention, MB_OK | MB_ICONERROR);
    return false;
}

// ---------------------------------------------------------------------------
// The interval between hammers

int64_t CFrame::HammerClockSeconds()
{
    return CClock::Get().SteadyMilliseconds() / 1000;
}

int64_t CFrame::GetLastHammerTime()
{
    return g_lastHammer;
}

void CFrame::SetLastHammerTime(int64_t seconds)
{
    g_lastHammer = seconds;
    g_lastHammerClock = CClock::GetInstallCount();
}

bool CFrame::CheckHammerInterval()
{
    const int64_t now = HammerClockSeconds();
    const unsigned clock = CClock::GetInstallCount();
    // A reading of a clock installed since tells nothing of the interval:
    // none is measured.
    if (clock != g_lastHammerClock || now - g_lastHammer >= 4)
    {
        g_lastHammer = now;
        g_lastHammerClock = clock;
        return true;
    }
    AppMessageBox("Martelada consecutiva em menos de 3 segundos", kProductName, MB_OK | MB_ICONERROR);
    return false;
}

// ---------------------------------------------------------------------------
// Command states

void CFrame::OnUpdateAuctioneerCommand(CCmdUI* pCmdUI)
{
    const CLot* lot = GetSelectedLot();
    const CTender* tender = lot ? lot->GetTender() : nullptr;
    pCmdUI->Enable(tender && tender->GetAuctioneerToken() == theAuction.GetUserToken());
}

// ---------------------------------------------------------------------------
// The participant's and broker's commands

void CFrame::OnLotDetail()
{
    const CLot* lot = GetSelectedLot();
    if (!lot)
    {
        AppMessageBox(kNoLots, kProductName, MB_OK | MB_ICONERROR);
        return;
    }
    const std::string query =
        FormatText("edt_codigo=%u&edt_ano=%u&edt_ofertante=%d&edt_modalidade=%u&lot_codigo=%u&ite_codigo=%u",
                   unsigned(lot->GetTenderNumber()), unsigned(lot->GetYear()) + 1900u, int(lot->GetOfferer()),
                   unsigned(lot->GetModality()), unsigned(lot->GetLotNumber()), unsigned(lot->GetItemNumber()));
    OpenWebPage("/tramvo/item_detalhe.asp", query.c_str(), SW_SHOWNORMAL);
}

void CFrame::OnPresentDefence()
{
    CLot* lot = GetSelectedLot();
    if (!lot)
    {
        AppMessageBox(kNoLots, kProductName, MB_OK | MB_ICONERROR);
        return;
    }
    const CTender* tender = lot->GetTender();
    if (!tender || !tender->GetClassificationOption())
    {
        AppMessageBox("Edital sem opção de classificação", kProductCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (!tender->GetDefenceOption())
    {
        AppMessageBox("Edital sem opção de defesa", kProductCaption, MB_OK | MB_ICONERROR);
        return;
    }
    if (lot->GetState() != kStateNotReleased)
    {
        AppMessageBox("Lote não está em situação que permita defesa.", kAttention, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CBid* found = nullptr;
    for (const auto& bid : lot->GetBids())
        if (bid->HasUser(theAuction.GetUserToken()) && bid->IsDisqualified())
        {
            found = bid.get();
            break;
        }
    if (!found)
    {
        AppMessageBox("Nenhum participante desclassificado encontrado.", kProductCaption, MB_OK | MB_ICONERROR);
        return;
    }
    const CString key =
        BuildOperatorPageKey(*lot, found->GetKeyLow(), found->GetKeyHigh(), found->GetParticipantCode());
    OpenWebPage("/tramvo/pm_defesa.asp", key, SW_SHOWMINIMIZED);
}

void CFrame::OnBid()
{
    CLot* lot = GetSelectedLot();
    if (!lot)
    {
        AppMessageBox(kNoLots, kProductName, MB_OK | MB_ICONERROR);
        return;
    }
    if (lot->IsClusterLot())
    {
        AppMessageBox("Posicione sobre o item que deseja efetuar lance!", kAttentionUpper, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A lot that takes no bid: said in words, before and after the dialog
    // (a record may close it while the amount is typed), and nothing goes.
    if (const CString refusal = CDlgBid::RefusalForState(lot); !refusal.IsEmpty())
    {
        AppMessageBox(refusal, kAttention, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CBidChoice choice;
    // A bid goes out only on the dialog's OK.
    if (RunBidDialog(lot, choice) != IDOK)
        return;
    if (const CString refusal = CDlgBid::RefusalForState(lot); !refusal.IsEmpty())
    {
        AppMessageBox(refusal, kAttention, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The percentages go as hundredths, whole: 0,29 is 28.999... hundredths
    // in binary, which the record's truncation would send as 0,28.
    theAuction.GetProtocol().SendBid(lot, choice.value, std::round(choice.icmsPercent * 100.0),
                                     std::round(choice.reductionPercent * 100.0), choice.clientLow, choice.clientHigh);
}

// ---------------------------------------------------------------------------
// The auctioneer's commands

void CFrame::OnCancelLot()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (AppMessageBox("ATENÇÃO - OPERAÇÃO IRREVERSÍVEL !\r\nConfirma Cancelamento de Lote ?", kConfirm,
                      MB_YESNO | MB_ICONQUESTION) == IDYES)
        theAuction.GetProtocol().SendCancelLot(lot);
}

void CFrame::OnHammer()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (!lot->IsOpenForBids())
    {
        AppMessageBox("Situação do lote não permite martelar", kAttention, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (lot->IsWithdrawing())
    {
        if (AppMessageBox("Este lote está sendo RETIRADO\r\nDeseja reiniciar fechamento?", "Zerar contagem",
                          MB_YESNO | MB_ICONQUESTION) == IDYES)
            theAuction.GetProtocol().SendRestartCount(lot);
        return;
    }
    if (lot->GetBids().HasTie() &&
        AppMessageBox("Martelar lote com empate ?", kConfirm, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (lot->IsClusterLot())
    {
        const int item = lot->FindItemWithMinimumVariation();
        if (item > 0)
        {
            const std::string text = FormatText(
                "ATENÇÃO! OPERAÇÃO FORA DO PADRÃO!\r\n\r\nMartela lote com item %d tendo variação mínima ?", item);
            if (AppMessageBox(text.c_str(), kConfirm, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
                return;
        }
    }
    if (!CheckHammerInterval())
        return;
    int seconds = 0;
    if (lot->GetState() == kStateGoingOnce)
    {
        if (RunAutocountDialog(lot, seconds) != IDOK)
            return;
        if (seconds < 0 || seconds > 255)
            seconds = 0;
    }
    theAuction.GetProtocol().SendHammer(lot, BYTE(seconds));
}

void CFrame::OnWithdraw()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (lot->IsGoingOnceOrTwice())
    {
        if (AppMessageBox("Este lote está em FECHAMENTO\r\nDeseja reiniciar fechamento para retirar ?",
                          "Zerar contagem", MB_YESNO | MB_ICONQUESTION) == IDYES)
            theAuction.GetProtocol().SendRestartCount(lot);
        return;
    }
    // Hammers and withdrawals share the interval, checked before the state.
    if (!CheckHammerInterval())
        return;
    if (!lot->IsOpenForBids())
    {
        AppMessageBox(kNotOpen, kAttention, MB_OK | MB_ICONINFORMATION);
        return;
    }
    theAuction.GetProtocol().SendWithdraw(lot);
}

void CFrame::OnOpenLot()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (lot->GetState() == kStateWithdrawn)
    {
        if (AppMessageBox("Reabertura do lote", kConfirm, MB_YESNO | MB_ICONQUESTION) == IDYES)
            theAuction.GetProtocol().SendOpenLot(lot);
        return;
    }
    if (lot->GetState() == kStateNotReleased)
    {
        if (lot->GetDefenceDeadline() == 0)
        {
            if (AppMessageBox("Abrir lote", kConfirm, MB_YESNO | MB_ICONQUESTION) == IDYES)
                theAuction.GetProtocol().SendOpenLot(lot);
        }
        else if (AppMessageBox("ATENÇÃO: LOTE ESTÁ EM PERÍODO DE DEFESA\r\nDeseja abrir lote assim mesmo ?",
                               "Lote com participante DESCLASSIFICADO", MB_YESNO | MB_ICONQUESTION) == IDYES)
        {
            theAuction.GetProtocol().SendReopenLot(lot);
        }
        return;
    }
    AppMessageBox("Lote não pode ser aberto", kAttention, MB_OK | MB_ICONINFORMATION);
}

void CFrame::OnRandomClosing()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (!lot->IsOpenForBids())
    {
        AppMessageBox(kNotOpen, kAttention, MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The tender record's option byte after its short name.
    if (!lot->GetTender() || !lot->GetTender()->GetKeptByte())
    {
        AppMessageBox("Edital não prevê fechamento aleatório", kAttention, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (AppMessageBox("Confirma fechamento súbito em tempo aleatório ?", kAttention, MB_YESNO | MB_ICONINFORMATION) ==
        IDYES)
        theAuction.GetProtocol().SendRandomClosing(lot);
}

void CFrame::OnStartExtension()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (!lot->IsNegotiated())
    {
        AppMessageBox("Lote ainda não foi fechado.", kAttention, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (AppMessageBox("Confirma início da prorrogação ?", kAttention, MB_YESNO | MB_ICONINFORMATION) == IDYES)
        theAuction.GetProtocol().SendStartExtension(lot);
}

void CFrame::OnEndExtension()
{
    CLot* lot = GetSelectedLot();
    if (!IsWholeLot(lot))
    {
        Beep();
        return;
    }
    if (!lot->IsInExtension())
    {
        AppMessageBox("Lote não está em prorrogação.", kAttention, MB_OK | MB_ICONINFORMATION);
        return;
    }
    bool negotiated = false;
    if (RunEndExtensionDialog(lot, negotiated) == IDOK)
        theAuction.GetProtocol().SendEndExtension(lot, negotiated);
}

void CFrame::OnSendMessage()
{
    CLot* lot = GetSelectedLot();
    CString text;
    bool toLot = false;
    if (RunMessageDialog(lot != nullptr, text, toLot) != IDOK)
        return;
    theAuction.GetProtocol().SendMessageText(toLot ? lot : nullptr, text);
}

void CFrame::OnPublishNames()
{
    CLot* lot = GetSelectedLot();
    if (!lot)
        return;
    const CTender* tender = lot->GetTender();
    const int openLots = tender ? tender->GetLots().CountOpenLots() : 0;
    const std::string tenderText =
        FormatText("%u / %u", unsigned(lot->GetTenderNumber()), unsigned(lot->GetYear()) + 1900u);
    CFinishChoice choice;
    if (RunFinishDialog(openLots, tenderText.c_str(), choice) != IDOK)
        return;
    theAuction.GetProtocol().SendPublishNames(lot, choice.publishNames ? 1 : 0, choice.endSession ? 1 : 0);
}

void CFrame::OnMinimumVariation()
{
    CLot* lot = GetSelectedLot();
    if (!lot)
    {
        Beep();
        return;
    }
    if (lot->IsClusterLot())
    {
        AppMessageBox("Posicione sobre o item que deseja definir variação!", kAttentionUpper,
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (IsStateIn(lot, {kStateNotReleased, kStateNegotiated, kStateCancelled, kStateWithdrawn}))
    {
        AppMessageBox(kNotNegotiating, kAttention, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!(lot->GetBestValueField() > 0))
    {
        AppMessageBox("Lote não tem preço de abertura", kAttention, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    double variation = lot->GetMinimumVariation();
    if (RunMinimumVariationDialog(lot, variation) != IDOK)
        return;
    // 0 removes the variation; a negative one is no step (the dialog
    // refuses it in words).
    if (variation < 0.0)
    {
        Beep();
        return;
    }
    theAuction.GetProtocol().SendMinimumVariation(lot, variation);
}

void CFrame::OnUnlockBid()
{
    CLot* lot = GetSelectedLot();
    if (!lot)
    {
        Beep();
        return;
    }
    if (lot->IsClusterLot())
    {
        AppMessageBox("Posicione sobre o item que deseja destravar!", kAttentionUpper, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (IsStateIn(lot, {kStateNotReleased, kStateNegotiated, kStateCancelled, kStateWithdrawn}))
    {
        AppMessageBox(kNotNegotiating, kAttention, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (lot->GetMinimumVariation() > 0)
    {
        AppMessageBox("Remova a \"Variação Mínima\" antes de permitir correção !", kAttention,
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    int32_t low = 0, high = 0;
    if (RunUnlockDialog(lot, low, high) == IDOK)
        theAuction.GetProtocol().SendUnlockBid(lot, low, high);
}

// ---------------------------------------------------------------------------
// The convocation question

namespace {

// The convocation question is kept off the pop-up's place, where the user
// keeps clicking pop-ups: a click meant for one never answers it. A hook on
// this thread's window procedures, while the question is asked, takes the
// first dialog that starts as the question and moves it whenever it is
// placed over the pop-up (its own sizing and centring come after it starts).
HHOOK g_questionHook = nullptr;
HWND g_questionBox = nullptr;
CRect g_questionAvoids;

void KeepQuestionAway(HWND box)
{
    CRect rect, overlap;
    ::GetWindowRect(box, &rect);
    CRect avoid = g_questionAvoids;
    avoid.InflateRect(8, 8);
    if (avoid.IsRectEmpty() || !overlap.IntersectRect(rect, avoid))
        return;
    MONITORINFO monitor = {sizeof(monitor)};
    ::GetMonitorInfo(::MonitorFromRect(&avoid, MONITOR_DEFAULTTONEAREST), &monitor);
    const CRect work(monitor.rcWork);
    // Beside the pop-up on the side with the most room, within the work area.
    const int above = avoid.top - work.top, below = work.bottom - avoid.bottom;
    const int left = avoid.left - work.left, right = work.right - avoid.right;
    CPoint to = rect.TopLeft();
    if (std::max(above, below) >= std::max(left, right))
        to.y = above >= below ? avoid.top - rect.Height() : avoid.bottom;
    else
        to.x = left >= right ? avoid.left - rect.Width() : avoid.right;
    to.x = std::max(LONG(work.left), std::min(LONG(to.x), LONG(work.right - rect.Width())));
    to.y = std::max(LONG(work.top), std::min(LONG(to.y), LONG(work.bottom - rect.Height())));
    if (to != rect.TopLeft())
        ::SetWindowPos(box, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK PlaceQuestionAway(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call != nullptr)
    {
        if (g_questionBox == nullptr && call->message == WM_INITDIALOG)
            g_questionBox = call->hwnd;
        if (call->hwnd == g_questionBox && g_questionBox != nullptr &&
            (call->message == WM_INITDIALOG || call->message == WM_WINDOWPOSCHANGED))
            KeepQuestionAway(call->hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

LRESULT CFrame::OnConvocationPrompt(WPARAM wParam, LPARAM lParam)
{
    // The notifier carries the lot's key: the lot is looked up again (the
    // rooms may have been rebuilt by a new login meanwhile).
    const std::unique_ptr<CNotificationLotKey> key = CCtlNotifier::TakeLotKey(lParam);
    if (wParam != 0 || !key)
        return 0;
    // One question at a time: a pop-up clicked while one is open waits for
    // it, once for its lot (a repeat of the open one's lot is dropped).
    for (const CNotificationLotKey& waiting : m_convocationQuestions)
        if (waiting == *key)
            return 0;
    m_convocationQuestions.push_back(*key);
    if (m_convocationQuestions.size() > 1)
        return 0;
    while (!m_convocationQuestions.empty())
    {
        const CNotificationLotKey next = m_convocationQuestions.front();
        AskConvocation(next);
        m_convocationQuestions.pop_front();
    }
    return 0;
}

void CFrame::AskConvocation(const CNotificationLotKey& key)
{
    CLot* lot = FindNotificationLot(theAuction.GetRooms(), key);
    if (!lot || !lot->HasConvocation())
        return;
    const CBid* bid = lot->FindBid(lot->GetConvocationLow(), lot->GetConvocationHigh());
    if (!bid)
        return;
    const int32_t low = bid->GetKeyLow(), high = bid->GetKeyHigh();
    char title[kLotTitleSize];
    FormatLotTitle(title, sizeof(title), lot, CServerMessage());
    const CString code = bid->GetParticipantCode();
    std::string text = title;
    text += " permite que o cliente ";
    text += LPCSTR(code);
    text += " se beneficie da Lei Complementar 123\r\n\r\nDeseja participar da CONVOCAÇÃO EFETUANDO NOVOS LANCES ?";
    g_questionAvoids = m_wndNotifier.GetShownRect();
    g_questionBox = nullptr;
    if (g_questionHook == nullptr)
        g_questionHook = ::SetWindowsHookEx(WH_CALLWNDPROCRET, PlaceQuestionAway, nullptr, ::GetCurrentThreadId());
    const int answer = AppMessageBox(text.c_str(), kAttentionUpper, MB_YESNO | MB_ICONQUESTION);
    if (g_questionHook != nullptr)
    {
        ::UnhookWindowsHookEx(g_questionHook);
        g_questionHook = nullptr;
    }
    g_questionBox = nullptr;
    if (answer == IDYES)
    {
        ShowNotification("VOCÊ TEM 5 MINUTOS PARA EFETUAR LANCES", 1, nullptr);
    }
    else if (answer == IDNO)
    {
        // The lot may have gone while the question was open.
        lot = FindNotificationLot(theAuction.GetRooms(), key);
        if (lot)
            theAuction.GetProtocol().SendConvocationAnswer(lot, low, high);
    }
}

// ---------------------------------------------------------------------------
// The command dialogs

INT_PTR CFrame::RunBidDialog(CLot* lot, CBidChoice& choice)
{
    CDlgBid dialog(lot, theAuction.GetUserToken(), this);
    m_pOpenBidDialog = &dialog;
    const INT_PTR result = dialog.DoModal();
    m_pOpenBidDialog = nullptr;
    if (result == IDOK)
    {
        choice.value = dialog.GetBidValue();
        choice.icmsPercent = dialog.GetIcmsPercent();
        choice.reductionPercent = dialog.GetReductionPercent();
        choice.clientLow = dialog.GetClientKeyLow();
        choice.clientHigh = dialog.GetClientKeyHigh();
    }
    return result;
}

INT_PTR CFrame::RunAutocountDialog(CLot*, int& seconds)
{
    CDlgAutocount dialog(this);
    const INT_PTR result = dialog.DoModal();
    seconds = result == IDOK ? dialog.GetSecondsToSend() : 0;
    return result;
}

INT_PTR CFrame::RunEndExtensionDialog(CLot*, bool& negotiated)
{
    CDlgEndProrogation dialog(this);
    const INT_PTR result = dialog.DoModal();
    negotiated = result == IDOK && dialog.GetDealByte() != 0;
    return result;
}

INT_PTR CFrame::RunMessageDialog(bool lotSelected, CString& text, bool& toLot)
{
    CDlgMessage dialog(this);
    dialog.m_lotSelected = lotSelected;
    const INT_PTR result = dialog.DoModal();
    text = dialog.m_text;
    toLot = lotSelected && dialog.m_tieToLot != 0;
    return result;
}

INT_PTR CFrame::RunFinishDialog(int openLots, LPCSTR tenderText, CFinishChoice& choice)
{
    CDlgFinish dialog(this);
    dialog.m_remainingLots = openLots;
    dialog.m_tenderText = tenderText;
    const INT_PTR result = dialog.DoModal();
    choice.publishNames = dialog.ShouldPublishNames();
    choice.endSession = dialog.EndsAuction();
    return result;
}

INT_PTR CFrame::RunMinimumVariationDialog(CLot* lot, double& variation)
{
    CDlgStep dialog(this);
    dialog.m_tenderNumber = lot->GetTenderNumber();
    dialog.m_lotNumber = lot->GetLotNumber();
    dialog.m_itemNumber = lot->GetItemNumber();
    dialog.m_openingPrice = lot->GetOpeningPrice();
    dialog.m_bestPrice = lot->GetBestValueField();
    dialog.m_minimumVariation = variation;
    const INT_PTR result = dialog.DoModal();
    variation = dialog.m_minimumVariation;
    return result;
}

INT_PTR CFrame::RunUnlockDialog(CLot* lot, int32_t& low, int32_t& high)
{
    CDlgUnlock dialog(lot, this);
    const INT_PTR result = dialog.DoModal();
    low = dialog.GetClientKeyLow();
    high = dialog.GetClientKeyHigh();
    // A dialog that ends with OK but no participant chosen unlocks nobody.
    return result == IDOK && dialog.HasClient() ? IDOK : IDCANCEL;
}

bool CFrame::OpenWebPage(LPCSTR path, LPCSTR keyText, int show)
{
    return OpenOperatorPage(path, keyText, show);
}
