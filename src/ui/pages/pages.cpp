#include "ui/pages/pages.h"

#include "ui/pages/page_common.h"
#include "ui/pages/page_indic.h"
#include "ui/pages/page_keys.h"
#include "ui/pages/page_mode.h"
#include "ui/pages/page_rele.h"
#include "ui/pages/page_shleifs.h"

namespace zavro::ui {

void RegisterPages(PageRegistry& registry) {
    registry.Register(PageId::Common, std::make_unique<CommonPage>());
    registry.Register(PageId::Mode, std::make_unique<ModePage>());
    registry.Register(PageId::Indic, std::make_unique<IndicPage>());
    registry.Register(PageId::Shleifs, std::make_unique<ShleifsPage>());
    registry.Register(PageId::Rele, std::make_unique<RelePage>());
    registry.Register(PageId::Keys, std::make_unique<KeysPage>());
}

} // namespace zavro::ui
