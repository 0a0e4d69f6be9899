/*
 * Implements SettingsStore over a QSettings object owned by the store: either the native per-user
 * store or an INI file chosen by an environment variable or by the caller. Reads turn a missing or
 * unparsable value into none, so callers fall back to their defaults. Writes only stage values
 * until Flush syncs them and reports the status. The free functions build a fresh store for each
 * call, so each one sees the environment variable as it is at that moment.
 */
#include "services/settings_store.h"

#include <QCoreApplication>
#include <QStringList>

namespace zavro {

namespace {

constexpr const char* kSettingsFileVariable = "ZAVRO6IP_SETTINGS";

QString Key(const std::string& name) { return QString::fromStdString(name); }

} // namespace

// A non-empty value of the variable wins; an unset or empty variable selects the native user-scope
// store.
QSettingsStore::QSettingsStore() {
    const QString file = qEnvironmentVariable(kSettingsFileVariable);
    if (!file.isEmpty())
        settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    else
        settings_ = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                                QStringLiteral("Ordavel"),
                                                QStringLiteral("ZAVRO6IP"));
}

QSettingsStore::QSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

// The value goes through text and trimming, so " 42 " or a number read back from INI as a string
// both parse; "4x" or an empty value give none rather than 0.
std::optional<std::int64_t> QSettingsStore::ReadInteger(const std::string& name) const {
    if (!settings_->contains(Key(name))) return std::nullopt;
    bool ok = false;
    const qlonglong v = settings_->value(Key(name)).toString().trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return static_cast<std::int64_t>(v);
}

// A present but empty value returns an empty text, not none, so it overrides the caller's default.
std::optional<std::string> QSettingsStore::ReadText(const std::string& name) const {
    if (!settings_->contains(Key(name))) return std::nullopt;
    const QVariant v = settings_->value(Key(name));
    // An INI text with unquoted commas reads back as a list.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(',')).toStdString();
    return v.toString().toStdString();
}

void QSettingsStore::WriteInteger(const std::string& name, std::int64_t value) {
    settings_->setValue(Key(name), static_cast<qlonglong>(value));
}

void QSettingsStore::WriteText(const std::string& name, const std::string& value) {
    settings_->setValue(Key(name), QString::fromStdString(value));
}

// sync both writes staged values and rereads the backend; a failed write shows up only in
// status().
bool QSettingsStore::Flush() {
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString WorkSettingsLocation() { return QSettingsStore().FileName(); }

// InitProgramPath must run first, because ListPathSave falls back to ProgramPath.
void LoadWorkSettings(TParamWork& record) {
    const QSettingsStore store;
    LoadWorkSettings(record, store);
}

bool SaveWorkSettings(const TParamWork& record) {
    QSettingsStore store;
    return SaveWorkSettings(record, store);
}

void InitProgramPath(TParamWork& record) {
    // The folder keeps its trailing separator, e.g. "/opt/app/bin/prog" gives "/opt/app/bin/".
    record.ProgramPath = ProgramFolderOf(QCoreApplication::applicationFilePath().toStdString());
}

} // namespace zavro
