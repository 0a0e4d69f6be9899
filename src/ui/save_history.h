// A save into a work folder under version control: the saved file becomes
// a new version of its repository at once. The rules of which folder is a
// repository and what a version says are the history's own (vcs); this unit
// gives them the program's settings and reports on the window.
#pragma once

#include <functional>
#include <string>

#include <QString>

class QLabel;

namespace zavro::ui {

// Writes a saved configuration by write() and, when it was written and the
// settings keep a history, records it as a version (the work folder made a
// repository at its first save). A version that cannot be made never fails
// the save: it is reported in the status line. Returns write()'s result.
bool SaveWithHistory(const std::string& path, const std::function<bool()>& write, QLabel* status);

// The status line's report of a version not made.
QString HistoryProblemText(const std::string& reason);

} // namespace zavro::ui
