// The iButton reader joined to the program: opened on the work settings'
// adapter when the program starts, reopened by "Применить" of the settings
// dialog, started and stopped by the Keys page's code editor through the
// main window, closed with the main window.
#pragma once

#include <string>

#include "keyreader/key_reader.h"
#include "services/work_settings.h"

namespace zavro::ui {
struct TProgram;
}

namespace zavro::keyreader {

// The options of OWFS's initialisation for the work settings: the OWFS
// adapter text when given, else the serial adapter on the port number.
std::string ReaderInitText(std::int32_t portTM, const std::string& owfsAdapter);

// Makes the reader (a child of the main window, so it goes with it), opens
// it on the settings of ParamWork and connects it to the main window's
// hooks and the settings dialog.
TKeyReader* AttachKeyReader(ui::TProgram& program, BusFactory factory = OwfsBusFactory());

} // namespace zavro::keyreader
