// A catalogue table that lacks a column the game reads still loads (its
// cells read as empty), and the log says which column of which file is
// missing, once per load, not once per row.

#include <gtest/gtest.h>

#include <algorithm>

#include "../../support/TempDir.h"
#include "../support/GameRunner.h"
#include "../support/ResourceTree.h"
#include "AppGlobal.h"
#include "Catalogue.h"

namespace {

size_t linesWith(const engine::LogCapture& log, const std::string& text) {
    return size_t(std::count_if(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(CatalogueColumns, AMissingColumnIsSaidOnceAndReadsEmpty) {
    testsupport::TempDir dir;
    testsupport::ResourceTree tree(dir.file("res"));
    tree.text("ui-1024X768/maps/Description.csv", "location,folderid,resid,background\nA,L01,L01,b\nB,L02,L02,c\n");
    tree.text("ui-1024X768/maps/MapsConfig.csv", "Version\n3\n");
    tree.text("ui-1024X768/strings/strings.csv", "id,Text\nbutton_ok,OK\n");
    gametest::GameRunner run({.resources = tree.root(), .loadCatalogues = false});
    run.log().clear();

    ASSERT_TRUE(Catalogue::loadAll());
    EXPECT_EQ(AppGlobal::stAllLevelsInformation->count(), 2u);
    EXPECT_EQ(AppGlobal::stAllLevelsInformation->at(1)->valueForKey("thumbnail"), "");
    EXPECT_EQ(AppGlobal::getCapacity(), 0);
    EXPECT_EQ(linesWith(run.log(), "maps/Description.csv has no column \"thumbnail\""), 1u);
    EXPECT_EQ(linesWith(run.log(), "maps/MapsConfig.csv has no column \"Capacity\""), 1u);
    EXPECT_EQ(linesWith(run.log(), "strings/strings.csv has no column \"Name\""), 1u);
    EXPECT_EQ(linesWith(run.log(), "has no column"), 3u);  // the columns that are there say nothing
}

TEST(CatalogueColumns, CompleteTablesSayNothing) {
    gametest::GameRunner run({.loadCatalogues = false});
    run.log().clear();
    ASSERT_TRUE(Catalogue::loadAll());
    EXPECT_EQ(linesWith(run.log(), "has no column"), 0u);
}

}  // namespace
