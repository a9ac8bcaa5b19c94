#pragma once
// A writable folder of the test's own for both stores: the game's XML file
// and the engine's key-value store start empty and are forgotten afterwards.
// Store-only tests need no scene runner: the game's state is reset around
// them (GameState::reset) without one.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "GameState.h"
#include "engine/FileUtils.h"

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::reset();
        engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
    }
    void TearDown() override { GameState::reset(); }

    std::string xmlPath() const { return dir.file("data/STUserDefault.xml"); }
    std::string xmlText() const { return testsupport::readAll(xmlPath()); }
    std::string engineStoreText() const { return testsupport::readAll(dir.file("data/KeyValueStore.txt")); }

    testsupport::TempDir dir;
};
