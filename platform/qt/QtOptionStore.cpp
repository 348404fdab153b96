#include "platform/qt/QtOptionStore.h"

#include "platform/qt/QtEinstellungsdatei.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace {

// Where a value lives in QSettings: the organisation and application name the file, the rest of
// the subkey and the value name the key.
struct Ort {
    QString organisation;
    QString application;
    QString key;
};

bool FindOrt(HKEY root, std::string_view subkey, std::string_view name, Ort& ort)
{
    if (root != HKEY_CURRENT_USER) return false;
    constexpr std::string_view kSoftware = "Software\\";
    if (subkey.substr(0, kSoftware.size()) != kSoftware || name.empty()) return false;
    const QStringList parts = QString::fromUtf8(subkey.substr(kSoftware.size())).split(QLatin1Char('\\'));
    if (parts.size() < 2) return false;
    for (const QString& part : parts)
        if (part.isEmpty()) return false; // "a\\b" names no key
    ort.organisation = parts[0];
    ort.application = parts[1];
    QStringList key = parts.mid(2);
    key.append(QString::fromUtf8(name));
    ort.key = key.join(QLatin1Char('/'));
    return true;
}


} // namespace

bool CQtOptionStore::ReadDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t& value)
{
    Ort ort;
    if (!FindOrt(root, subkey, name, ort)) return false;
    if (!EinstellungenLesbar(ort.organisation, ort.application, true)) return false;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, ort.organisation, ort.application);
    // The current user's own values only: no organisation-wide or system-wide file stands in.
    settings.setFallbacksEnabled(false);
    settings.sync();
    const QVariant stored = settings.value(ort.key);
    if (!stored.isValid()) return false;
    bool ok = false;
    const uint number = stored.toString().toUInt(&ok, 10);
    if (!ok) return false;
    value = number;
    return true;
}

bool CQtOptionStore::WriteDword(HKEY root, std::string_view subkey, std::string_view name, std::uint32_t value)
{
    Ort ort;
    if (!FindOrt(root, subkey, name, ort)) return false;
    if (!EinstellungenLesbar(ort.organisation, ort.application, true)) return false;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, ort.organisation, ort.application);
    settings.setFallbacksEnabled(false);
    if (!EinstellungenSchreibbar(settings)) return false;
    // QSettings keeps a value it failed to store for every later object of the process, so a
    // failed write would show up in later reads. Refuse before writing what cannot be stored.
    const QFileInfo datei(settings.fileName());
    if (datei.exists() ? !(datei.isFile() && datei.isWritable())
                       : !(QDir().mkpath(datei.absolutePath()) && QFileInfo(datei.absolutePath()).isWritable()))
        return false;
    settings.setValue(ort.key, QString::number(value));
    settings.sync();
    return settings.status() == QSettings::NoError;
}
