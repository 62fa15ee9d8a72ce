#include "content/GameData.h"

#include "content/CatalogData.h"
#include "content/ScreenData.h"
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
    // The track's files (its tuning among them) must read and pass the validator; the catalog is checked
    // against the language table, so it comes after it.
    const std::vector<std::string> track = GameTrackDataFaults();
    faults.insert(faults.end(), track.begin(), track.end());
    const std::vector<std::string>& catalog = GameCatalogFaults();
    faults.insert(faults.end(), catalog.begin(), catalog.end());
    if (catalog.empty()) ApplyCatalog(GameCatalogData());
    // The screens after the texts: their labels' keys are checked against the table.
    const std::vector<std::string>& screens = CheckGameScreens();
    faults.insert(faults.end(), screens.begin(), screens.end());
    return faults;
}

}  // namespace glacier
