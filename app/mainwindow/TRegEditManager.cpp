/*
 * Keeps the user's settings as string values in an INI file through one QSettings object, all
 * under the "Varnolt" group. Each read syncs before looking the value up and each write syncs
 * right after storing it, so separate objects on the same file see each other's changes and a
 * write's result reflects the file itself.
 */
#include "app/mainwindow/TRegEditManager.h"

#include <QSettings>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>

namespace varnolt {

namespace {
// Values live in one group, so the file reads like the program's own section.
constexpr const char* kGroup = "Varnolt";
} // namespace

TRegEditManager::TRegEditManager(const std::string& sFilePath)
    : FFilePath(sFilePath), reg(std::make_unique<QSettings>(QString::fromStdString(sFilePath), QSettings::IniFormat))
{
}

TRegEditManager::~TRegEditManager() = default;

std::string TRegEditManager::FilePathIn(const std::string& sFolder) { return sFolder + "/" + kSettingsFileName; }

std::string TRegEditManager::DefaultFilePath()
{
    const char* dir = std::getenv(kSettingsDirVariable);
    // A variable that is set but empty counts as unset and falls through to the platform folder.
    if (dir != nullptr && *dir != '\0') return FilePathIn(dir);
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // When the platform names no configuration folder, ".config" in the home folder is used
    // instead.
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::HomeLocation) + "/.config";
    return FilePathIn((base + "/Varnolt").toStdString());
}

void TRegEditManager::RegReadString(const std::string& key, std::string& valueTxt) const
{
    valueTxt.clear();
    reg->sync(); // another object (or program run) may have written since
    const QVariant v = reg->value(QString(kGroup) + "/" + QString::fromStdString(key));
    if (v.isValid()) valueTxt = v.toString().toStdString();
}

bool TRegEditManager::RegWriteString(const std::string& key, const std::string& text)
{
    reg->setValue(QString(kGroup) + "/" + QString::fromStdString(key), QString::fromStdString(text));
    reg->sync();
    return reg->status() == QSettings::NoError;
}

} // namespace varnolt
