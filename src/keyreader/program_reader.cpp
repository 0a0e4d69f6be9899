/*
 * Builds the OWFS options from the work settings, and joins a key reader to the main window's
 * polling hooks and to the settings dialog.
 */
#include "keyreader/program_reader.h"

#include <QPointer>

#include "dialogs/dialog_config.h"
#include "keyreader/owfs_text.h"
#include "ui/mainwindow.h"

namespace zavro::keyreader {

std::string ReaderInitText(std::int32_t portTM, const std::string& owfsAdapter) {
    return OwfsInitText(owfsAdapter, PortTMDevice(portTM));
}

TKeyReader* AttachKeyReader(ui::TProgram& program, BusFactory factory) {
    ui::TFormMain& form = *program.FormMain;
    auto* reader = new TKeyReader(std::move(factory), &form);
    reader->Open(ReaderInitText(ParamWork.PortTM, ParamWork.OwfsAdapter));
    // The hooks hold a QPointer, so once the reader has gone with the form they do nothing instead
    // of reaching a deleted object.
    const QPointer<TKeyReader> guarded(reader);
    form.OnKeyReaderStart = [guarded](QWidget* editor) {
        if (guarded) guarded->StartPolling(editor);
    };
    form.OnKeyReaderStop = [guarded] {
        if (guarded) guarded->StopPolling();
    };
    if (program.DialogConfig) {
        program.DialogConfig->ReopenKeyReader = [guarded](std::int32_t port, const std::string& adapter) {
            if (!guarded) return;
            // Closing before opening ends the old session first; the new options come from the
            // dialog's values, not from ParamWork.
            guarded->Close();
            guarded->Open(ReaderInitText(port, adapter));
        };
    }
    return reader;
}

} // namespace zavro::keyreader
