// Scenario files of the simulated server. One record per line, "#" starts a
// comment; every record is a kind followed by key=value pairs (values with
// blanks in double quotes). Unknown keys are errors.
//
//   listen address=127.0.0.2 port=5580
//   version high=65536 low=2
//   session id=1000 serial=500 reply=0 flag=0   (reply 0: 250 or 280 by the user table)
//   key value=<16 characters>                  (absent: the built-in key)
//   user login=leiloeiro password=segredo token=77
//   room number=0 name="Sala Um"
//   tender room=0 modality=1 offerer=1234 year=126 number=12 auctioneer=77 name=PREGAO names=0
//   lot tender=0 lot=1 item=0 quantity=10 opening=100 state=9 cluster=0 totals=0 icms=0 p1=0 p2=0
//   bid tender=0 lot=1 item=0 value=95 low=111 high=0 code=ABC123 order=1 user=77 flag=1
//   client low=111 high=0 extra=0 name="Cliente Um"
//   event code=50 tender=0 lot=1 item=0 value=0 low=0 high=0 state=0 order=0 counter=0 amount1=0 amount2=0 token=0 text="..."
//   fault name=ShortGreeting
#include "tests/server/sim_server.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

// Splits one line into its kind and its key=value pairs. kind is appended to, so the caller passes
// it empty; a blank line leaves it empty and returns true. A key given twice keeps the later
// value. The line room number=3 name="Sala Um" gives kind room, number 3 and name Sala Um. Returns
// false with error set when '=' or a closing quote is missing.
bool Tokenize(const std::string& line, std::string& kind, std::map<std::string, std::string>& kv, std::string& error)
{
    size_t i = 0;
    auto skip = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
    };
    skip();
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        kind += line[i++];
    for (;;)
    {
        skip();
        if (i >= line.size())
            return true;
        std::string key, value;
        while (i < line.size() && line[i] != '=' && line[i] != ' ')
            key += line[i++];
        if (i >= line.size() || line[i] != '=')
        {
            error = "esperado chave=valor: " + key;
            return false;
        }
        ++i;
        if (i < line.size() && line[i] == '"')
        {
            // Inside quotes blanks and '=' are plain text. There is no escape, so a value cannot
            // hold a quote character.
            ++i;
            while (i < line.size() && line[i] != '"')
                value += line[i++];
            if (i >= line.size())
            {
                error = "aspas sem fim";
                return false;
            }
            ++i;
        }
        else
        {
            // An unquoted value runs to the next blank, so name=a=b gives the value a=b, and name=
            // gives an empty one.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                value += line[i++];
        }
        kv[key] = value;
    }
}

// Names accepted by the fault record, compared exactly and with case. A new SimFault needs an
// entry here before a scenario file can select it; without one LoadScenario stops with its
// unknown-fault error.
const std::pair<const char*, SimFault> kFaults[] = {
    {"None", SimFault::None},
    {"ShortGreeting", SimFault::ShortGreeting},
    {"SilentGreeting", SimFault::SilentGreeting},
    {"ShortReply", SimFault::ShortReply},
    {"OtherVersion", SimFault::OtherVersion},
    {"OtherVersionLive", SimFault::OtherVersionLive},
    {"NewSessionId", SimFault::NewSessionId},
    {"DropAfterHello", SimFault::DropAfterHello},
    {"DropInRoomList", SimFault::DropInRoomList},
    {"DropInBulk", SimFault::DropInBulk},
    {"DropInLive", SimFault::DropInLive},
    {"BadHeaderType", SimFault::BadHeaderType},
    {"AbsurdLength", SimFault::AbsurdLength},
    {"BadPackedCrc", SimFault::BadPackedCrc},
    {"BadUnpackedCrc", SimFault::BadUnpackedCrc},
    {"BadTrailer", SimFault::BadTrailer},
    {"RoomPhaseEndOnly", SimFault::RoomPhaseEndOnly},
    {"NoRooms", SimFault::NoRooms},
    {"SequenceGap", SimFault::SequenceGap},
    {"SplitHandshake", SimFault::SplitHandshake},
    {"DripGreeting", SimFault::DripGreeting},
    {"DripReply", SimFault::DripReply},
    {"SilentAfterReply", SimFault::SilentAfterReply},
    {"EndlessRoomList", SimFault::EndlessRoomList},
    {"RepeatedRoom", SimFault::RepeatedRoom},
    {"StallInRoomList", SimFault::StallInRoomList},
    {"SilentBeforeBulk", SimFault::SilentBeforeBulk},
    {"StallInBulk", SimFault::StallInBulk},
};

} // namespace

// Reads the file line by line and adds to s, so the caller passes a fresh scenario. Settings
// without a record keep the values s came with, and an empty file succeeds. The first bad line
// ends the reading with false, and s then still holds the records read before it. Lots, bids and
// events name a tender by its zero-based position among the tender records, not by its number.
bool LoadScenario(const char* path, SimScenario& s, std::string& error)
{
    FILE* f = std::fopen(path, "rb");
    if (!f)
    {
        error = std::string("não foi possível abrir ") + path;
        return false;
    }
    char buf[1024];
    int lineNo = 0;
    bool ok = true;
    while (ok && std::fgets(buf, sizeof(buf), f))
    {
        // Blank and comment lines count too, so the number in an error matches the one an editor
        // shows.
        ++lineNo;
        std::string line(buf);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // A '#' cuts the line only when no quote comes before it, because it may belong to a
        // quoted text: name="Sala #2" stays whole. With no quote on the line find returns npos,
        // which is greater than hash, so the cut is made.
        const size_t hash = line.find('#');
        if (hash != std::string::npos && line.find('"') > hash)
            line.resize(hash);
        std::string kind;
        std::map<std::string, std::string> kv;
        if (!Tokenize(line, kind, kv, error))
        {
            ok = false;
            break;
        }
        if (kind.empty())
            continue;
        // Removes the key it returns from kv. Whatever is left after the record's branch was not
        // asked for, and that is how unknown keys are found further down; a new field must
        // therefore be read through take or the helpers built on it.
        auto take = [&](const char* key, const char* def = "0") {
            auto it = kv.find(key);
            std::string v = it == kv.end() ? def : it->second;
            if (it != kv.end())
                kv.erase(it);
            return v;
        };
        // Base 0 lets a file write 0x10 for 16, but a leading zero means octal: 010 is 8. Text
        // that is not a number gives 0, and the casts at the callers keep the low bits, so a
        // 16-bit field given 65537 becomes 1.
        auto num = [&](const char* key) { return std::strtoll(take(key).c_str(), nullptr, 0); };
        auto dbl = [&](const char* key) { return std::strtod(take(key).c_str(), nullptr); };
        if (kind == "listen")
        {
            s.address = take("address", "127.0.0.2");
            s.port = uint16_t(std::strtol(take("port", "5580").c_str(), nullptr, 0));
        }
        else if (kind == "version")
        {
            s.versionHigh = uint32_t(num("high"));
            s.versionLow = uint32_t(num("low"));
        }
        else if (kind == "session")
        {
            s.sessionId = int32_t(std::strtoll(take("id", "1000").c_str(), nullptr, 0));
            s.serial = int32_t(num("serial"));
            s.replyCode = uint16_t(num("reply"));
            s.replyFlag = uint8_t(num("flag"));
        }
        else if (kind == "key")
        {
            // The length is not checked here. CSimServer::Serve uses the value only when it is
            // CKeyStream::KeyLength characters long and takes the built-in key otherwise.
            s.cipherKey = take("value", "");
        }
        else if (kind == "user")
        {
            SimUser u;
            u.login = take("login", "");
            u.password = take("password", "");
            u.token = int32_t(num("token"));
            s.users.push_back(u);
        }
        else if (kind == "room")
        {
            SimRoom r;
            r.number = uint16_t(num("number"));
            r.name = take("name", "");
            s.rooms.push_back(r);
        }
        else if (kind == "tender")
        {
            SimTender t;
            t.room = uint16_t(num("room"));
            t.modality = uint8_t(std::strtol(take("modality", "1").c_str(), nullptr, 0));
            t.offerer = int32_t(num("offerer"));
            t.year = uint8_t(std::strtol(take("year", "126").c_str(), nullptr, 0));
            t.number = uint16_t(num("number"));
            t.auctioneer = int32_t(num("auctioneer"));
            t.shortName = take("name", "");
            t.namesPublished = uint8_t(num("names"));
            t.classification = uint8_t(std::strtol(take("classification", "1").c_str(), nullptr, 0));
            t.defence = uint8_t(std::strtol(take("defence", "1").c_str(), nullptr, 0));
            s.tenders.push_back(t);
        }
        else if (kind == "lot")
        {
            SimLot l;
            l.tender = int(num("tender"));
            l.lot = uint16_t(num("lot"));
            l.item = uint16_t(num("item"));
            l.quantity = std::strtod(take("quantity", "1").c_str(), nullptr);
            l.opening = dbl("opening");
            l.state = uint16_t(std::strtol(take("state", "9").c_str(), nullptr, 0));
            l.cluster = uint8_t(num("cluster"));
            l.totals = uint8_t(num("totals"));
            l.icms = uint8_t(num("icms"));
            l.icms1 = dbl("p1");
            l.icms2 = dbl("p2");
            s.lots.push_back(l);
        }
        else if (kind == "bid")
        {
            SimBid b;
            b.tender = int(num("tender"));
            b.lot = uint16_t(num("lot"));
            b.item = uint16_t(num("item"));
            b.value = dbl("value");
            b.low = int32_t(num("low"));
            b.high = int32_t(num("high"));
            b.code = take("code", "");
            b.pct1 = dbl("p1");
            b.pct2 = dbl("p2");
            b.order = uint16_t(num("order"));
            // flag is read only along with user, so a flag without a user stays in kv and is
            // refused as unknown. One record carries at most one user.
            if (kv.count("user"))
            {
                SimBidUser u;
                u.token = int32_t(num("user"));
                u.flag = uint8_t(num("flag"));
                b.users.push_back(u);
            }
            s.bids.push_back(b);
        }
        else if (kind == "client")
        {
            SimClient c;
            c.low = int32_t(num("low"));
            c.high = int32_t(num("high"));
            c.extra = int32_t(num("extra"));
            c.name = take("name", "");
            s.clients.push_back(c);
        }
        else if (kind == "event")
        {
            CServerMessage e;
            e.SetCode(uint16_t(num("code")));
            // The tender must stand above the event in the file, as its fields are copied now. An
            // absent key means tender 0; an index out of range, such as -1, leaves offerer,
            // modality, year and number unset and is no error.
            const long long t = num("tender");
            if (t >= 0 && size_t(t) < s.tenders.size())
            {
                const SimTender& td = s.tenders[size_t(t)];
                e.SetOfferer(td.offerer);
                e.SetModality(td.modality);
                e.SetYear(td.year);
                e.SetTenderNumber(td.number);
            }
            e.SetLot(uint16_t(num("lot")));
            e.SetItem(uint16_t(num("item")));
            e.SetValue(dbl("value"));
            e.SetParticipant(int32_t(num("low")), int32_t(num("high")));
            e.SetState(uint16_t(num("state")));
            e.SetOrder(uint16_t(num("order")));
            e.SetAmount1(uint32_t(num("amount1")));
            e.SetAmount2(uint32_t(num("amount2")));
            e.SetUserToken(int32_t(num("token")));
            const long long counter = num("counter");
            if (counter)
                e.SetCounter(int32_t(counter));
            if (kv.count("text"))
                e.SetText(take("text", "").c_str());
            s.liveEvents.push_back(e);
        }
        else if (kind == "fault")
        {
            const std::string name = take("name", "None");
            bool found = false;
            // This f hides the FILE handle inside the loop. A later fault record replaces an
            // earlier one, as the scenario holds a single fault.
            for (const auto& f : kFaults)
                if (name == f.first)
                {
                    s.fault = f.second;
                    found = true;
                }
            if (!found)
            {
                error = "falha desconhecida: " + name;
                ok = false;
            }
        }
        else
        {
            error = "registro desconhecido: " + kind;
            ok = false;
        }
        // Checked only while ok, so that an earlier error is not overwritten. The map is sorted,
        // so the key named is the first in sort order and not the first on the line.
        if (ok && !kv.empty())
        {
            error = "chave desconhecida: " + kv.begin()->first;
            ok = false;
        }
        if (!ok)
            error = "linha " + std::to_string(lineNo) + ": " + error;
    }
    std::fclose(f);
    return ok;
}
