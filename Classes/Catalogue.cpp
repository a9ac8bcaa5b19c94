/*
 * Turns three CSV tables into the AppGlobal catalogues. Each reader puts a new, empty container in
 * its global before opening the table, so a failure leaves an empty catalogue rather than old
 * data; then it checks the columns and copies the texts by column name. loadAll stops at the first
 * failure, so the globals of later steps keep what they held.
 */
#include "Catalogue.h"

#include "AppGlobal.h"
#include "engine/Log.h"
#include "utilities/CSVParse.h"
#include "utilities/TableColumns.h"

namespace Catalogue {

namespace {
constexpr const char* kTag = "LoadingLayer";
}  // namespace

bool readLevelCatalogue() {
    AppGlobal::stAllLevelsInformation = AppGlobal::LevelArray::create();
    auto table = CSVParse::create(kCataloguePath);
    if (!table) {
        engine::logLine(kTag, "Can't load CSV file: %s", kCataloguePath);
        return false;
    }
    TableColumns::require(*table, kCataloguePath, {"location", "folderid", "resid", "background", "thumbnail"});
    // Row 0 is skipped, so level index 0 comes from row 1; a table with no further rows gives an
    // empty catalogue and still counts as read.
    for (unsigned row = 1; row < table->getRows(); ++row) {
        AppGlobal::TextDictionary* record = AppGlobal::TextDictionary::create();
        for (const char* key : {"location", "folderid", "resid", "background", "thumbnail"})
            record->setValue(key, table->getDatas(row, key));
        AppGlobal::stAllLevelsInformation->add(record);
    }
    return true;
}

bool readMapsConfig() {
    AppGlobal::stMapsConfig = AppGlobal::TextDictionary::create();
    auto table = CSVParse::create(kMapsConfigPath);
    if (!table) {
        engine::logLine(kTag, "Can't load MapsConfig file: %s", kMapsConfigPath);
        return false;
    }
    TableColumns::require(*table, kMapsConfigPath, {"Version", "Capacity"});
    // The configuration is a single record taken from row 1; later rows are ignored.
    AppGlobal::stMapsConfig->setValue("Version", table->getDatas(1, "Version"));
    AppGlobal::stMapsConfig->setValue("Capacity", table->getDatas(1, "Capacity"));
    return true;
}

bool readStrings() {
    AppGlobal::stAllStrings = AppGlobal::TextDictionary::create();
    auto table = CSVParse::create(kStringsPath);
    if (!table) {
        engine::logLine(kTag, "Can't load CSV file: %s", kStringsPath);
        return false;
    }
    TableColumns::require(*table, kStringsPath, {"id", "Name"});
    // An id that occurs twice keeps the text of its last row, since setValue replaces.
    for (unsigned row = 1; row < table->getRows(); ++row)
        AppGlobal::stAllStrings->setValue(table->getDatas(row, "id"), table->getDatas(row, "Name"));
    return true;
}

bool loadAll() { return readLevelCatalogue() && readMapsConfig() && readStrings(); }

}  // namespace Catalogue
