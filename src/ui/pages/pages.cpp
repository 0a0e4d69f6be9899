#include "ui/pages/pages.h"

#include "ui/pages/page_485.h"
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

namespace zavro::ui {

void RegisterPages(PageRegistry& registry) {
    registry.Register(PageId::Common, std::make_unique<CommonPage>());
    registry.Register(PageId::Mode, std::make_unique<ModePage>());
    registry.Register(PageId::Indic, std::make_unique<IndicPage>());
    registry.Register(PageId::Shleifs, std::make_unique<ShleifsPage>());
    registry.Register(PageId::Rele, std::make_unique<RelePage>());
    registry.Register(PageId::Keys, std::make_unique<KeysPage>());
    registry.Register(PageId::SMS, std::make_unique<SMSPage>());
    registry.Register(PageId::SMSK, std::make_unique<SMSKPage>());
    registry.Register(PageId::GSM, std::make_unique<GSMPage>());
    registry.Register(PageId::ZV4, std::make_unique<ZV4Page>());
    registry.Register(PageId::GPRS, std::make_unique<GprsPage>());
    registry.Register(PageId::LAN, std::make_unique<LanPage>());
    registry.Register(PageId::P485, std::make_unique<P485Page>());
}

PageRegistry AllPages() {
    PageRegistry registry;
    RegisterPages(registry);
    return registry;
}

} // namespace zavro::ui
