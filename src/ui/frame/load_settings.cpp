#include "ui/frame/load_settings.h"

#include <QFileInfo>
#include <QLocale>

namespace terrion {

Settings LoadSettings(const std::string& programDir) {
    Profile profile;
    for (const std::string& path : SettingsFileCandidates(programDir)) {
        if (QFileInfo::exists(QString::fromStdString(path))) {
            profile = Profile::fromFile(path);
            break;
        }
    }
    const bool us = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem;
    return ReadSettings(profile, us);
}

} // namespace terrion
