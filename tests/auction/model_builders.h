// Builders of the 88-byte bulk records the model is made from, for the model tests.
#pragma once

#include "auction/room_table.h"

#include <array>
#include <cstring>

namespace model_test {

using BulkRecord = std::array<BYTE, 88>;

template <typename T>
void Put(BulkRecord& r, size_t offset, T v)
{
    std::memcpy(r.data() + offset, &v, sizeof(T));
}

// Copies at most n characters of text, leaving the rest of the field zero.
inline void PutText(BulkRecord& r, size_t offset, const char* text, size_t n)
{
    const size_t len = std::strlen(text);
    std::memcpy(r.data() + offset, text, len < n ? len : n);
}

struct TenderSpec
{
    BYTE modality = 1;
    int32_t offerer = 150;
    BYTE year = 126;
    WORD number = 7;
    WORD roomMask = 1;
    const char* shortName = "PREF-SP";
    BYTE namesPublished = 0;
};

inline BulkRecord TenderRecord(const TenderSpec& t)
{
    BulkRecord r{};
    r[0] = 2;
    r[8] = t.modality;
    Put<int32_t>(r, 10, t.offerer);
    r[14] = t.year;
    Put<WORD>(r, 16, t.number);
    Put<int32_t>(r, 18, 0x11223344);
    Put<int32_t>(r, 22, 77); // auctioneer token
    Put<WORD>(r, 26, t.roomMask);
    r[29] = t.namesPublished;
    r[30] = 1;
    r[31] = 1;
    PutText(r, 32, t.shortName, 12);
    return r;
}

struct LotSpec
{
    WORD lot = 1;
    WORD item = 0;
    double quantity = 10.0;
    double opening = 100.0;
    WORD state = 9;
    BYTE icms = 0;
    BYTE cluster = 0;
    BYTE totals = 0;
    double icms1 = 0.0;
    double icms2 = 0.0;
};

inline BulkRecord LotRecord(const TenderSpec& t, const LotSpec& l)
{
    BulkRecord r{};
    r[0] = 3;
    r[8] = t.modality;
    Put<int16_t>(r, 10, static_cast<int16_t>(t.offerer));
    r[12] = t.year;
    Put<WORD>(r, 14, t.number);
    Put<WORD>(r, 16, l.lot);
    Put<WORD>(r, 18, l.item);
    Put<double>(r, 24, l.quantity);
    Put<double>(r, 32, l.opening);
    Put<WORD>(r, 48, l.state);
    r[50] = l.icms;
    r[51] = l.cluster;
    r[52] = l.totals;
    Put<double>(r, 54, l.icms1);
    Put<double>(r, 62, l.icms2);
    return r;
}

struct BidSpec
{
    WORD lot = 1;
    WORD item = 0;
    double value = 0.0;
    int32_t low = 0;
    int32_t high = 0;
    const char* code = "";
    double pct1 = 0.0;
    double pct2 = 0.0;
    WORD order = 1;
};

inline BulkRecord BidRecord(const BidSpec& b)
{
    BulkRecord r{};
    r[0] = 1;
    Put<WORD>(r, 8, b.lot);
    Put<WORD>(r, 10, b.item);
    Put<double>(r, 16, b.value);
    Put<int32_t>(r, 24, b.low);
    Put<int32_t>(r, 28, b.high);
    PutText(r, 32, b.code, 6);
    r[38] = 0xAA; // cleared in the copy
    Put<double>(r, 42, b.pct1);
    Put<double>(r, 50, b.pct2);
    Put<WORD>(r, 58, b.order);
    return r;
}

// A room table with room 0 holding one tender.
struct OneTender
{
    CRoomTable rooms;
    CTender* tender = nullptr;
    TenderSpec spec;

    explicit OneTender(TenderSpec t = TenderSpec()) : spec(t)
    {
        rooms.CreateFromMask(1, nullptr);
        BulkRecord rec = TenderRecord(spec);
        tender = rooms.GetByMask(spec.roomMask)->GetTenders().AddFromBulk(rec.data(), spec.roomMask);
    }
    CLot* AddLot(const LotSpec& l)
    {
        BulkRecord rec = LotRecord(spec, l);
        return tender->GetLots().AddBulkLot(tender, rec.data());
    }
    void Link() { tender->GetLots().LinkClusters(tender); }
    // As the load applies a bid record: to its lot, or, for lot 0 item 0
    // where there is no such lot, to every lot.
    CLot* Bid(const BidSpec& b)
    {
        BulkRecord rec = BidRecord(b);
        CLot* lot = tender->GetLots().ApplyBulkBid(tender, rec.data());
        if (lot == nullptr && CLotArray::IsTenderWideBid(rec.data()))
        {
            size_t budget = ~size_t(0); // no limit here
            tender->GetLots().ApplyTenderWideBid(rec.data(), budget);
        }
        return lot;
    }
    CLot* Lot(WORD lot, WORD item) const { return tender->GetLots().FindLot(lot, item); }
};

} // namespace model_test
