#pragma once
// The level catalogue, its configuration and the interface strings, read from
// their CSV tables into AppGlobal. The loading screen calls these in its
// steps; a screen or a test that needs the catalogues without the loading
// screen calls loadAll().
//
//     if (!Catalogue::loadAll()) return false;   // log line already written
//     const std::string& folder = AppGlobal::stAllLevelsInformation->at(0)->valueForKey("folderid");

namespace Catalogue {

constexpr const char* kCataloguePath = "maps/Description.csv";
constexpr const char* kMapsConfigPath = "maps/MapsConfig.csv";
constexpr const char* kStringsPath = "strings/strings.csv";

// Each gives false after its log line when its table can't be read. The
// catalogue always makes stAllLevelsInformation (empty on failure); the
// configuration always makes stMapsConfig; the strings always make
// stAllStrings.
bool readLevelCatalogue();
bool readMapsConfig();
bool readStrings();

// The three in that order; false at the first that fails.
bool loadAll();

}  // namespace Catalogue
