#include "content/GameData.h"

#include "content/TrackData.h"
#include "i18n/AllLanguages.h"

namespace glacier {

std::vector<std::string> LoadGameData() {
    const std::string dir = ContentDataDir();
    std::vector<std::string> faults;
    // The table has read the built-in folder when it was first used; another folder is read now.
    const std::vector<std::string> text =
        LanguageTableDir() == dir ? LanguageTableFaults() : LoadLanguageTable(dir);
    faults.insert(faults.end(), text.begin(), text.end());
    return faults;
}

}  // namespace glacier
