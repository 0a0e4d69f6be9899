/*
 * Serves the windows' caption tables and picture lists. Each is built on its first call as a
 * function-local static and returned by reference for the rest of the run, so repeated calls share
 * one table and the pictures load once. Picture names are resolved in the ":/zavro/images/"
 * resource folder, which InitUiResources registers. TreePicture takes a folder-tree picture and
 * makes its pure-blue background transparent.
 */
#include "widgets/resources.h"

#include <mutex>

// Q_INIT_RESOURCE has to be used outside any namespace, so it sits in this global helper.
static void InitZavroUiResources() { Q_INIT_RESOURCE(zavro_ui); }

namespace zavro::ui {

void InitUiResources() {
    // call_once makes repeated or concurrent calls register the resource only once.
    static std::once_flag once;
    std::call_once(once, [] { InitZavroUiResources(); });
}

const CaptionTable& CaptionsMain() {
    // Entry n is the caption of the main-window button with tag n, counted from 1, so the order of
    // the entries matters.
    static const CaptionTable t = {
        "Открыть",          "Печать",         "В устройство...",
        "Сохранить",        "",               "По-умолчанию",
        "Настройки",        "Отменить",       "Открыть файл",
        "Выбрать файл \"в ручную\"",           "Генерация ключа",
        "Очистка ключа",    "Разделы для очистки",
        "Очистить разделы",
    };
    return t;
}

const CaptionTable& CaptionsErrorMessage() {
    // The entries are in the same order as ImagesErrorMessage: dlg_default, dlg_continue, dlg_fix.
    static const CaptionTable t = {"Установить \"по-умолчанию\"", "Продолжить", "Исправить"};
    return t;
}

const CaptionTable& CaptionsOkMessage() {
    static const CaptionTable t = {"Отказаться", "Продолжить"};
    return t;
}

const CaptionTable& CaptionsSaveQuestion() {
    // The positions match ImagesSaveQuestion: dlg_cancel for "Отмена", dlg_continue for "Не
    // сохранять", dlg_ok for "Сохранить".
    static const CaptionTable t = {"Отмена", "Не сохранять", "Сохранить"};
    return t;
}

const CaptionTable& CaptionsSetKeyConfig() {
    static const CaptionTable t = {"Отказаться", "Применить"};
    return t;
}

const CaptionTable& CaptionsSelectPathTree() {
    static const CaptionTable t = {"Отказаться", "Применить"};
    return t;
}

const CaptionTable& CaptionsLogicalDisks() {
    static const CaptionTable t = {"Отказаться", "Выбрать"};
    return t;
}

const CaptionTable& CaptionsDialogConfig() {
    static const CaptionTable t = {"Отказаться", "Применить", ""};
    return t;
}

const CaptionTable& CaptionsPanelWrite() {
    static const CaptionTable t = {"Отмена", "Записать", "История..."};
    return t;
}

const CaptionTable& CaptionsRecovery() {
    static const CaptionTable t = {"Позже", "Восстановить", "Удалить"};
    return t;
}

namespace {

// Keeps the given order and prefixes each name, so "dlg_ok.png" becomes
// ":/zavro/images/dlg_ok.png".
QStringList Images(std::initializer_list<const char*> files) {
    QStringList names;
    for (const char* f : files) names << QStringLiteral(":/zavro/images/") + QLatin1String(f);
    return names;
}

} // namespace

const ImageList& ImagesMain() {
    static const ImageList l = LoadImageList(
        Images({"main_open.png", "main_print.png", "main_device.png", "main_save.png",
                "main_spare.png", "main_default.png", "main_config.png", "main_cancel.png",
                "main_openfile.png", "main_pickfile.png"}));
    return l;
}

const ImageList& ImagesErrorMessage() {
    static const ImageList l =
        LoadImageList(Images({"dlg_default.png", "dlg_continue.png", "dlg_fix.png"}));
    return l;
}

const ImageList& ImagesOkMessage() {
    static const ImageList l = LoadImageList(Images({"dlg_cancel.png", "dlg_continue.png"}));
    return l;
}

const ImageList& ImagesSaveQuestion() {
    static const ImageList l =
        LoadImageList(Images({"dlg_cancel.png", "dlg_continue.png", "dlg_ok.png"}));
    return l;
}

const ImageList& ImagesSetKeyConfig() {
    static const ImageList l = LoadImageList(Images({"dlg_cancel.png", "dlg_ok.png"}));
    return l;
}

const ImageList& ImagesSelectPathTree() {
    static const ImageList l = LoadImageList(Images({"dlg_cancel.png", "dlg_ok.png"}));
    return l;
}

const ImageList& ImagesLogicalDisks() {
    static const ImageList l = LoadImageList(Images({"dlg_cancel.png", "dlg_disk.png"}));
    return l;
}

const ImageList& ImagesDialogConfig() {
    static const ImageList l =
        LoadImageList(Images({"dlg_cancel.png", "dlg_ok.png", "dlg_folder.png"}));
    return l;
}

const ImageList& ImagesPanelWrite() {
    static const ImageList l =
        LoadImageList(Images({"dlg_cancel.png", "dlg_disk.png", "dlg_folder.png"}));
    return l;
}

const ImageList& ImagesRecovery() {
    static const ImageList l =
        LoadImageList(Images({"dlg_continue.png", "dlg_ok.png", "dlg_cancel.png"}));
    return l;
}

const ImageList& ImagesTree() {
    // The order must follow the TreeImage values, since TreePicture and callers index the list
    // with them.
    static const ImageList l = LoadImageList(
        Images({"tree_closedfolder.png", "tree_openfolder.png", "tree_floppy.png",
                "tree_hard.png", "tree_network.png", "tree_cdrom.png", "tree_ram.png"}));
    return l;
}

QImage TreePicture(int index) {
    const ImageList& l = ImagesTree();
    // An index outside 0..Count()-1, including a negative one, gives a null image.
    if (index < 0 || index >= l.Count()) return {};
    // The stored pictures carry no alpha, so the picture is converted to ARGB32 to get a channel
    // that can be made transparent.
    QImage img = l.pictures[static_cast<std::size_t>(index)].convertToFormat(QImage::Format_ARGB32);
    const QRgb blue = qRgb(0, 0, 255);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == blue) img.setPixel(x, y, 0);
    return img;
}

} // namespace zavro::ui
