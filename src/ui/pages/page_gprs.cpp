/*
 * Carries the GPRS page between the device configuration and its controls through GprsBinding, and
 * keeps the SIM-2 server rows following the SIM-1 rows while "=" is checked. Redraw fills a
 * binding from the configuration, copying the servers there if "=" comes out checked. It shows the
 * binding with redrawing_ set, then applies the enabled states that GprsBinding::Enabling derives.
 * Each click or edit handler reads the controls into a fresh binding, adjusts it, shows only the
 * SIM-2 rows it touched and, for the radios and the "=" box, applies the enabling again.
 * redrawing_ keeps the toggled handlers from running while the page sets its own controls.
 */
#include "ui/pages/page_gprs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>

#include "model/device.h"
#include "validation/validation.h"
#include "widgets/caption_group_box.h"
#include "widgets/hints.h"
#include "widgets/ipv4_edit.h"
#include "widgets/look.h"
#include "ui/mainwindow.h"
#include "ui/pages/page_mode.h"
#include "ui/pages/page_parts.h"
#include "ui/pages/server_view.h"
#include "widgets/row_layout.h"

namespace zavro::ui {

// ---- Binding ------------------------------------------------------------------

void GprsBinding::RedrawServers(const T_Command_DEVICE& work, int sim) {
    // Servers are kept flat, SIM-1 first: sim 2, n 1 lands at index 3 * 1 + 0 = 3.
    for (int n = 1; n <= 3; ++n)
        servers[3 * (sim - 1) + n - 1].Show(work.Get_GprsServer(sim, n), work.Get_GprsPort(sim, n));
}

void GprsBinding::UnloadServers(T_Command_DEVICE& work, int sim) const {
    for (int n = 1; n <= 3; ++n) {
        const ServerRow& row = servers[3 * (sim - 1) + n - 1];
        work.Set_GprsServer(sim, n, row.Address());
        int port = 0;
        // The port is written only when PortValue can read it; otherwise the configuration keeps
        // its port.
        if (row.PortValue(port)) work.Set_GprsPort(sim, n, port);
    }
}

// work is not const because EqualElements may write the copied servers into it.
void GprsBinding::Redraw(T_Command_DEVICE& work) {
    for (int i = 0; i < 2; ++i) {
        apn[i] = ShownDotted(work.Get_GprsAPN(i + 1));
        login[i] = ShownDotted(work.Get_GprsLogin(i + 1));
        password[i] = ShownDotted(work.Get_GprsPassword(i + 1));
    }
    RedrawServers(work, 1);
    RedrawServers(work, 2);
    // The "=" state is derived from whether the configuration's servers match, not read from a
    // stored flag.
    equal = validation::GprsServersEqual(work);
    on = work.Get_GprsActive();
    // After Redraw exactly one of on and off is set.
    off = !on;
    EqualElements(work);
}

void GprsBinding::UnLoad(T_Command_DEVICE& work) const {
    // GPRS is stored as active unless "Выкл." is selected.
    work.Set_GprsActive(!off);
    for (int i = 0; i < 2; ++i) {
        work.Set_GprsAPN(i + 1, StoredDotted(apn[i]));
        work.Set_GprsLogin(i + 1, StoredDotted(login[i]));
        work.Set_GprsPassword(i + 1, StoredDotted(password[i]));
    }
    UnloadServers(work, 1);
    UnloadServers(work, 2);
}

void GprsBinding::EqualElements(T_Command_DEVICE& work) {
    if (!equal) return;
    // The SIM-1 rows are stored first, so the copy takes what the rows hold now rather than the
    // configuration's older servers.
    UnloadServers(work, 1);
    for (int n = 1; n <= 3; ++n) {
        work.Set_GprsServer(2, n, work.Get_GprsServer(1, n));
        work.Set_GprsPort(2, n, work.Get_GprsPort(1, n));
    }
    // Reads the copied SIM-2 servers back, so the binding's rows 4..6 match the configuration.
    RedrawServers(work, 2);
}

GprsEnabling GprsBinding::Enabling() const {
    GprsEnabling e;
    // GPRS_EnableElements: everything follows the "Вкл." radio ...
    e.lockNoIPChannelOn = on;
    e.controls = on;
    const CaptionColor color = on ? CaptionColor::Maroon : CaptionColor::Grey;
    e.sims = color;
    e.servers1 = color;
    // ... then GPRS_EqualElements: unless GPRS is off, the SIM-2 servers
    // are in use exactly while "=" is not checked.
    const bool inUse = !off;
    // With GPRS on and "=" checked this is false; on and unchecked, true; with GPRS off it takes
    // on, which is false after Redraw.
    e.servers2 = inUse ? !equal : on;
    e.servers2Caption = inUse ? (equal ? CaptionColor::Grey : CaptionColor::Maroon) : color;
    for (int k = 0; k < 6; ++k) {
        // SIM-1 rows need only GPRS on; SIM-2 rows also need "=" unchecked. For example, k = 4
        // with "=" checked gives false.
        const bool rowInUse = on && (k < 3 || !equal);
        // ServerRow decides each of its edits' states from whether its row is in use.
        e.ip[k] = servers[k].IpEnabled(rowInUse);
        e.name[k] = servers[k].NameEnabled(rowInUse);
    }
    return e;
}

void GprsBinding::FollowAddresses() {
    if (!equal) return;
    for (int n = 0; n < 3; ++n) {
        // Index n + 3 is the SIM-2 row that mirrors SIM-1 row n.
        servers[n + 3].ip = servers[n].ip;
        servers[n + 3].name = servers[n].name;
    }
}

void GprsBinding::FollowPorts() {
    if (!equal) return;
    for (int n = 0; n < 3; ++n) servers[n + 3].port = servers[n].port;
}

void GprsBinding::FollowRadio(int k) {
    // k is 1-based and the array is 0-based: k = 2 copies servers[1] into servers[4], so server 5
    // follows server 2. SIM-2 radios (k 4..6) change nothing here.
    if (equal && k >= 1 && k <= 3) servers[k + 2].dns = servers[k - 1].dns;
}

// ---- View ---------------------------------------------------------------------

namespace {

constexpr int kLeft = 8;
constexpr int kColumn = 330; // each SIM card's column
constexpr int kMiddle = 40;  // the "=" between them
constexpr int kNameWidth = 150;

CaptionGroupBox* MakeGroup(QWidget* parent, const QString& name, const QString& title, int hintKey) {
    auto* group = new CaptionGroupBox(title, parent);
    group->setObjectName(name);
    SetControlHint(group, hintKey);
    return group;
}

} // namespace

void GprsPage::Create(TFormMain& form, QWidget* tab) {
    form_ = &form;
    // The SIM-2 column starts at 8 + 330 + 40 = 378, past the "=" strip.
    const int right = kLeft + kColumn + kMiddle;

    RB_GPRS_OFF = MakeRadio(tab, QStringLiteral("RB_GPRS_OFF"), QStringLiteral("Выкл."), 1201);
    RB_GPRS_ON = MakeRadio(tab, QStringLiteral("RB_GPRS_ON"), QStringLiteral("Вкл."), 1201);
    const int lineHeight = RowHeight(tab);
    RB_GPRS_OFF->setGeometry(kLeft + 8, 4, RadioWidth(RB_GPRS_OFF), lineHeight);
    RB_GPRS_ON->setGeometry(RB_GPRS_OFF->geometry().right() + 16, 4, RadioWidth(RB_GPRS_ON), lineHeight);
    for (QRadioButton* r : {RB_GPRS_OFF, RB_GPRS_ON})
        QObject::connect(r, &QRadioButton::toggled, r, [this](bool checked) {
            // Switching radios toggles both of them, so handling only the one that becomes checked
            // runs the click once per switch.
            if (checked && !redrawing_) RB_GPRS_ActiveClick();
        });
    // The SIM groups start 4 pixels below the radio line.
    int y = 4 + lineHeight + 4;

    // The access parameters of both SIM cards; SIM card 1 has its captions
    // with a trailing blank.
    int simBottom = y;
    for (int i = 0; i < 2; ++i) {
        const QString n = QString::number(i + 1);
        GB_GPRS_SIM[i] = MakeGroup(tab, "GB_GPRS_SIM" + n, "Параметры GPRS SIM-карты №" + n + ":", 1210);
        RowLayout rows = GroupRows(GB_GPRS_SIM[i], kColumn);
        const QString blank = i == 0 ? QStringLiteral(" ") : QString();
        struct Field {
            std::array<QLineEdit*, 2>& edits;
            const char* item;
            QString caption;
            int hint;
        } fields[] = {{E_GPRS_APN, "APN", QStringLiteral("APN-сервер"), 1211},
                      {E_GPRS_Login, "Login", "Логин" + blank, 1212},
                      {E_GPRS_Password, "Password", "Пароль" + blank, 1213}};
        for (Field& f : fields) {
            const QString item = "GPRS_" + QString::fromLatin1(f.item) + n;
            f.edits[i] = MakeEdit(GB_GPRS_SIM[i], ("E_" + item).toLatin1().constData(), 20, std::nullopt);
            PageRow& row = rows.AddRow(item, f.caption, f.edits[i], kNameWidth);
            // The caption gets the matching "L_" name, for example "L_GPRS_APN1".
            row.caption->setObjectName("L_" + item);
            HintRow(row, f.hint);
        }
        // Both groups are placed at the same y, and simBottom keeps what the SIM-2 group's
        // placement returns.
        simBottom = PlaceGroup(GB_GPRS_SIM[i], i == 0 ? kLeft : right, y, kColumn, rows);
    }
    y = simBottom + 4;

    // The servers of both SIM cards, three rows each.
    for (int g = 0; g < 2; ++g) {
        const QString n = QString::number(g + 1);
        GB_GPRS_Servers[g] =
            MakeGroup(tab, "GB_GPRS_Servers" + n, "Серверы приема сообщений SIM-карты №" + n, 1220);
        // The first server box starts below the outer group's title.
        int inner = GB_GPRS_Servers[g]->fontMetrics().height() + 4;
        for (int r = 0; r < 3; ++r) {
            // k runs 0..5 across both groups: g = 1, r = 2 gives k = 5 and the names ending in
            // "6".
            const int k = 3 * g + r;
            const QString kn = QString::number(k + 1);
            GB_GPRS_Server[k] = new QGroupBox("№" + QString::number(r + 1) + ":", GB_GPRS_Servers[g]);
            GB_GPRS_Server[k]->setObjectName("GB_GPRS_Server" + kn);
            SetControlHint(GB_GPRS_Server[k], 1221);
            const ServerRowControls c = MakeServerRow(GB_GPRS_Server[k], QStringLiteral("GPRS"), kn,
                                                      {1222, 1223, 1224});
            server_[k] = c;
            const int title = GB_GPRS_Server[k]->fontMetrics().height() + 6;
            // A box is its title, the server row's height and a 6-pixel margin; inner then moves
            // down by that height plus a 2-pixel gap.
            const int height = title + PlaceServerRow(c, 6, title, kColumn - 24) + 6;
            GB_GPRS_Server[k]->setGeometry(6, inner, kColumn - 12, height);
            inner += height + 2;
            for (QRadioButton* radio : {c.ip, c.dns})
                QObject::connect(radio, &QRadioButton::toggled, radio, [this, k](bool checked) {
                    // Handlers take the 1-based server number, so k + 1 runs 1..6.
                    if (checked && !redrawing_) ServerRadioClick(k + 1);
                });
            // textEdited is emitted only for the user's edits, not for SetAddress or setText. The
            // follow handlers writing into the SIM-2 rows therefore do not set themselves off
            // again.
            for (QLineEdit* e : {static_cast<QLineEdit*>(c.ipEdit), c.nameEdit})
                QObject::connect(e, &QLineEdit::textEdited, e, [this] { Event_GPRS_ServerChange(); });
            QObject::connect(c.portEdit, &QLineEdit::textEdited, c.portEdit, [this] { Event_GPRS_PortChange(); });
        }
        // The outer group's height is whatever the three boxes used, plus 4 pixels.
        GB_GPRS_Servers[g]->setGeometry(g == 0 ? kLeft : right, y, kColumn, inner + 4);
    }

    // "=" between the two server groups: the box, its caption " =" and the
    // strip behind both.
    L_GPRS_Equal2 = new QLabel(tab);
    L_GPRS_Equal2->setObjectName(QStringLiteral("L_GPRS_Equal2"));
    CB_GPRS_Equal = new QCheckBox(tab);
    CB_GPRS_Equal->setObjectName(QStringLiteral("CB_GPRS_Equal"));
    L_GPRS_Equal1 = new QLabel(QStringLiteral(" ="), tab);
    L_GPRS_Equal1->setObjectName(QStringLiteral("L_GPRS_Equal1"));
    for (QLabel* l : {L_GPRS_Equal1, L_GPRS_Equal2}) l->setBuddy(CB_GPRS_Equal);
    for (QWidget* w : {static_cast<QWidget*>(CB_GPRS_Equal), static_cast<QWidget*>(L_GPRS_Equal1),
                       static_cast<QWidget*>(L_GPRS_Equal2)})
        SetControlHint(w, 1225);
    const int middle = kLeft + kColumn;
    const int boxWidth = CB_GPRS_Equal->sizeHint().width();
    // The box and its caption take two lines centred on the SIM-1 server group. For example, with
    // the group at y 200, height 300 and lineHeight 20, the box top is 200 + 150 - 20 = 330.
    const int equalTop = GB_GPRS_Servers[0]->y() + GB_GPRS_Servers[0]->height() / 2 - lineHeight;
    // The strip covers both lines with 2 pixels to spare on each side; lower() below keeps it
    // behind the box and the caption.
    L_GPRS_Equal2->setGeometry(middle + 2, equalTop - 2, kMiddle - 4, 2 * lineHeight + 4);
    CB_GPRS_Equal->setGeometry(middle + (kMiddle - boxWidth) / 2, equalTop, boxWidth, lineHeight);
    L_GPRS_Equal1->setGeometry(middle + 2, equalTop + lineHeight, kMiddle - 4, lineHeight);
    L_GPRS_Equal1->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    L_GPRS_Equal2->lower();
    QObject::connect(CB_GPRS_Equal, &QCheckBox::toggled, CB_GPRS_Equal, [this] {
        if (!redrawing_) CB_GPRS_EqualClick();
    });
    // L_GPRS_Equal_Click: the caption " =" turns the box over (the main
    // window then focuses the box, as for every caption).
    struct EqualCaptionClick : QObject {
        QCheckBox* box;
        EqualCaptionClick(QObject* parent, QCheckBox* b) : QObject(parent), box(b) {}
        // Only a left press acts, and only while the box is enabled; the event still goes on to
        // the label.
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress &&
                static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && box->isEnabled())
                box->click(); // the user's click, as on the box itself
            return QObject::eventFilter(watched, event);
        }
    };
    // The filter is a child of the label and is deleted with it.
    L_GPRS_Equal1->installEventFilter(new EqualCaptionClick(L_GPRS_Equal1, CB_GPRS_Equal));
}

void GprsPage::ShowServer(int k, const ServerRow& row) {
    ShowServerRow(server_[k], row);
}

void GprsPage::Show(const GprsBinding& b) {
    // While redrawing_ is set, setChecked on the radios or the "=" box does not run their click
    // handlers.
    redrawing_ = true;
    for (int i = 0; i < 2; ++i) {
        E_GPRS_APN[i]->setText(Qs(b.apn[i]));
        E_GPRS_Login[i]->setText(Qs(b.login[i]));
        E_GPRS_Password[i]->setText(Qs(b.password[i]));
    }
    for (int k = 0; k < 6; ++k) ShowServer(k, b.servers[k]);
    CB_GPRS_Equal->setChecked(b.equal);
    // A binding with neither radio set leaves the radios as they are; checking one of the
    // exclusive pair unchecks the other.
    if (b.on || b.off) (b.on ? RB_GPRS_ON : RB_GPRS_OFF)->setChecked(true);
    redrawing_ = false;
}

GprsBinding GprsPage::Read() const {
    GprsBinding b;
    b.on = RB_GPRS_ON->isChecked();
    b.off = RB_GPRS_OFF->isChecked();
    for (int i = 0; i < 2; ++i) {
        b.apn[i] = Ss(E_GPRS_APN[i]->text());
        b.login[i] = Ss(E_GPRS_Login[i]->text());
        b.password[i] = Ss(E_GPRS_Password[i]->text());
    }
    for (int k = 0; k < 6; ++k)
        b.servers[k] = ReadServerRow(server_[k]);
    b.equal = CB_GPRS_Equal->isChecked();
    return b;
}

void GprsPage::ApplyEnabling(const GprsEnabling& e) {
    // Without a Modes page nothing is told about the lock.
    if (ModePage* modes = FindModePage(*form_)) modes->Mode_LockNoIP_GPRS_Enable(e.lockNoIPChannelOn);
    for (int i = 0; i < 2; ++i) {
        GB_GPRS_SIM[i]->SetCaptionColor(ColorOf(e.sims));
        GB_GPRS_SIM[i]->setEnabled(e.controls);
    }
    GB_GPRS_Servers[0]->SetCaptionColor(ColorOf(e.servers1));
    GB_GPRS_Servers[1]->SetCaptionColor(ColorOf(e.servers2Caption));
    GB_GPRS_Servers[0]->setEnabled(e.controls);
    GB_GPRS_Servers[1]->setEnabled(e.servers2);
    for (QWidget* w : {static_cast<QWidget*>(CB_GPRS_Equal), static_cast<QWidget*>(L_GPRS_Equal1),
                       static_cast<QWidget*>(L_GPRS_Equal2)})
        w->setEnabled(e.controls);
    for (int k = 0; k < 6; ++k) {
        // SIM-1 rows follow the general state and SIM-2 rows follow servers2; the address and name
        // edits are then set one by one from ip and name.
        const bool row = k < 3 ? e.controls : e.servers2;
        const ServerRowControls& c = server_[k];
        for (QWidget* w : {static_cast<QWidget*>(GB_GPRS_Server[k]), static_cast<QWidget*>(c.ip),
                           static_cast<QWidget*>(c.dns), static_cast<QWidget*>(c.portLabel),
                           static_cast<QWidget*>(c.portEdit)})
            w->setEnabled(row);
        c.ipEdit->setEnabled(e.ip[k]);
        c.nameEdit->setEnabled(e.name[k]);
    }
}

void GprsPage::EqualElements() {
    GprsBinding b = Read();
    // The copy needs both a configuration being edited and "=" checked; the enabled states are
    // applied in every case.
    if (T_Command_DEVICE* work = form_->WorkDevice(); work != nullptr && b.equal) {
        b.EqualElements(*work);
        redrawing_ = true;
        // Only the SIM-2 rows are shown again, with redrawing_ set so their radios do not call
        // ServerRadioClick.
        for (int k = 3; k < 6; ++k) ShowServer(k, b.servers[k]);
        redrawing_ = false;
    }
    ApplyEnabling(b.Enabling());
}

void GprsPage::RB_GPRS_ActiveClick() { EqualElements(); }

void GprsPage::CB_GPRS_EqualClick() { EqualElements(); }

void GprsPage::ServerRadioClick(int k) {
    GprsBinding b = Read();
    b.FollowRadio(k);
    // Only a SIM-1 radio with "=" checked has a follower to show; index k + 2 is the 0-based SIM-2
    // row.
    if (k <= 3 && b.equal) {
        redrawing_ = true;
        ShowServer(k + 2, b.servers[k + 2]);
        redrawing_ = false;
    }
    ApplyEnabling(b.Enabling());
}

void GprsPage::Event_GPRS_ServerChange() {
    GprsBinding b = Read();
    if (!b.equal) return;
    b.FollowAddresses();
    // Only the address and name edits are rewritten; setting them does not emit textEdited.
    for (int k = 3; k < 6; ++k) {
        server_[k].ipEdit->SetAddress(Qs(b.servers[k].ip));
        server_[k].nameEdit->setText(Qs(b.servers[k].name));
    }
}

void GprsPage::Event_GPRS_PortChange() {
    GprsBinding b = Read();
    if (!b.equal) return;
    b.FollowPorts();
    for (int k = 3; k < 6; ++k) SetNumberText(server_[k].portEdit, b.servers[k].port);
}

void GprsPage::Redraw(T_Command_DEVICE& work) {
    GprsBinding b;
    b.Redraw(work);
    Show(b);
    // Show runs before the enabling, so the states are derived from the same binding that was just
    // shown.
    ApplyEnabling(b.Enabling());
}

void GprsPage::UnLoad(T_Command_DEVICE& work) { Read().UnLoad(work); }

} // namespace zavro::ui
