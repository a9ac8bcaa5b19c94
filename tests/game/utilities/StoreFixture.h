#pragma once
// A writable folder of the test's own for both stores: the game's XML file
// and the engine's key-value store start empty and are forgotten afterwards.

#include <gtest/gtest.h>

#include "../../support/TempDir.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "utilities/STUserDefault.h"

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance().setWritablePath(dir.file("data"));
        namespaceST::STUserDefault::resetPathForTests();
        engine::KeyValueStore::destroyInstance();
    }
    void TearDown() override {
        namespaceST::STUserDefault::resetPathForTests();
        engine::KeyValueStore::destroyInstance();
        engine::FileUtils::getInstance().setWritablePath("");
    }

    std::string xmlPath() const { return dir.file("data/STUserDefault.xml"); }
    std::string xmlText() const { return testsupport::readAll(xmlPath()); }
    std::string engineStoreText() const { return testsupport::readAll(dir.file("data/KeyValueStore.txt")); }

    testsupport::TempDir dir;
};
