#include "ui/pages/server_view.h"

#include <algorithm>

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "widgets/hints.h"
#include "widgets/look.h"
#include "widgets/ipv4_edit.h"
#include "ui/pages/page_parts.h"

namespace zavro::ui {

namespace {
constexpr int kAddressWidth = 110;
constexpr int kPortWidth = 50;
constexpr int kGap = 6;
} // namespace

QColor ColorOf(CaptionColor color) { return color == CaptionColor::Maroon ? Maroon() : Gray(); }

QRadioButton* MakeRadio(QWidget* parent, const QString& name, const QString& caption, int hintKey) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    SetControlHint(radio, hintKey);
    return radio;
}

int RadioWidth(const QRadioButton* radio) { return radio->sizeHint().width() + 4; }

int RowHeight(const QWidget* page) {
    QLineEdit probe;
    probe.setFont(page->font());
    return std::max(probe.sizeHint().height(), page->fontMetrics().height() + 6);
}

TIpv4Edit* MakeIPv4Edit(QWidget* parent, const QString& name) {
    auto* edit = new TIpv4Edit(parent);
    edit->setObjectName(name);
    return edit;
}

ServerRowControls MakeServerRow(QWidget* parent, const QString& page, const QString& n,
                                const ServerRowHints& hints) {
    ServerRowControls c;
    c.ip = MakeRadio(parent, "RB_" + page + "_IP_Server" + n, QStringLiteral("IP"), hints.ip);
    c.dns = MakeRadio(parent, "RB_" + page + "_DNS_Server" + n, QStringLiteral("DNS"), hints.dns);
    auto* pair = new QButtonGroup(parent);
    pair->addButton(c.ip);
    pair->addButton(c.dns);
    c.ipEdit = MakeIPv4Edit(parent, "E_" + page + "_IP_Server" + n);
    SetControlHint(c.ipEdit, hints.ip);
    c.nameEdit = MakeEdit(parent, ("E_" + page + "_DNS_Server" + n).toLatin1().constData(), 255, std::nullopt);
    SetControlHint(c.nameEdit, hints.dns);
    c.portEdit = MakeEdit(parent, ("E_" + page + "_Port" + n).toLatin1().constData(), 5, InputFilter::Digital);
    SetControlHint(c.portEdit, hints.port);
    c.portLabel = new QLabel(QStringLiteral("UDP-порт"), parent);
    c.portLabel->setObjectName("L_" + page + "_Port" + n);
    c.portLabel->setBuddy(c.portEdit);
    SetControlHint(c.portLabel, hints.port);
    return c;
}

int PlaceServerRow(const ServerRowControls& c, int left, int top, int width) {
    const int h = RowHeight(c.ipEdit->parentWidget());
    const int radio = std::max(RadioWidth(c.ip), RadioWidth(c.dns));
    const int editLeft = left + radio;
    c.ip->setGeometry(left, top, radio, h);
    c.ipEdit->setGeometry(editLeft, top, kAddressWidth, h);
    const int right = left + width;
    const int label = c.portLabel->fontMetrics().horizontalAdvance(c.portLabel->text()) + 4;
    c.portEdit->setGeometry(right - kPortWidth, top, kPortWidth, h);
    c.portLabel->setGeometry(right - kPortWidth - kGap - label, top, label + kGap, h);
    const int second = top + h + 3;
    c.dns->setGeometry(left, second, radio, h);
    c.nameEdit->setGeometry(editLeft, second, right - editLeft, h);
    return 2 * h + 3;
}

void ShowServerRow(const ServerRowControls& c, const ServerRow& row) {
    (row.dns ? c.dns : c.ip)->setChecked(true);
    c.ipEdit->SetAddress(Qs(row.ip));
    c.nameEdit->setText(Qs(row.name));
    SetNumberText(c.portEdit, row.port);
}

ServerRow ReadServerRow(const ServerRowControls& c) {
    ServerRow row;
    row.dns = !c.ip->isChecked(); // the address is the IP edit's only with "IP" selected
    row.ip = Ss(c.ipEdit->Address());
    row.name = Ss(c.nameEdit->text());
    row.port = Ss(c.portEdit->text());
    return row;
}

} // namespace zavro::ui
