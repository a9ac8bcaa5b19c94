// The XML settings store damaged twice: each damaged file keeps a copy of its
// own, and a copy that could not be written is not announced.

#include <gtest/gtest.h>

#include <filesystem>

#include "StoreFixture.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "utilities/STUserDefault.h"

namespace {

using namespaceST::STUserDefault;

class DamagedStore : public StoreFixture {};

TEST_F(DamagedStore, EveryDamagedFileKeepsItsOwnCopy) {
    STUserDefault* store = STUserDefault::getInstance();
    ASSERT_NE(store, nullptr);
    dir.write("data/STUserDefault.xml", "<STUserDefaultRoot><key_complete_flag>3</key_co");
    store->setIntegerForKey("key_complete_flag", 4);
    dir.write("data/STUserDefault.xml", "second damage");
    engine::LogCapture log;
    store->setIntegerForKey("key_complete_flag", 5);
    EXPECT_EQ(store->getIntegerForKey("key_complete_flag", 0), 5);
    EXPECT_TRUE(log.contains("a copy is kept as " + xmlPath() + ".damaged.2"));
    EXPECT_EQ(testsupport::readAll(xmlPath() + ".damaged"), "<STUserDefaultRoot><key_complete_flag>3</key_co");
    EXPECT_EQ(testsupport::readAll(xmlPath() + ".damaged.2"), "second damage");
}

TEST_F(DamagedStore, ACopyThatCantBeWrittenIsNotAnnounced) {
    STUserDefault* store = STUserDefault::getInstance();
    ASSERT_NE(store, nullptr);
    dir.write("data/STUserDefault.xml", "damaged");
    engine::LogCapture log;
    {
        // Every write fails: the copy, then the fresh file.
        engine::AtomicWriteFault fault(engine::AtomicWriteFault::Stage::BeforeRename);
        store->setIntegerForKey("key_complete_flag", 4);
    }
    EXPECT_FALSE(std::filesystem::exists(xmlPath() + ".damaged"));
    EXPECT_TRUE(log.contains("no copy of it could be kept"));
    EXPECT_FALSE(log.contains("a copy is kept"));
    EXPECT_EQ(testsupport::readAll(xmlPath()), "damaged");  // the failed save left it whole
}

}  // namespace
