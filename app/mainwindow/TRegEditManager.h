#pragma once

#include <memory>
#include <string>

class QSettings;

namespace varnolt {

/// The user's own settings: named string values in an INI file of the user's configuration
/// folder. Values the program keeps: "LangIndex" (interface language, "0".."6"), "System"
/// ("M" metric, "I" imperial), "GoogleKey" (the user's map service key) and the addresses of
/// the outside services (see TServiceAddresses); a value that is absent reads as empty.
///
/// Every read and write goes to the file at once, so two objects on the same file see each
/// other's values.
class TRegEditManager {
public:
    /// Environment variable naming the folder of the settings file (tests point it at a
    /// scratch folder).
    static constexpr const char* kSettingsDirVariable = "VARNOLT_SETTINGS_DIR";
    static constexpr const char* kSettingsFileName = "settings.ini";

    /// sFilePath: the settings file; created on the first write, with its folder.
    explicit TRegEditManager(const std::string& sFilePath);
    ~TRegEditManager();
    TRegEditManager(const TRegEditManager&) = delete;
    TRegEditManager& operator=(const TRegEditManager&) = delete;

    /// The file the program uses when none is given: VARNOLT_SETTINGS_DIR + "/settings.ini"
    /// when that variable is set and not empty, else the platform's per-user configuration
    /// folder + "/Varnolt/settings.ini".
    static std::string DefaultFilePath();
    /// sFolder + "/settings.ini".
    static std::string FilePathIn(const std::string& sFolder);

    /// Empties valueTxt, then reads the value named key into it (empty when absent).
    void RegReadString(const std::string& key, std::string& valueTxt) const;
    /// Stores text as the value named key. False when the file could not be written.
    bool RegWriteString(const std::string& key, const std::string& text);

    const std::string& GetFilePath() const { return FFilePath; }

private:
    std::string FFilePath;
    std::unique_ptr<QSettings> reg;
};

} // namespace varnolt
