// The program speaks Russian whatever the system's language: Qt's own texts
// (the file dialogs, the edits' context menus, the message boxes) come from
// Qt's Russian translations, and dates are written in the Russian short form.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

class QFileDialog;

namespace zavro::ui {

// The program's locale: Russian (Russia).
QLocale ProgramLocale();

// Loads Qt's Russian translations (qtbase_ru from Qt's translations folder)
// into the application and makes the Russian locale the default one, so that
// the toolkit's dialogs show Russian dates and numbers too. Returns whether
// the translations were found (Debian: qt6-translations-l10n).
bool InstallRussian();

// A date in the Russian short form: 12.12.2026.
QString ShortDateText(const QDate& date);

// Makes a file dialog (the toolkit's own, not the platform's) show the sizes
// and dates of its files in Russian too (the toolkit writes them in the
// system's locale), and wide enough to read every column.
void RussianFileDetails(QFileDialog* dialog);

} // namespace zavro::ui
