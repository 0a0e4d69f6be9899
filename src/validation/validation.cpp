// The rules of the twelve page checks and the frame that runs them.
//
// Each page is walked by one function that evaluates its rules in order and
// hands every failure to a sink. The sink decides whether the walk goes on:
// the asking sink shows the report through ValidationUi and applies the
// default when the user asks for it; the listing sink only collects the
// reports (the batch check of the command-line tool). Rules are evaluated
// lazily, one after the other, so a default put in by one rule is seen by
// the rules after it.
#include "validation/validation.h"

#include "format/writer.h"
#include "model/pages.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>

namespace zavro::validation {

namespace {

using Device = T_Command_DEVICE;

using Page = EditorPageRow;

// Each walk files its reports under one of these rows, which supply the page's caption and name.
// The index picks the row out of kEditorPages, so these constants depend on that table keeping its
// order.
constexpr Page kCommon = kEditorPages[0];
constexpr Page kMode = kEditorPages[1];
constexpr Page kIndic = kEditorPages[2];
constexpr Page kShleifs = kEditorPages[3];
constexpr Page kRele = kEditorPages[4];
constexpr Page kKeys = kEditorPages[5];
constexpr Page kSms = kEditorPages[6];
constexpr Page kSmsk = kEditorPages[7];
constexpr Page kGsm = kEditorPages[8];
constexpr Page kZv4 = kEditorPages[9];
constexpr Page kGprs = kEditorPages[10];
constexpr Page kLan = kEditorPages[11];

// Counts of the numbered tables walked below. Every index is 1-based: keys 1..250, loops 1..16,
// and phones 1..9 on each of the SMS, SMSK and GSM pages.
constexpr int kKeyCount = 250;
constexpr int kLoopCount = 16;
constexpr int kPhoneCount = 9;

// Loop types, relay modes and key types the rules single out.
constexpr int kLoopDelayed = 1;
// Both delayed loop types need their delay checked (Check_Shleif_Delay). Control loops are held to
// the partition rules (Check_Shleif_Rule, Check_Shleif_Key). Relays in the SMS or lock mode skip
// the delay check. Arm/disarm and duress keys are the key types that clash with a control loop.
constexpr int kLoopFixedDelay = 16;
constexpr int kLoopControl = 15;
constexpr int kReleSms = 0;
constexpr int kReleLock = 10;
constexpr int kKeyArmDisarm = 0;
constexpr int kKeyDuress = 1;

// Texts shared by several rules. kIpElements is the recommendation of every address rule on the
// Indication, GPRS and LAN pages.
const char* const kIpElements = "Элементы IP-адреса должны находится в диапазоне 0..255";
const char* const kServerAddress = "Недопустимый IP-адрес сервера для приема сообщений.";
const char* const kServerPort = "Недопустимый номер порта сервера для приема сообщений.";
const char* const kPhoneMissing = "Не заданы номера для задействованных телефонов.";
const char* const kPhoneMissingFix = "Необходимо задать номера для используемых телефонов";

using DefaultAction = std::function<void(Device&, ValidationUi&)>;

// Receives the failures of a walk; returns whether the walk goes on.
class Sink {
  public:
    virtual ~Sink() = default;
    // Returning false ends the walk, and the walk then returns false itself. setDefault is empty
    // for a rule that offers no default.
    virtual bool Fail(const FailureReport& report, const DefaultAction& setDefault) = 0;
};

// The frame of the save: show the report, then default / fix / closed.
class AskingSink final : public Sink {
  public:
    // Walks take the device as const, but this sink holds it mutable so that a default can write
    // into it. The rules that follow then read the new value through the same object.
    AskingSink(Device& device, ValidationUi& ui) : device_(device), ui_(ui) {}

    // Only three outcomes: a Default answer to a rule that offers a default and passes an action
    // applies it and goes on; Fix moves to the item and stops; any other answer stops with nothing
    // done.
    bool Fail(const FailureReport& report, const DefaultAction& setDefault) override {
        const Answer answer = ui_.ShowFailure(report);
        if (answer == Answer::Default && report.offersDefault && setDefault) {
            setDefault(device_, ui_);
            return true;
        }
        if (answer == Answer::Fix) ui_.GotoItem(report.item);
        // A default asked of a rule that offers none is no answer: the
        // failure stands, like a closed dialog.
        return false;
    }

  private:
    Device& device_;
    ValidationUi& ui_;
};

// Collects every failure and never stops a walk. It never runs a default, so the rules after a
// failure still see the stored value. One bad value can therefore produce reports from several
// rules.
class ListingSink final : public Sink {
  public:
    explicit ListingSink(std::vector<FailureReport>& out) : out_(out) {}
    bool Fail(const FailureReport& report, const DefaultAction&) override {
        out_.push_back(report);
        return true;
    }

  private:
    std::vector<FailureReport>& out_;
};

// Decimal text of v, used in ranges, rule names and control names.
std::string Num(int v) {
    return std::to_string(v);
}

// Range(1, 99) gives "1..99". Callers pass the bounds the check itself uses, sometimes with the
// low bound raised by one.
std::string Range(int low, int high) {
    return Num(low) + ".." + Num(high);
}

// Names the rule for one table row, e.g. RuleName("Check_Shleif_Delay", 3) gives
// "Check_Shleif_Delay(3)".
std::string RuleName(const char* name, int i) {
    return std::string(name) + "(" + Num(i) + ")";
}

// Builds one failure. The item is the page name, the control, and the row and column of a grid
// cell; 0, 0 is used for single-field controls. offersDefault decides whether a Default answer can
// be taken at all.
FailureReport Report(const Page& page, std::string rule, std::string message,
                     std::string recommendation, std::string control, bool offersDefault,
                     int row = 0, int column = 0) {
    FailureReport r;
    r.rule = std::move(rule);
    r.caption = page.caption;
    r.message = std::move(message);
    r.recommendation = std::move(recommendation);
    r.item = ItemRef{page.name, std::move(control), row, column};
    r.offersDefault = offersDefault;
    return r;
}

// The default answer of most rules: one setter, then the page is redrawn.
DefaultAction SetAndRedraw(const Page& page, std::function<void(Device&)> set) {
    // The page name is copied into the lambda, so the action does not rely on the Page row
    // outliving it. The page is redrawn after the setter so it shows the value just put in.
    return [name = std::string(page.name), set = std::move(set)](Device& d, ValidationUi& ui) {
        set(d);
        ui.RedrawPage(name);
    };
}

// Inclusive at both ends: Within(5, 5, 10) and Within(10, 5, 10) are both true.
bool Within(int v, int low, int high) {
    return v >= low && v <= high;
}

// ---- Page walks -----------------------------------------------------------

bool Walk_Mode(const Device& d, Sink& s) {
    // The pattern of every rule below. The walk ends with false only when the check fails and the
    // sink refuses to go on. Across the Limit_ functions, index 0 and index 2 are the bounds
    // checked and index 1 is what the default puts in.
    if (!Check_Mode_CountConect(d) &&
        !s.Fail(Report(kMode, "Check_Mode_CountConect",
                       "Недопустимое число неудачных попыток связи перед переключением на "
                       "другую SIM-карту",
                       "Число попыток переключения должно находится в диапазоне " +
                           Range(Device::Limit_CountConnect(0), Device::Limit_CountConnect(2)),
                       "E_Mode_SIM_CountConect", true),
                SetAndRedraw(kMode,
                             [](Device& x) { x.Set_CountConnect(Device::Limit_CountConnect(1)); })))
        return false;
    // Check_Mode_SIMDelay looks at the delay only when Get_SimMode() is 2, so with any other SIM
    // mode this rule never fails.
    if (!Check_Mode_SIMDelay(d) &&
        !s.Fail(Report(kMode, "Check_Mode_SIMDelay",
                       "Недопустимая величина задержки перед переключением на основную "
                       "SIM-карту.",
                       "Величина задержки должна находится в диапазоне " +
                           Range(Device::Limit_SimDelay(0), Device::Limit_SimDelay(2)) + " минут",
                       "E_Mode_SIMDelay", true),
                SetAndRedraw(kMode, [](Device& x) { x.Set_SimDelay(Device::Limit_SimDelay(1)); })))
        return false;
    return true;
}

bool Walk_Indic(const Device& d, Sink& s) {
    // The range shown starts one above Limit_DutyDelay(0), because Check_Indic_DutyDelay accepts
    // any value below 1 on its own and checks the rest from that raised bound.
    if (!Check_Indic_DutyDelay(d) &&
        !s.Fail(
            Report(kIndic, "Check_Indic_DutyDelay",
                   "Недопустимая величина периода формирования сообщений \"Дежурный режим\"",
                   "Период формирования сообщений должен находится в диапазоне " +
                       Range(Device::Limit_DutyDelay(0) + 1, Device::Limit_DutyDelay(2)) + " часов",
                   "E_Indic_DutyDelay", true),
            SetAndRedraw(kIndic, [](Device& x) { x.Set_DutyDelay(Device::Limit_DutyDelay(1)); })))
        return false;
    if (!Check_Indic_ExtIndic(d) &&
        !s.Fail(Report(kIndic, "Check_Indic_ExtIndic",
                       "Недопустимая величина времени работы выносного индикатора",
                       "Время работы выносного индикатора должно находится в диапазоне " +
                           Range(Device::Limit_ExtIndicTime(0), Device::Limit_ExtIndicTime(2)) +
                           "сек.",
                       "E_Indic_ExtIndic", true),
                SetAndRedraw(kIndic,
                             [](Device& x) { x.Set_ExtIndicTime(Device::Limit_ExtIndicTime(1)); })))
        return false;
    if (!Check_Indic_Sirena(d) &&
        !s.Fail(
            Report(kIndic, "Check_Indic_Sirena", "Недопустимая величина времени работы сирены",
                   "Время работы сирены должно находится в диапазоне " +
                       Range(Device::Limit_SirenTime(0), Device::Limit_SirenTime(2)) + "сек.",
                   "E_Indic_Sirena", true),
            SetAndRedraw(kIndic, [](Device& x) { x.Set_SirenTime(Device::Limit_SirenTime(1)); })))
        return false;
    if (!Check_SNMP_trap_loop(d) &&
        !s.Fail(
            Report(kIndic, "Check_SNMP_trap_loop",
                   "Недопустимая величина периода формирования TRAP-сообщекний",
                   "Период формирования TRAP-сообщекний должно находится в диапазоне " +
                       Range(Device::Limit_TrapPeriod(0) + 1, Device::Limit_TrapPeriod(2)) + "мин.",
                   "E_SNMP_trap_loop", true),
            SetAndRedraw(kIndic, [](Device& x) { x.Set_TrapPeriod(Device::Limit_TrapPeriod(1)); })))
        return false;
    // No default is offered for an address, so the action passed is empty. An asking sink then
    // stops the walk whatever the answer, and the listing sink goes on.
    if (!Check_SNMP_addr_mng(d) &&
        !s.Fail(Report(kIndic, "Check_SNMP_addr_mng",
                       "Недопустимый IP-адрес сервера для приема TRAP-сообщений.", kIpElements,
                       "E_SNMP_addr_mng", false),
                {}))
        return false;
    // Both SNMP port rules offer the middle limit as their default. The ranges in their texts
    // start one above the low bound that the checks test.
    if (!Check_SNMP_port_mng(d) &&
        !s.Fail(Report(kIndic, "Check_SNMP_port_mng",
                       "Недопустимый номер порта сервера для приема TRAP-сообщений.",
                       "Порт может быть задан в диапазоне " +
                           Range(Device::Limit_TrapPort(0) + 1, Device::Limit_TrapPort(2)),
                       "E_SNMP_port_mng", true),
                SetAndRedraw(kIndic, [](Device& x) { x.Set_TrapPort(Device::Limit_TrapPort(1)); })))
        return false;
    if (!Check_SNMP_port_agent(d) &&
        !s.Fail(
            Report(kIndic, "Check_SNMP_port_agent",
                   "Недопустимый номер порта для приема SNMP-запросов.",
                   "Порт может быть задан в диапазоне " +
                       Range(Device::Limit_AgentPort(0) + 1, Device::Limit_AgentPort(2)),
                   "E_SNMP_port_agent", true),
            SetAndRedraw(kIndic, [](Device& x) { x.Set_AgentPort(Device::Limit_AgentPort(1)); })))
        return false;
    return true;
}

bool Walk_Shleifs(const Device& d, Sink& s) {
    // Each loop's three rules run in order before the next loop's. Delay reports point at column 2
    // of its grid row; the partition rules point at column 1.
    for (int i = 1; i <= kLoopCount; ++i) {
        if (!Check_Shleif_Delay(d, i) &&
            !s.Fail(
                Report(kShleifs, RuleName("Check_Shleif_Delay", i),
                       "Недопустимая величина времени задержки сработки по шлейфу.",
                       "Задержка сработки по шлейфу может быть задана в диапазоне " +
                           Range(Device::Limit_ShleifDelay(0) + 1, Device::Limit_ShleifDelay(2)) +
                           " секунд",
                       "SG_Shleifs", true, i, 2),
                SetAndRedraw(kShleifs, [i](Device& x) {
                    x.Set_ShleifDelay(i, Device::Limit_ShleifDelay(1));
                })))
            return false;
        // Check_Shleif_Rule only looks at later loops, so of two control loops sharing a
        // partition, only the one with the lower number is reported.
        if (!Check_Shleif_Rule(d, i) &&
            !s.Fail(Report(kShleifs, RuleName("Check_Shleif_Rule", i),
                           "Для раздела задано больше одного управляющего шлейфа.",
                           "Измените тип шлейфа или номер закрепленного раздела", "SG_Shleifs",
                           false, i, 1),
                    {}))
            return false;
        if (!Check_Shleif_Key(d, i) &&
            !s.Fail(Report(kShleifs, RuleName("Check_Shleif_Key", i),
                           "Для управления разделом задан ключ и управляющий шлейф.",
                           "Одновременное управление разделом при помощи шлейфа и ключа "
                           "недопустимо",
                           "SG_Shleifs", false, i, 1),
                    {}))
            return false;
    }
    // Checked once, after all sixteen loops, so any loop failure comes first.
    if (!Check_Shleif_ExitDelay(d) &&
        !s.Fail(
            Report(kShleifs, "Check_Shleif_ExitDelay", "Недопустимая величина времени на выход.",
                   "Время на выход может быть задано в диапазоне " +
                       Range(Device::Limit_ExitDelay(0), Device::Limit_ExitDelay(2)) + " секунд",
                   "E_Shleif_ExitDelay", true),
            SetAndRedraw(kShleifs, [](Device& x) { x.Set_ExitDelay(Device::Limit_ExitDelay(1)); })))
        return false;
    return true;
}

bool Walk_Rele(const Device& d, Sink& s) {
    // Four relays, rows 1..4 of SG_Reles. A relay in the SMS or lock mode passes whatever its
    // delay.
    for (int i = 1; i <= 4; ++i) {
        if (!Check_Rele_Delay(d, i) &&
            !s.Fail(Report(kRele, RuleName("Check_Rele_Delay", i),
                           "Недопустимая величина времени работы реле.",
                           "Время работы может быть задано в диапазоне " +
                               Range(Device::Limit_ReleDelay(0), Device::Limit_ReleDelay(2)) +
                               " секунд",
                           "SG_Reles", true, i, 2),
                    SetAndRedraw(
                        kRele, [i](Device& x) { x.Set_ReleDelay(i, Device::Limit_ReleDelay(1)); })))
            return false;
    }
    return true;
}

bool Walk_Keys(const Device& d, Sink& s) {
    // Check_Code_NoPart returns true for a failure, unlike the other checks. Check_Code_Double
    // returns the other key's number, with nonzero meaning a duplicate. Both keys of a duplicate
    // pair are reported, each on its own row, because each finds the other.
    for (int i = 1; i <= kKeyCount; ++i) {
        // A key that fails both ways is reported for its missing partitions.
        if (Check_Code_NoPart(d, i)) {
            // The partition failure points at column 4 of the key's row, and the duplicate failure
            // at column 3.
            if (!s.Fail(Report(kKeys, RuleName("Check_Code_NoPart", i),
                               " К коду управления не привязано не одного раздела",
                               "Следует удалить код управления или указать управляемые разделы",
                               "SG_Keys", false, i, 4),
                        {}))
                return false;
        } else if (Check_Code_Double(d, i) != 0) {
            if (!s.Fail(Report(kKeys, RuleName("Check_Code_Double", i),
                               "Для двух или более пользователей заданы одинаковые коды "
                               "управления",
                               "Следует удалить дублирующиеся коды управления", "SG_Keys", false, i,
                               3),
                        {}))
                return false;
        }
    }
    return true;
}

bool Walk_SMS(const Device& d, Sink& s) {
    // A phone fails only when its type is set but its number is empty. All three phone pages share
    // the same two texts.
    for (int i = 1; i <= kPhoneCount; ++i) {
        if (!Check_SMS_Phone(d, i) &&
            !s.Fail(Report(kSms, RuleName("Check_SMS_Phone", i), kPhoneMissing, kPhoneMissingFix,
                           "SG_SMS", false, i, 1),
                    {}))
            return false;
    }
    return true;
}

bool Walk_SMSK(const Device& d, Sink& s) {
    for (int i = 1; i <= kPhoneCount; ++i) {
        if (!Check_SMSK_Phone(d, i) &&
            !s.Fail(Report(kSmsk, RuleName("Check_SMSK_Phone", i), kPhoneMissing, kPhoneMissingFix,
                           "SG_SMSK", false, i, 1),
                    {}))
            return false;
    }
    return true;
}

bool Walk_GSM(const Device& d, Sink& s) {
    for (int i = 1; i <= kPhoneCount; ++i) {
        if (!Check_GSM_Phone(d, i) &&
            !s.Fail(Report(kGsm, RuleName("Check_GSM_Phone", i), kPhoneMissing, kPhoneMissingFix,
                           "SG_GSM", false, i, 1),
                    {}))
            return false;
    }
    // Runs after all nine phone rows and points at row 1, column 2 of SG_GSM, since it concerns
    // the table as a whole.
    if (!Check_GSM_Full(d) &&
        !s.Fail(Report(kGsm, "Check_GSM_Full",
                       "Не задан полный набор телефонов для передачи сообщений дозвоном без "
                       "соединения (ГОЛОС).",
                       "Необходимо задать не менее одного телефона для каждого основного типа "
                       "сообщений (Взятия, Снятия, Дежурные режимы, Тревоги)",
                       "SG_GSM", false, 1, 2),
                {}))
        return false;
    return true;
}

bool Walk_ZV4(const Device& d, Sink& s) {
    // Shared opening of both duty-period recommendations; the limits and units are appended per
    // rule.
    const std::string dutyRange = "Период отправки сообщений может быть задан в диапазоне ";
    if (!Check_ZV4_Duty1(d) &&
        !s.Fail(
            Report(kZv4, "Check_ZV4_Duty1",
                   "Недопустимая величина периода отправки сообщений дежурного режим первого "
                   "типа (без подтверждения пульта).",
                   dutyRange + Range(Device::Limit_Duty1(0), Device::Limit_Duty1(2)) + " секунд",
                   "E_ZV4_Duty1", true),
            SetAndRedraw(kZv4, [](Device& x) { x.Set_Duty1(Device::Limit_Duty1(1)); })))
        return false;
    if (!Check_ZV4_Duty2(d) &&
        !s.Fail(
            Report(kZv4, "Check_ZV4_Duty2",
                   "Недопустимая величина периода отправки сообщений дежурного режим второго "
                   "типа (с подтверждением от пульта).",
                   dutyRange + Range(Device::Limit_Duty2(0), Device::Limit_Duty2(2)) + " секунд",
                   "E_ZV4_Duty2", true),
            SetAndRedraw(kZv4, [](Device& x) { x.Set_Duty2(Device::Limit_Duty2(1)); })))
        return false;
    if (!Check_ZV4_WaitAns(d) &&
        !s.Fail(
            Report(kZv4, "Check_ZV4_WaitAns",
                   "Недопустимая величина времени ожидания ответа на переданное сообщение.",
                   "Время ожидания может быть задано в диапазоне " +
                       Range(Device::Limit_WaitAnswer(0), Device::Limit_WaitAnswer(2)) + " секунд",
                   "E_ZV4_Answer", true),
            SetAndRedraw(kZv4, [](Device& x) { x.Set_WaitAnswer(Device::Limit_WaitAnswer(1)); })))
        return false;
    if (!Check_ZV4_NoAnswer(d) &&
        !s.Fail(Report(kZv4, "Check_ZV4_NoAnswer",
                       "Недопустимая величина числа неответов на переданное сообщение, после "
                       "которого происходит снижение темпа повторов сообщения.",
                       "Допустимое число неответов может быть задано в диапазоне " +
                           Range(Device::Limit_NoAnswer(0), Device::Limit_NoAnswer(2)),
                       "E_ZV4_NoAnswer", true),
                SetAndRedraw(kZv4, [](Device& x) { x.Set_NoAnswer(Device::Limit_NoAnswer(1)); })))
        return false;
    return true;
}

// The default answer on the port of SIM card sim, server n: with "=" on,
// server n of both SIM cards; otherwise only this one, and "=" goes off.
DefaultAction GprsPortDefault(int sim, int n) {
    // The ports are read back from the device when the default runs. Under UnattendedUi,
    // GprsEqualChecked compares the device's servers and ports, so both SIMs are written only when
    // they already match.
    return [sim, n](Device& d, ValidationUi& ui) {
        const int port = Device::Limit_ServerPort(1);
        if (ui.GprsEqualChecked()) {
            d.Set_GprsPort(1, n, port);
            d.Set_GprsPort(2, n, port);
            ui.RedrawPage(kGprs.name);
        } else {
            d.Set_GprsPort(sim, n, port);
            ui.RedrawPage(kGprs.name);
            ui.ClearGprsEqual();
        }
    };
}

bool Walk_GPRS(const Device& d, Sink& s) {
    // With GPRS off, none of this page's rules run and the page passes.
    if (!d.Get_GprsActive()) return true;
    // k 8..10 are SIM 1's servers and k 11..13 SIM 2's (see AddressOf). The control number is k -
    // 7, so k = 11 reports against E_GPRS_IP_Server4.
    for (int k = 8; k <= 13; ++k) {
        if (!Check_IP_Serv(d, k) &&
            !s.Fail(Report(kGprs, RuleName("Check_IP_Serv", k), kServerAddress, kIpElements,
                           "E_GPRS_IP_Server" + Num(k - 7), false),
                    {}))
            return false;
    }
    // k 1..3 are SIM 1's ports and 4..6 SIM 2's. For k = 5 the default gets sim (4 / 3) + 1 = 2
    // and server (4 % 3) + 1 = 2, the same port Check_IP_Port(5) reads.
    for (int k = 1; k <= 6; ++k) {
        if (!Check_IP_Port(d, k) &&
            !s.Fail(Report(kGprs, RuleName("Check_IP_Port", k), kServerPort,
                           "Порт может быть задан в диапазоне " +
                               Range(Device::Limit_ServerPort(0), Device::Limit_ServerPort(2)),
                           "E_GPRS_Port" + Num(k), true),
                    GprsPortDefault((k - 1) / 3 + 1, (k - 1) % 3 + 1)))
            return false;
    }
    return true;
}

bool Walk_LAN(const Device& d, Sink& s) {
    // The device's own address, gateway and mask (k 1..3) are checked only when Get_LanMode() is
    // 1. The server, DNS and port rules below run in every mode.
    if (d.Get_LanMode() == 1) {
        struct DeviceRule {
            int k;
            const char* message;
            const char* recommendation;
            const char* control;
        };
        // Built once. Entry k is the index passed to Check_IP_Serv, which AddressOf maps to the
        // LAN IP, gateway and mask.
        static const std::array<DeviceRule, 3> rules{{
            {1, "Недопустимый IP-адрес устройства.", kIpElements, "E_LAN_IP"},
            {2, "Недопустимый IP-адрес шлюза.", kIpElements, "E_LAN_GateWay"},
            {3, "Недопустимая маска устройства.",
             "Элементы маски должны находится в диапазоне 0..255", "E_LAN_Mask"},
        }};
        for (const DeviceRule& r : rules) {
            if (!Check_IP_Serv(d, r.k) &&
                !s.Fail(Report(kLan, RuleName("Check_IP_Serv", r.k), r.message, r.recommendation,
                               r.control, false),
                        {}))
                return false;
        }
    }
    // k = 3 + n gives 4..6, which AddressOf maps to LAN servers 1..3; the control numbers stay
    // 1..3.
    for (int n = 1; n <= 3; ++n) {
        const int k = 3 + n;
        if (!Check_IP_Serv(d, k) &&
            !s.Fail(Report(kLan, RuleName("Check_IP_Serv", k), kServerAddress, kIpElements,
                           "E_LAN_IP_Server" + Num(n), false),
                    {}))
            return false;
    }
    if (!Check_IP_Serv(d, 7) &&
        !s.Fail(Report(kLan, RuleName("Check_IP_Serv", 7), "Недопустимый адрес DNS-сервера.",
                       kIpElements, "E_LAN_DNS", false),
                {}))
        return false;
    // k = 7 + n gives 8..10, which Check_IP_Port maps to LAN ports 1..3. The default writes port n
    // directly, with no "=" box involved.
    for (int n = 1; n <= 3; ++n) {
        const int k = 7 + n;
        if (!Check_IP_Port(d, k) &&
            !s.Fail(
                Report(kLan, RuleName("Check_IP_Port", k), kServerPort,
                       "Порт не может принимать нулевое значение и быть больше 65535",
                       "E_LAN_Port" + Num(n), true),
                SetAndRedraw(kLan, [n](Device& x) { x.Set_LanPort(n, Device::Limit_LanPort(1)); })))
            return false;
    }
    return true;
}

bool Walk_Common(const Device& d, Sink& s) {
    // The three balance loops run one after another, so both delays are settled before any phone
    // is checked. Check_Common_BalancePhones then sees a delay that a default may just have put
    // in.
    for (int i = 1; i <= 2; ++i) {
        if (!Check_Common_BalanceDelay(d, i) &&
            !s.Fail(
                Report(kCommon, RuleName("Check_Common_BalanceDelay", i),
                       "Недопустимая величина периода проверки баланса",
                       "Период проверки баланса должен находится в диапазоне " +
                           Range(Device::Limit_BalanceDelay(0) + 1, Device::Limit_BalanceDelay(2)) +
                           " часов, 0 - баланс не проверяется",
                       "E_Common_BalanceDelay" + Num(i), true),
                SetAndRedraw(kCommon, [i](Device& x) {
                    x.Set_BalanceDelay(i, Device::Limit_BalanceDelay(1));
                })))
            return false;
    }
    // No default: a missing command cannot be made up, so an asking sink stops here whatever the
    // answer.
    for (int i = 1; i <= 2; ++i) {
        if (!Check_Common_BalancePhones(d, i) &&
            !s.Fail(Report(kCommon, RuleName("Check_Common_BalancePhones", i),
                           "Не заданы команды для выполнения контроля баланса",
                           "При установленном ненулевом периоде контроля баланса должна быть "
                           "задана команды, соответсвтующая GSM-оператору, предоставившему "
                           "SIM-карту",
                           "E_Common_BalancePhone" + Num(i), false),
                    {}))
            return false;
    }
    for (int i = 1; i <= 2; ++i) {
        if (!Check_Common_BalanceValue(d, i) &&
            !s.Fail(Report(kCommon, RuleName("Check_Common_BalanceValue", i),
                           "Недопустимая величина порога оповещения о недостаточном балансе",
                           "Значение порога оповещения должно находится в диапазоне " +
                               Range(Device::Limit_BalanceValue(0), Device::Limit_BalanceValue(2)) +
                               " единиц тарификации",
                           "E_Common_BalanceVal" + Num(i), true),
                    SetAndRedraw(kCommon, [i](Device& x) {
                        x.Set_BalanceValue(i, Device::Limit_BalanceValue(1));
                    })))
            return false;
    }
    // Check_Common_SMS_Password accepts an empty password, and otherwise any password longer than
    // four characters.
    if (!Check_Common_SMS_Password(d) &&
        !s.Fail(Report(kCommon, "Check_Common_SMS_Password",
                       "Пароль удаленного управления должен иметь длину 5 символов",
                       "Введите 5 символов пароля управления", "E_Common_Password", false),
                {}))
        return false;
    // The last rule of the last page in kAllPages, so under Check_All it is reached only when
    // everything before it passed or was defaulted.
    if (!Check_Common_KeyCrypto(d) &&
        !s.Fail(Report(kCommon, "Check_Common_KeyCrypto",
                       "Не задан ключ шифрования файла конфигурации",
                       "Для защиты информации в приборе следует задать ключ шифрования",
                       "E_Common_KEY", false),
                {}))
        return false;
    return true;
}

using Walk = bool (*)(const Device&, Sink&);

// The order of the save's checks: Modes first, Common last.
constexpr std::array<Walk, 12> kAllPages{
    Walk_Mode, Walk_Indic, Walk_Shleifs, Walk_Rele, Walk_Keys, Walk_SMS,
    Walk_SMSK, Walk_GSM,   Walk_ZV4,     Walk_GPRS, Walk_LAN,  Walk_Common,
};

// Each single-page check gets its own asking sink. A failure answered with Fix or a close ends
// that page's check with false.
bool Ask(Walk walk, Device& device, ValidationUi& ui) {
    AskingSink sink(device, ui);
    return walk(device, sink);
}

// The stored address tested by Check_IP_Serv(k); false for a k without one.
bool AddressOf(const Device& d, int k, std::string& out) {
    // The index space shared with the walks: 1 LAN IP, 2 gateway, 3 mask, 4..6 LAN servers, 7 DNS,
    // 8..10 SIM 1's GPRS servers, 11..13 SIM 2's. For k = 12 the address read is Get_GprsServer(2,
    // 2).
    if (k == 1)
        out = d.Get_LanIP();
    else if (k == 2)
        out = d.Get_LanGateway();
    else if (k == 3)
        out = d.Get_LanMask();
    else if (k >= 4 && k <= 6)
        out = d.Get_LanServer(k - 3);
    else if (k == 7)
        out = d.Get_LanDNS();
    else if (k >= 8 && k <= 10)
        out = d.Get_GprsServer(1, k - 7);
    else if (k >= 11 && k <= 13)
        out = d.Get_GprsServer(2, k - 10);
    else
        return false;
    return true;
}

} // namespace

// ---- Frame ------------------------------------------------------------------

bool Check_All(Device& device, ValidationUi& ui) {
    // One sink for all twelve walks, so the first failure not resolved by a default ends the whole
    // check. The pages after it are not walked.
    AskingSink sink(device, ui);
    for (Walk walk : kAllPages) {
        if (!walk(device, sink)) return false;
    }
    return true;
}

bool Check_Mode(Device& device, ValidationUi& ui) {
    return Ask(Walk_Mode, device, ui);
}
bool Check_Indic(Device& device, ValidationUi& ui) {
    return Ask(Walk_Indic, device, ui);
}
bool Check_Shleifs(Device& device, ValidationUi& ui) {
    return Ask(Walk_Shleifs, device, ui);
}
bool Check_Rele(Device& device, ValidationUi& ui) {
    return Ask(Walk_Rele, device, ui);
}
bool Check_Keys(Device& device, ValidationUi& ui) {
    return Ask(Walk_Keys, device, ui);
}
bool Check_SMS(Device& device, ValidationUi& ui) {
    return Ask(Walk_SMS, device, ui);
}
bool Check_SMSK(Device& device, ValidationUi& ui) {
    return Ask(Walk_SMSK, device, ui);
}
bool Check_GSM(Device& device, ValidationUi& ui) {
    return Ask(Walk_GSM, device, ui);
}
bool Check_ZV4(Device& device, ValidationUi& ui) {
    return Ask(Walk_ZV4, device, ui);
}
bool Check_GPRS(Device& device, ValidationUi& ui) {
    return Ask(Walk_GPRS, device, ui);
}
bool Check_LAN(Device& device, ValidationUi& ui) {
    return Ask(Walk_LAN, device, ui);
}
bool Check_Common(Device& device, ValidationUi& ui) {
    return Ask(Walk_Common, device, ui);
}

// The walks' results are ignored, because the listing sink never stops them. Every rule on every
// page runs, and the device is only read.
std::vector<FailureReport> ListFailures(const Device& device) {
    std::vector<FailureReport> out;
    ListingSink sink(out);
    for (Walk walk : kAllPages)
        walk(device, sink);
    return out;
}

namespace {

// The answers of a save with nobody to ask: "Исправить" to every failure,
// or the default wherever one is offered. The "=" box of the GPRS page is
// what that page would show for the configuration as it stands.
class UnattendedUi final : public ValidationUi {
  public:
    // onDefault is kept by reference, so the function passed in must outlive this object.
    // ValidateUnattended's own parameter lives for the whole check.
    UnattendedUi(const Device& device, bool takeDefaults,
                 const std::function<void(const FailureReport&)>& onDefault)
        : device_(device), takeDefaults_(takeDefaults), onDefault_(onDefault) {}

    // A Default answer is given only where the report offers one. The asking sink then applies it
    // and goes on. Anything else is answered Fix, which stops the walk, so at most one failure is
    // ever stored.
    Answer ShowFailure(const FailureReport& report) override {
        if (takeDefaults_ && report.offersDefault) {
            if (onDefault_) onDefault_(report);
            return Answer::Default;
        }
        failure_ = report;
        return Answer::Fix;
    }
    void GotoItem(const ItemRef&) override {}
    void RedrawPage(const std::string&) override {}
    // The box is taken from the device's current values. Two SIMs with identical servers and the
    // same bad port are therefore both given the default port.
    bool GprsEqualChecked() override { return GprsServersEqual(device_); }
    // The "=" state here is recomputed from the device on every question, so there is nothing to
    // clear.
    void ClearGprsEqual() override {}

    std::optional<FailureReport>& Failure() { return failure_; }

  private:
    const Device& device_;
    bool takeDefaults_;
    const std::function<void(const FailureReport&)>& onDefault_;
    std::optional<FailureReport> failure_;
};

} // namespace

std::optional<FailureReport> ValidateUnattended(Device& device, bool takeDefaults,
                                                const std::function<void(const FailureReport&)>& onDefault) {
    UnattendedUi ui(device, takeDefaults, onDefault);
    // Check_All succeeds when every failure was defaulted or none occurred. Otherwise the stored
    // Fix failure is moved out and returned.
    if (Check_All(device, ui)) return std::nullopt;
    return std::move(ui.Failure());
}

// Compares each of the three servers and ports of SIM 1 with SIM 2's. Addresses are compared as
// text, so "10,0,0,1" and "010,000,000,001" do not match.
bool GprsServersEqual(const Device& d) {
    for (int n = 1; n <= 3; ++n) {
        if (d.Get_GprsServer(1, n) != d.Get_GprsServer(2, n)) return false;
        if (d.Get_GprsPort(1, n) != d.Get_GprsPort(2, n)) return false;
    }
    return true;
}

// ---- Common page -------------------------------------------------------------

bool Check_Common_BalanceDelay(const Device& d, int i) {
    // Like every check below except Check_Code_NoPart and Check_Code_Double, it returns true when
    // the value is acceptable.
    return Within(d.Get_BalanceDelay(i), Device::Limit_BalanceDelay(0),
                  Device::Limit_BalanceDelay(2));
}

bool Check_Common_BalancePhones(const Device& d, int i) {
    // A delay below 1 means no balance check, so no command is needed. Delay 0 with an empty
    // command passes; delay 24 with an empty command fails.
    return d.Get_BalanceDelay(i) < 1 || !d.Get_BalancePhone(i).empty();
}

bool Check_Common_BalanceValue(const Device& d, int i) {
    return Within(d.Get_BalanceValue(i), Device::Limit_BalanceValue(0),
                  Device::Limit_BalanceValue(2));
}

bool Check_Common_SMS_Password(const Device& d) {
    const std::string password = d.Get_SmsPassword();
    // Length 0 passes, 1..4 fails and 5 or more passes. "1234" fails and "12345" passes.
    return password.empty() || password.size() > 4;
}

bool Check_Common_KeyCrypto(const Device& d) {
    return !d.Get_FileKey().empty();
}

// ---- Modes page --------------------------------------------------------------

bool Check_Mode_CountConect(const Device& d) {
    return Within(d.Get_CountConnect(), Device::Limit_CountConnect(0),
                  Device::Limit_CountConnect(2));
}

bool Check_Mode_SIMDelay(const Device& d) {
    // Any SIM mode other than 2 passes without looking at the delay.
    return d.Get_SimMode() != 2 ||
           Within(d.Get_SimDelay(), Device::Limit_SimDelay(0), Device::Limit_SimDelay(2));
}

// ---- Indication page ---------------------------------------------------------

bool Check_Indic_DutyDelay(const Device& d) {
    const int v = d.Get_DutyDelay();
    // 0 and negative values pass outright. The rest must lie from one above Limit_DutyDelay(0) up
    // to Limit_DutyDelay(2).
    return v < 1 || Within(v, Device::Limit_DutyDelay(0) + 1, Device::Limit_DutyDelay(2));
}

bool Check_Indic_ExtIndic(const Device& d) {
    return Within(d.Get_ExtIndicTime(), Device::Limit_ExtIndicTime(0),
                  Device::Limit_ExtIndicTime(2));
}

bool Check_Indic_Sirena(const Device& d) {
    return Within(d.Get_SirenTime(), Device::Limit_SirenTime(0), Device::Limit_SirenTime(2));
}

bool Check_SNMP_trap_loop(const Device& d) {
    return Within(d.Get_TrapPeriod(), Device::Limit_TrapPeriod(0), Device::Limit_TrapPeriod(2));
}

bool Check_SNMP_addr_mng(const Device& d) {
    return IpAddressTextValid(d.Get_TrapAddress());
}

bool Check_SNMP_port_mng(const Device& d) {
    return Within(d.Get_TrapPort(), Device::Limit_TrapPort(0), Device::Limit_TrapPort(2));
}

bool Check_SNMP_port_agent(const Device& d) {
    return Within(d.Get_AgentPort(), Device::Limit_AgentPort(0), Device::Limit_AgentPort(2));
}

// ---- Loops and relays --------------------------------------------------------

bool Check_Shleif_Delay(const Device& d, int i) {
    const int type = d.Get_ShleifType(i);
    // Only the two delayed loop types are held to a delay, and that delay starts one above the low
    // limit.
    if (type != kLoopDelayed && type != kLoopFixedDelay) return true;
    return Within(d.Get_ShleifDelay(i), Device::Limit_ShleifDelay(0) + 1,
                  Device::Limit_ShleifDelay(2));
}

bool Check_Shleif_Rule(const Device& d, int i) {
    // Only control loops are compared. Each is matched against the later loops only, so each
    // clashing pair fails once, on its lower-numbered loop.
    if (d.Get_ShleifType(i) != kLoopControl) return true;
    // Loops in no partition (0) are compared too.
    const int part = d.Get_ShleifPart(i);
    for (int j = i + 1; j <= kLoopCount; ++j) {
        if (d.Get_ShleifType(j) == kLoopControl && d.Get_ShleifPart(j) == part) return false;
    }
    return true;
}

bool Check_Shleif_Key(const Device& d, int i) {
    if (d.Get_ShleifType(i) != kLoopControl) return true;
    const int part = d.Get_ShleifPart(i);
    // Unlike Check_Shleif_Rule, a control loop in partition 0 passes without looking at the keys.
    if (part == 0) return true;
    // Every key slot counts, with or without a code.
    for (int k = 1; k <= kKeyCount; ++k) {
        // Only the key's type and partitions count here; whether the slot holds a code plays no
        // part.
        const int type = d.Get_KeyType(k);
        if ((type == kKeyArmDisarm || type == kKeyDuress) && d.Get_KeyParts(k).Has(part))
            return false;
    }
    return true;
}

bool Check_Shleif_ExitDelay(const Device& d) {
    return Within(d.Get_ExitDelay(), Device::Limit_ExitDelay(0), Device::Limit_ExitDelay(2));
}

bool Check_Rele_Delay(const Device& d, int i) {
    const int mode = d.Get_ReleMode(i);
    // Relays in the SMS or lock mode pass whatever delay they hold.
    if (mode == kReleSms || mode == kReleLock) return true;
    return Within(d.Get_ReleDelay(i), Device::Limit_ReleDelay(0), Device::Limit_ReleDelay(2));
}

// ---- Keys --------------------------------------------------------------------

bool KeyCodeIsSet(const std::string& code) {
    // The empty text and the two twelve-character placeholders compared here all count as no code.
    // Such keys never take part in the duplicate or partition rules.
    return !code.empty() && code != "000000000000" && code != "************";
}

// Returns the first other key holding the same set code, or 0 for none; skipKey keeps a key from
// matching itself. With keys 3 and 7 sharing a code, key 3's search returns 7 and key 7's returns
// 3.
int Find_Code_Owner(const Device& d, const std::string& code, int skipKey) {
    if (!KeyCodeIsSet(code)) return 0;
    for (int k = 1; k <= kKeyCount; ++k) {
        if (k == skipKey) continue;
        const std::string other = d.Get_KeyCode(k);
        if (KeyCodeIsSet(other) && other == code) return k;
    }
    return 0;
}

// With i = 0 the given code, not yet stored, is looked up among all keys. For 1..250 the key's
// stored code is used and code is ignored. Any other i gives 0.
int Check_Code_Double(const Device& d, int i, const std::string& code) {
    if (i == 0) return Find_Code_Owner(d, code, 0);
    if (i < 1 || i > kKeyCount) return 0;
    return Find_Code_Owner(d, d.Get_KeyCode(i), i);
}

// True when the key holds a set code but controls no partition, which is the failing case.
bool Check_Code_NoPart(const Device& d, int i) {
    return KeyCodeIsSet(d.Get_KeyCode(i)) && d.Get_KeyParts(i).Empty();
}

// ---- Phones --------------------------------------------------------------------

bool Check_SMS_Phone(const Device& d, int i) {
    // Type 0 needs no number. Any other type needs a non-empty phone, and the number's form is not
    // checked.
    return d.Get_SmsType(i) == 0 || !d.Get_SmsPhone(i).empty();
}

bool Check_SMSK_Phone(const Device& d, int i) {
    // A row with no keys selected needs no phone.
    return d.Get_SmsKKeys(i).Empty() || !d.Get_SmsKPhone(i).empty();
}

bool Check_GSM_Phone(const Device& d, int i) {
    return d.Get_GsmType(i) == 0 || !d.Get_GsmPhone(i).empty();
}

bool Check_GSM_Full(const Device& d) {
    // Types 1..4 set the flags for the messages they carry, and types 5..7 also set voiceOnly. The
    // full set is needed only when some phone has a type from 5 to 7. A type-5 phone plus a type-4
    // phone passes; a type-5 phone alone fails.
    bool alarms = false, duty = false, arming = false, disarming = false, voiceOnly = false;
    for (int i = 1; i <= kPhoneCount; ++i) {
        switch (d.Get_GsmType(i)) {
        case 1: alarms = true; break;
        case 2: alarms = duty = true; break;
        case 3: alarms = arming = disarming = true; break;
        case 4: alarms = duty = arming = disarming = true; break;
        case 5: arming = voiceOnly = true; break;
        case 6: disarming = voiceOnly = true; break;
        case 7: duty = voiceOnly = true; break;
        default: break;
        }
    }
    return !voiceOnly || (alarms && duty && arming && disarming);
}

// ---- IP/UDP page ---------------------------------------------------------------

bool Check_ZV4_Duty1(const Device& d) {
    return Within(d.Get_Duty1(), Device::Limit_Duty1(0), Device::Limit_Duty1(2));
}

bool Check_ZV4_Duty2(const Device& d) {
    return Within(d.Get_Duty2(), Device::Limit_Duty2(0), Device::Limit_Duty2(2));
}

bool Check_ZV4_WaitAns(const Device& d) {
    return Within(d.Get_WaitAnswer(), Device::Limit_WaitAnswer(0), Device::Limit_WaitAnswer(2));
}

bool Check_ZV4_NoAnswer(const Device& d) {
    return Within(d.Get_NoAnswer(), Device::Limit_NoAnswer(0), Device::Limit_NoAnswer(2));
}

// ---- Addresses and ports ---------------------------------------------------------

bool IpAddressTextValid(const std::string& text) {
    // Text with anything besides digits and commas is taken as a host name and passes, and so does
    // the empty text. Only digit-and-comma text is checked as an address.
    if (!IsDigitsAndCommas(text) || text.empty()) return true; // empty, or a host name
    // The pages store an address as four groups of three digits
    // (192,168,001,010) and bring whatever was typed or read into that form
    // before a save is validated. A text read from a file may still be in
    // another shape (10,0,0,1, or 000 from a default written with points),
    // so it is first brought into the same form, exactly as the page would,
    // and never read past its end.
    std::string address = text;
    FormatCodeGroups(address, kDecimalDigits, ',', '0', 3, -12, true);
    // Reads the four groups at offsets 0, 4, 8 and 12 of the normalised text. "192,168,001,010"
    // gives 192, 168, 1 and 10 and passes. A group over 255 fails, and no lower bound is needed
    // since only digits remain.
    for (std::size_t start : {0u, 4u, 8u, 12u}) {
        if (std::stoi(address.substr(start, 3)) > 255) return false;
    }
    return true;
}

bool Check_IP_Serv(const Device& d, int k) {
    std::string address;
    // An index with no stored address passes, so a walk's loop may run over indexes that have
    // nothing to test.
    if (!AddressOf(d, k, address)) return true;
    return IpAddressTextValid(address);
}

bool Check_IP_Port(const Device& d, int k) {
    int port;
    // k 1..3 are SIM 1's GPRS ports, 4..6 SIM 2's, and 8..10 LAN ports 1..3. k = 7 and anything
    // outside these pass. All of them share the Limit_ServerPort bounds.
    if (k >= 1 && k <= 3)
        port = d.Get_GprsPort(1, k);
    else if (k >= 4 && k <= 6)
        port = d.Get_GprsPort(2, k - 3);
    else if (k >= 8 && k <= 10)
        port = d.Get_LanPort(k - 7);
    else
        return true;
    return Within(port, Device::Limit_ServerPort(0), Device::Limit_ServerPort(2));
}

} // namespace zavro::validation
