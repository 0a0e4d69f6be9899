// The pages' round trip as a property: a configuration read from any text,
// shown on every page (Redraw) and taken back (UnLoad), is written the same
// after a second pass as after the first, and the first pass changes only
// what a page's own conversion changes.
//
// Shared by the property test (through the window and through the bindings
// alone) and the bindings' fuzz target: one pass of the bindings in the
// window's orders, and the table of the differences the pages are allowed
// to make. The random texts are support/random_configuration.h's.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "format/reader.h"
#include "format/writer.h"
#include "model/command_table.h"
#include "model/device.h"
#include "ui/pages/address_form.h"
#include "ui/pages/page_common.h"
#include "ui/pages/page_gprs.h"
#include "ui/pages/page_indic.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/page_lan.h"
#include "ui/pages/page_mode.h"
#include "ui/pages/page_phones.h"
#include "ui/pages/page_rele.h"
#include "ui/pages/page_shleifs.h"
#include "ui/pages/page_zv4.h"
#include "ui/pages/page_485.h"
#include "support/random_configuration.h"

namespace fixed_point {

// A count of a longer run from the environment, or the fallback.
inline std::uint32_t EnvSetting(const char* name, std::uint32_t fallback) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return fallback;
    return static_cast<std::uint32_t>(std::strtoul(value, nullptr, 10));
}

using zavro::testing_support::RandomText;
using zavro::T_Command;
using zavro::T_Command_DEVICE;

// ---- One pass of the bindings ----------------------------------------------

// Redraw of every page's binding and UnLoad of every binding, in the orders
// the main window runs its pages, with the hooks between pages the window's
// pages call (the SMS control item, the lock box told of both channels).
// The bindings stand for their controls: what Redraw put into a binding is
// what UnLoad takes back.
inline void BindingsPass(T_Command_DEVICE& work) {
    using namespace zavro::ui;
    CommonBinding common;
    ModeBinding mode;
    IndicBinding indic;
    ShleifsBinding shleifs;
    ReleBinding rele;
    KeysBinding keys;
    SMSBinding sms;
    SMSKBinding smsk;
    GSMBinding gsm;
    ZV4Binding zv4;
    GprsBinding gprs;
    LanBinding lan;
    P485Binding p485;

    common.Redraw(work);
    mode.Redraw(work);
    indic.Redraw(work);
    shleifs.Redraw(work);
    rele.Redraw(work);
    keys.Redraw(work);
    sms.Redraw(work);
    mode.RedrawRuleSMS(work);
    smsk.Redraw(work);
    gsm.Redraw(work);
    zv4.Redraw(work);
    gprs.Redraw(work);
    mode.LockNoIPChannel(gprs.Enabling().lockNoIPChannelOn);
    lan.Redraw(work);
    mode.LockNoIPChannel(lan.Enabling().lockNoIPChannelOn);
    p485.Redraw(work);

    mode.UnLoad(work);
    indic.UnLoad(work);
    shleifs.UnLoad(work);
    rele.UnLoad(work);
    // The Keys and SMS-К pages commit everything at once: no UnLoad.
    sms.UnLoad(work);
    gsm.UnLoad(work);
    zv4.UnLoad(work);
    gprs.UnLoad(work);
    common.UnLoad(work);
    lan.UnLoad(work);
    p485.UnLoad(work);
}

// ---- The differences the pages are allowed to make -------------------------

// The configuration as read and as written after the first pass.
struct Pass {
    const T_Command_DEVICE& read;
    const T_Command_DEVICE& written;
};

// A command whose line a page may rewrite, the reason, and the rule that
// says whether the rewritten instance (element, from 0) is the page's own
// conversion of the instance read.
struct AllowedDifference {
    int kind;
    const char* reason;
    std::function<bool(const Pass&, int element)> allowed;
};

namespace detail {

inline const T_Command& Read(const Pass& p, int kind, int element) { return p.read.Commands(kind)[element]; }
inline const T_Command& Written(const Pass& p, int kind, int element) { return p.written.Commands(kind)[element]; }

// The same command apart from Text1, which is as given.
inline bool OnlyText1(const Pass& p, int kind, int element, const std::string& text1) {
    const T_Command& r = Read(p, kind, element);
    const T_Command& w = Written(p, kind, element);
    return w.Text1 == text1 && w.Value1 == r.Value1 && w.Value2 == r.Value2 && w.Text2 == r.Text2 &&
           w.Aux == r.Aux;
}

// An IPv4 address as the address edits show it and store it again.
inline std::string StoredAddress(const std::string& stored) {
    return zavro::ui::StoredIPv4(zavro::ui::ShownIPv4(stored));
}

// The loops a partition's list holds (numbers 1..16), its other numbers,
// and whether it has no free position left.
inline std::multiset<int> LoopsOf(const T_Command& c) {
    std::multiset<int> loops;
    for (int a = 1; a <= 16; ++a)
        if (c.Aux[a] >= 1 && c.Aux[a] <= 16) loops.insert(c.Aux[a]);
    return loops;
}
inline std::multiset<int> OthersOf(const T_Command& c) {
    std::multiset<int> others;
    for (int a = 1; a <= 16; ++a)
        if (c.Aux[a] < 0 || c.Aux[a] > 16) others.insert(c.Aux[a]);
    return others;
}
inline bool Full(const T_Command& c) {
    return std::none_of(c.Aux.begin() + 1, c.Aux.end(), [](int v) { return v == 0; });
}

} // namespace detail

inline const std::vector<AllowedDifference>& AllowedDifferences() {
    using namespace detail;
    using zavro::ui::ShleifHasDelay;
    using zavro::ui::ShleifWithoutPart;
    static const std::vector<AllowedDifference> table = {
        // Indication: the SNMP manager address is an IPv4 edit; any text
        // comes back as four groups of three digits joined by ",".
        {zavro::K_TrapAddress, "IPv4 edit: four groups of three digits",
         [](const Pass& p, int e) {
             return OnlyText1(p, zavro::K_TrapAddress, e, StoredAddress(Read(p, zavro::K_TrapAddress, e).Text1));
         }},
        // Loops: the grid rewrites every row by its type when the page is
        // taken back (Shleifs_SaveType): a loop type with a delay and delay 0
        // gets the default delay (90), any other type delay 0.
        {zavro::K_ShleifMode, "loop grid: the delay follows the loop type",
         [](const Pass& p, int e) {
             const T_Command& r = Read(p, zavro::K_ShleifMode, e);
             const T_Command& w = Written(p, zavro::K_ShleifMode, e);
             const int delay = ShleifHasDelay(r.Value1)
                                   ? (r.Value2 == 0 ? T_Command_DEVICE::Limit_ShleifDelay(1) : r.Value2)
                                   : 0;
             return w.Value1 == r.Value1 && w.Value2 == delay;
         }},
        // ... and the partition too: a loop of a type without partition
        // leaves every list; a loop no list holds goes into partition 1,
        // when its list has a free position; a loop that some list holds
        // stays where it is (in every list holding it). Numbers that are no
        // loop stay where they are.
        {zavro::K_ShleifPart, "loop grid: the partition follows the loop type",
         [](const Pass& p, int e) {
             const T_Command& r = Read(p, zavro::K_ShleifPart, e);
             const T_Command& w = Written(p, zavro::K_ShleifPart, e);
             if (OthersOf(w) != OthersOf(r)) return false;
             const std::multiset<int> before = LoopsOf(r);
             const std::multiset<int> after = LoopsOf(w);
             for (int loop = 1; loop <= 16; ++loop) {
                 std::size_t expected = before.count(loop);
                 if (ShleifWithoutPart(p.read.Get_ShleifType(loop))) {
                     expected = 0;
                 } else if (p.read.Get_ShleifPart(loop) == 0 && e == 0) {
                     expected = 1;
                     if (Full(w) && after.count(loop) == 0) continue; // no free position was left
                 }
                 if (after.count(loop) != expected) return false;
             }
             return true;
         }},
        // GPRS: the on/off radio pair stores 1 or 0; the other message
        // modes read show as "off".
        {zavro::K_GprsActive, "GPRS on/off radios: 1 or 0",
         [](const Pass& p, int e) {
             return Written(p, zavro::K_GprsActive, e).Value1 == (Read(p, zavro::K_GprsActive, e).Value1 == 1 ? 1 : 0);
         }},
        // GPRS and Ethernet servers: an address of digits and "," is an
        // IPv4 edit's (four groups of three digits); any other is a DNS
        // name, stored without blanks and control characters at its ends
        // (000,000,000,000 when nothing is left), and as an IPv4 address
        // when only digits and "," are left.
        {zavro::K_Server, "server rows: IPv4 edit or DNS name",
         [](const Pass& p, int e) {
             const std::string& stored = Read(p, zavro::K_Server, e).Text1;
             std::string expected = stored;
             if (!zavro::IsDigitsAndCommas(expected))
                 expected = zavro::ui::StoredServerName(zavro::ui::ShownDotted(stored));
             if (zavro::IsDigitsAndCommas(expected)) expected = StoredAddress(expected);
             return OnlyText1(p, zavro::K_Server, e, expected);
         }},
        // IP/UDP: the identifier's masked edit, twelve upper-case hexadecimal
        // digits, a shorter one padded with "0" on the left.
        {zavro::K_Ident, "identifier edit: twelve hexadecimal digits",
         [](const Pass& p, int e) {
             using zavro::ui::ZV4Binding;
             return OnlyText1(p, zavro::K_Ident, e,
                              ZV4Binding::StoredIdent(ZV4Binding::ShownIdent(Read(p, zavro::K_Ident, e).Text1)));
         }},
        // ... and the key parts' edits, sixteen digits each.
        {zavro::K_CryptKey, "key edits: sixteen hexadecimal digits",
         [](const Pass& p, int e) {
             using zavro::ui::ZV4Binding;
             return OnlyText1(p, zavro::K_CryptKey, e,
                              ZV4Binding::StoredKey(ZV4Binding::ShownKey(Read(p, zavro::K_CryptKey, e).Text1)));
         }},
        // Ethernet: the own address, gateway, mask and DNS are IPv4 edits.
        {zavro::K_LanAddress, "Ethernet IPv4 edits",
         [](const Pass& p, int e) {
             return OnlyText1(p, zavro::K_LanAddress, e, StoredAddress(Read(p, zavro::K_LanAddress, e).Text1));
         }},
    };
    return table;
}

// One instance whose line differs where no allowed difference explains it.
struct Violation {
    int kind;
    int element;
    std::string before; // the line as read (or after the first pass)
    std::string after;  // the line after the first (or the second) pass
};

inline std::string Describe(const std::string& where, const Violation& v) {
    return where + ": command " +
           zavro::ParamImages[v.kind].keyword + " (element " + std::to_string(v.element) + ")\n  before: [" +
           v.before + "]\n  after:  [" + v.after + "]";
}

// The instances whose lines differ between two configurations.
inline std::vector<Violation> Differences(const T_Command_DEVICE& a, const T_Command_DEVICE& b) {
    std::vector<Violation> out;
    for (int kind = 0; kind < zavro::kKindCount; ++kind) {
        const int count = static_cast<int>(a.Commands(kind).size());
        for (int e = 0; e < count; ++e) {
            std::string la = zavro::BuildCommandLine(a, kind, e);
            std::string lb = zavro::BuildCommandLine(b, kind, e);
            if (la != lb) out.push_back({kind, e, std::move(la), std::move(lb)});
        }
    }
    return out;
}

// The first pass's differences that the table does not allow.
inline std::vector<Violation> Disallowed(const T_Command_DEVICE& read, const T_Command_DEVICE& written) {
    std::vector<Violation> out;
    const Pass pass{read, written};
    for (Violation& v : Differences(read, written)) {
        const auto& table = AllowedDifferences();
        const auto rule = std::find_if(table.begin(), table.end(),
                                       [&](const AllowedDifference& d) { return d.kind == v.kind; });
        if (rule == table.end() || !rule->allowed(pass, v.element)) out.push_back(std::move(v));
    }
    return out;
}

// Reads a text as the window opens a text file: defaults, the reading, the
// file-key rule without a key.
inline void Open(const std::string& text, T_Command_DEVICE& device) { zavro::OpenConfiguration(text, "", device); }

} // namespace fixed_point
