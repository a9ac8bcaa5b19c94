/*
 * Builds a game scene without going through the loading screen. start loads the sheets and tables
 * in order, checks the level against the catalogue and then against the playable count, and
 * creates the scene last. Each refusal returns early with an outcome and a reason, leaving the
 * scene null.
 */
#include "DirectGame.h"

#include <algorithm>
#include <utility>

#include "AppGlobal.h"
#include "Catalogue.h"
#include "LoadingLayer.h"
#include "host/AnalyticsEvents.h"

namespace DirectGame {

namespace {
constexpr SearchMode kModes[] = {SearchMode::Picture, SearchMode::Silhouette, SearchMode::Word};
}

bool parseMode(const std::string& text, SearchMode& mode) {
    // Compares with the names modeName gives, so parsing and printing agree. The match is exact,
    // case included, and an unknown text leaves mode untouched.
    for (SearchMode m : kModes)
        if (text == modeName(m)) {
            mode = m;
            return true;
        }
    return false;
}

const char* modeName(SearchMode mode) { return host::AnalyticsEvent::modeName(int(mode)); }

Start start(int level, SearchMode mode) {
    Start result;
    LoadingLayer::loadSharedSheets();
    for (auto [read, path] : {std::pair{&Catalogue::readLevelCatalogue, Catalogue::kCataloguePath},
                              std::pair{&Catalogue::readMapsConfig, Catalogue::kMapsConfigPath},
                              std::pair{&Catalogue::readStrings, Catalogue::kStringsPath}}) {
        if (!read()) {
            result.outcome = Outcome::CantLoad;
            result.why = std::string("can't read ") + path;
            return result;
        }
    }

    const size_t levels = AppGlobal::stAllLevelsInformation ? AppGlobal::stAllLevelsInformation->count() : 0;
    // getCapacity doesn't go below 0, so the cast can't wrap. With 12 levels and a Capacity of 5,
    // playable is 5: level 13 fails the first check below and level 8 the second.
    const size_t playable = std::min(levels, size_t(AppGlobal::getCapacity()));
    if (level < 1 || size_t(level) > levels) {
        result.outcome = Outcome::LevelOutOfRange;
        result.why = "--level " + std::to_string(level) + " is not in the catalogue, which " +
                     (levels ? "has levels 1 to " + std::to_string(levels) : std::string("is empty"));
        return result;
    }
    if (size_t(level) > playable) {
        result.outcome = Outcome::LevelOutOfRange;
        result.why = "--level " + std::to_string(level) +
                     " can't be played: the catalogue's Capacity makes levels 1 to " + std::to_string(playable) +
                     " playable";
        return result;
    }

    // The catalogue counts from 0, so level 1 becomes index 0. The check for level < 1 above keeps
    // the subtraction from wrapping.
    result.scene = GameScene::create(unsigned(level - 1), mode);
    if (!result.scene) {
        result.outcome = Outcome::CantBuild;
        result.why = "level " + std::to_string(level) + " can't be built (see the log above)";
        return result;
    }
    result.outcome = Outcome::Started;
    return result;
}

}  // namespace DirectGame
