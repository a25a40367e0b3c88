// Drawing of one cell of a lot's row in the lots list.
#include "auction/lot.h"

#include "auction/client_list.h"
#include "auction/client_seam.h"
#include "auction/number_format.h"
#include "auction/tender.h"
#include "framework/gdi.h"
#include "framework/measured_text.h"

#include <cstdio>
#include <cstring>

namespace {

// DT_NOPREFIX keeps an '&' in a participant's name as a plain character; without it DrawText would
// drop the '&' and underline the next letter.
const UINT kTextFlags = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_NOPREFIX;
const COLORREF kBlack = RGB(0, 0, 0);

void DrawLeft(HDC hdc, LPCSTR text, const RECT& rect)
{
    // DrawTextA takes a writable rectangle, so it gets a copy and the caller's cell stays as it
    // was.
    RECT rc = rect;
    ::DrawTextA(hdc, text, -1, &rc, kTextFlags | DT_LEFT);
}

void DrawRight(HDC hdc, LPCSTR text, const RECT& rect)
{
    RECT rc = rect;
    // A text that fits is drawn at its measured advances, so that it ends
    // at the cell's right edge: the list's font under Wine draws '.' and ','
    // a pixel wider than it measures them, and the last digit of
    // "1.234,500" ran past the edge ("1.234,50C"). One that does not fit
    // (a column narrowed by hand) is cut with an ellipsis as before.
    SIZE size = {};
    // A text exactly as wide as the cell counts as fitting. When measuring fails, the text takes
    // the ellipsis path too.
    if (::GetTextExtentPoint32A(hdc, text, static_cast<int>(std::strlen(text)), &size) && size.cx <= rc.right - rc.left)
        DrawMeasuredText(hdc, text, -1, rc, DT_SINGLELINE | DT_RIGHT);
    else
        ::DrawTextA(hdc, text, -1, &rc, kTextFlags | DT_RIGHT | DT_NOCLIP);
}

} // namespace

// An empty result means the row shows no tender number; DrawCell tests the first character for
// this. With size 0 not even the terminator is written, so the caller must not read the buffer
// then.
const char* CLot::FormatTenderCell(char* text, size_t size) const
{
    if (size == 0)
        return text;
    text[0] = 0;
    // Item 2 of a lot gets the number only with the totals flag set and the cluster flag clear,
    // the same rows that column 1 writes as lot.item. Item 0 gets it whatever the flags.
    if (m_item == 0 || (m_totalsFlag != 0 && m_clusterFlag == 0))
        std::snprintf(text, size, "%03u", static_cast<unsigned>(m_tenderNumber));
    return text;
}

// A null client list is allowed: it is looked up only when column 4 has a winner to name. Columns
// outside 0..7 draw nothing.
void CLot::DrawCell(HDC hdc, int column, const RECT& rect, const CClientList* clients) const
{
    char text[128];
    switch (column)
    {
    case 0: // "Edital"
        if (FormatTenderCell(text, sizeof(text))[0] != 0)
        {
            RECT rc = rect;
            rc.left += 2;
            DrawLeft(hdc, text, rc);
        }
        break;

    case 1: // "Lote"
        // For lot 5, item 2: totals flag clear gives "005", both flags set give " > 02", and the
        // totals flag alone gives "005.02". With both flags set, item 0 gives "005".
        if (m_totalsFlag == 0)
        {
            std::snprintf(text, sizeof(text), "%03u", static_cast<unsigned>(m_lot));
            DrawLeft(hdc, text, rect);
        }
        else if (m_clusterFlag != 0)
        {
            if (m_item == 0)
            {
                std::snprintf(text, sizeof(text), "%03u", static_cast<unsigned>(m_lot));
                DrawLeft(hdc, text, rect);
            }
            else
            {
                RECT rc = rect;
                rc.right -= 3;
                std::snprintf(text, sizeof(text), " > %02u", static_cast<unsigned>(m_item));
                DrawRight(hdc, text, rc);
            }
        }
        else
        {
            std::snprintf(text, sizeof(text), "%03u.%02u", static_cast<unsigned>(m_lot), static_cast<unsigned>(m_item));
            DrawLeft(hdc, text, rect);
        }
        break;

    case 2:
    { // "Situação"
        ::SetTextColor(hdc, GetLotStateColour(m_state));
        // The text colour stays selected in the device context, so black is put back afterwards or
        // later cells would take the state's colour.
        DrawLeft(hdc, GetLotStateText(m_state), rect);
        ::SetTextColor(hdc, kBlack);
        break;
    }

    case 3: // "Qtd"
        // FormatValueTo needs a buffer of at least 60 characters. A quantity of 1234.5 shows as
        // "1.234,5"; one that is not finite or reaches 1e15 shows as "?".
        if (!IsClusterLot())
            DrawRight(hdc, FormatValueTo(text, m_quantity, 1), rect);
        break;

    case 4:
    { // "Vencedor"
        ::SetTextColor(hdc, kBlack);
        // Tested before any lookup, so the "?" does not reveal whether a best bid exists.
        if (ArePricesHidden())
        {
            DrawRight(hdc, "?", rect);
        }
        else if (IsClusterLot())
        {
            // With no best bid, or no entry for its participant, the cell stays blank.
            const CBid* best = HasBestBid() ? m_bids.Find(m_bestLow, m_bestHigh) : nullptr;
            if (best != nullptr)
            {
                if (clients == nullptr)
                    clients = &GetClientSeam().GetClientList();
                const CClientRecord* client = clients->Find(m_bestLow, m_bestHigh);
                // The client must be found even when only the participant code would be shown, so
                // a missing one gives "ERR" in both cases.
                if (client == nullptr)
                {
                    DrawRight(hdc, "ERR", rect);
                }
                else
                {
                    char code[32];
                    LPCSTR name = (m_pTender != nullptr && m_pTender->AreNamesPublished())
                                      ? client->name
                                      : best->FormatParticipantCode(code, sizeof(code));
                    // Pads to 50 characters and cuts at 63, well within the buffer. A name of 10
                    // characters gets 40 trailing spaces, which count in the width DrawRight
                    // measures.
                    std::snprintf(text, sizeof(text), "%-50.63s", name);
                    DrawRight(hdc, text, rect);
                }
            }
        }
        else
        {
            DrawLeft(hdc, "   ^", rect);
        }
        break;
    }

    case 5: // "Pço Abertura"
        // Comes before the hidden-price test, so these rows stay blank here even while prices are
        // hidden; column 6 has no such exception.
        if (IsClusterLot())
            break;
        if (ArePricesHidden())
            DrawRight(hdc, "?", rect);
        else
            DrawRight(hdc, FormatValueTo(text, m_openingPrice, 3), rect);
        break;

    case 6: // "Melhor Pço"
        if (ArePricesHidden())
            DrawRight(hdc, "?", rect);
        else
            DrawRight(hdc, FormatValueTo(text, m_bestValue, 3), rect);
        break;

    case 7: // "Modo"
        DrawRight(hdc, m_mode == kModeSale ? "Venda" : m_mode == kModePurchase ? "Compra" : "?", rect);
        break;

    default:
        break;
    }
}

void CLot::DrawCell(CDC* pDC, int column, const RECT& rect) const
{
    HDC hdc = pDC->GetSafeHdc();
    if (hdc != nullptr)
        DrawCell(hdc, column, rect, nullptr);
}
