// "Синхронизировать": the work folder kept in step with the office's
// repository. Unsaved changes are offered for saving first (as "Открыть"
// does); the fetch, merge and push run on a thread of their own behind a
// progress window with "Отменить"; the outcome is told in the program's
// message windows; a sync that changed the open file opens it again.
#pragma once

namespace zavro::ui {

class TFormMain;

// Runs a synchronisation of the work folder now.
void SynchronizeWorkFolder(TFormMain& form);

// The command in the main window: the context menus of the status line and
// the list, and F5.
void InstallOfficeSync(TFormMain& form);

} // namespace zavro::ui
