/*
 * Checks the values the game keeps between runs, from the Base64 coding up to the calls the game
 * uses. EncryptDataHelper takes a key name and codes keys or values, and PersistentRecords works
 * above it with key names of its own. Best scores, level progress and volumes go to the XML store,
 * while hints and the rating timestamp go to the engine's key-value store, so deleting the XML
 * file leaves those in place. The tests often write through one layer and read through another or
 * from the file text, which ties the layers to the same keys and formats.
 */
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "utilities/Base64.h"
#include "utilities/EncryptDataHelper.h"
#include "utilities/PersistentRecords.h"
#include "utilities/STUserDefault.h"

using engine::LogCapture;
using namespaceST::STUserDefault;

namespace {

TEST(Base64, EncodesStandardBase64) {
    EXPECT_EQ(base64_encode("abc"), "YWJj");
    EXPECT_EQ(base64_encode(""), "");
    EXPECT_EQ(base64_encode("a"), "YQ==");
    EXPECT_EQ(base64_encode("ab"), "YWI=");
    EXPECT_EQ(base64_encode("120"), "MTIw");
    EXPECT_EQ(base64_encode("key_hint_quantity"), "a2V5X2hpbnRfcXVhbnRpdHk=");
    // The length is given because the bytes end in a NUL. FB FF 00 splits into the six-bit values
    // 62, 63, 60 and 0, so this covers both signs of the alphabet, + and /.
    EXPECT_EQ(base64_encode(std::string("\xfb\xff\x00", 3)), "+/8A");
    EXPECT_EQ(base64_encode(nullptr, 3), "");
    std::string all;
    for (int i = 0; i < 256; ++i) all += char(i);
    // 256 bytes leave one over after groups of three, so the round trip covers the padding as well
    // as every byte value.
    EXPECT_EQ(base64_decode(base64_encode(all)), all);
}

TEST(Base64, DecodesByTheDocumentedRules) {
    // Each character adds six bits and a byte comes out once eight are there. "YW" holds twelve
    // bits, which give "a" and four that are dropped; a lone "Y" has six, too few for a byte.
    // Decoding ends at the first character outside the alphabet and keeps what it has so far.
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"YWJj", "abc"},
        {"YW=", "a"},  // stops at "=": two characters give one byte
        {"YQ==", "a"},
        {"YWI=", "ab"},      // three characters give two bytes
        {"YWJjZA", "abcd"},  // no padding needed
        {"Y", ""},           // a single leftover character gives nothing
        {"YWJjY", "abc"},
        {"YW Jj", "a"},  // whitespace ends the decoding
        {"YWJj\nYWJj", "abc"},
        {"YW*Jj", "a"},  // so does any character outside the alphabet
        {"!!!", ""},
        {"", ""},
        {"=YWJj", ""},
        {"YWJj=YWJj", "abc"},
        {"MTIw", "120"},
    };
    for (const auto& c : cases) EXPECT_EQ(base64_decode(c.text), c.bytes) << c.text;
}

// The fixture gives each test empty stores, which the checks on default values depend on.
class RecordsTest : public StoreFixture {};

TEST_F(RecordsTest, HighScoresAreKeptInBase64AndOnlyEverRise) {
    // A score has to beat the record to be written, and a missing record counts as 0.
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL01", 0), 0);  // nothing written
    EXPECT_EQ(xmlText().find("NormalHighScoreL01"), std::string::npos);

    LogCapture log;
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL01", 120), 120);
    EXPECT_TRUE(log.contains(" new record is 120"));
    // The stored text is the Base64 form of the decimal digits "120", not of the number's bytes.
    EXPECT_EQ(STUserDefault::getInstance()->getStringForKey("NormalHighScoreL01", ""), "MTIw");

    const std::string before = xmlText();
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL01", 90), 120);
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL01", 120), 120);  // equal: nothing written
    EXPECT_EQ(xmlText(), before);
    // The level name "L01" leads to the key NormalHighScoreL01, so this raises the record of 120
    // made above.
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 150), 150);
    EXPECT_EQ(STUserDefault::getInstance()->getStringForKey("NormalHighScoreL01", ""), base64_encode("150"));
}

TEST_F(RecordsTest, ABestScoreThatIsntBase64ReadsAsItsDecodedPrefix) {
    // The first "!" already ends the decoding, so the text gives nothing and the record reads as
    // 0. That is why a score of 10 replaces it.
    STUserDefault::getInstance()->setStringForKey("NormalHighScoreL02", "!!not base64");
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL02", 0), 0);
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL02", 10), 10);  // overwrites it
    // This one decodes fully to "77abc", and the number is read up to the first letter. 50 doesn't
    // beat 77, so 77 comes back.
    STUserDefault::getInstance()->setStringForKey("NormalHighScoreL03", base64_encode("77abc"));
    EXPECT_EQ(EncryptDataHelper::updateHighScore("NormalHighScoreL03", 50), 77);
}

TEST_F(RecordsTest, HintsLiveUnderABase64KeyInTheEngineStore) {
    EXPECT_EQ(EncryptDataHelper::getHintQuantity("key_hint_quantity"), 5);
    EncryptDataHelper::setHintQuantity("key_hint_quantity", 4);
    EXPECT_EQ(EncryptDataHelper::getHintQuantity("key_hint_quantity"), 4);
    // The key is the Base64 form of key_hint_quantity, but the value is a plain integer. The next
    // check makes sure that nothing is left under the readable name.
    EXPECT_EQ(engine::KeyValueStore::getInstance().getIntegerForKey("a2V5X2hpbnRfcXVhbnRpdHk=", 0), 4);
    EXPECT_FALSE(engine::KeyValueStore::getInstance().hasKey("key_hint_quantity"));
    PersistentRecords::setHintQuantity(2);
    // Dropping the store object makes the next use load the file, so the 2 below must have been
    // written out and not just held in memory.
    engine::KeyValueStore::destroyInstance();  // read back from the file
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 2);
}

TEST_F(RecordsTest, TheRatingTimestampIsBase64UnderABase64Key) {
    EXPECT_EQ(EncryptDataHelper::getRateUsTimestamp("key_rate_us_timestamp"), 0);
    EncryptDataHelper::setRateUsTimestamp("key_rate_us_timestamp", 1700000000L);
    EXPECT_EQ(EncryptDataHelper::getRateUsTimestamp("key_rate_us_timestamp"), 1700000000L);
    // Unlike the hint count, the timestamp is coded in its value as well as in its key.
    EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey(base64_encode("key_rate_us_timestamp"), ""),
              base64_encode("1700000000"));

    const std::string before = engineStoreText();
    EncryptDataHelper::setRateUsTimestamp("", 42);  // an empty key stores nothing
    EXPECT_EQ(engineStoreText(), before);

    // "*" is outside the alphabet, so nothing is decoded and the time falls back to 0, though
    // 1700000000 was stored under this key before.
    engine::KeyValueStore::getInstance().setStringForKey(base64_encode("key_rate_us_timestamp"), "*garbage");
    EXPECT_EQ(PersistentRecords::getRateUsTimestamp(), 0);  // decodes to nothing: due at once
}

TEST_F(RecordsTest, DefaultsOfAFreshInstall) {
    EXPECT_FLOAT_EQ(PersistentRecords::getMusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(PersistentRecords::getSoundVolume(), 0.8f);
    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 0);
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 5);
    EXPECT_EQ(PersistentRecords::getRateUsTimestamp(), 0);
    EXPECT_TRUE(PersistentRecords::getRateUsNever());
    EXPECT_TRUE(PersistentRecords::isFirstPlayGame());
    EXPECT_EQ(PersistentRecords::levelStars("L01"), 0);
    // With no level completed the flag is 0, and a level is open while its index is not above the
    // flag.
    EXPECT_TRUE(PersistentRecords::isLevelOpen(0));
    EXPECT_FALSE(PersistentRecords::isLevelOpen(1));
}

TEST_F(RecordsTest, ProgressStarsAndVolumes) {
    // The result is the larger of the old flag and index + 1, capped at the level count in the
    // second argument. Index 2 gives 3, which is below 5, so 5 stays; index 12 gives 13, which is
    // cut to 10.
    EXPECT_EQ(PersistentRecords::recordLevelCompleted(0, 10), 1);
    EXPECT_EQ(PersistentRecords::recordLevelCompleted(4, 10), 5);
    EXPECT_EQ(PersistentRecords::recordLevelCompleted(2, 10), 5);  // replaying an old level keeps progress
    EXPECT_EQ(PersistentRecords::recordLevelCompleted(9, 10), 10);
    EXPECT_EQ(PersistentRecords::recordLevelCompleted(12, 10), 10);  // never past the playable levels
    EXPECT_EQ(STUserDefault::getInstance()->getIntegerForKey("key_complete_flag", 0), 10);
    // Index 10 lies past the ten levels but still counts as open: the check is given no level
    // count, so callers have to keep the index in range.
    EXPECT_TRUE(PersistentRecords::isLevelOpen(10));

    PersistentRecords::setLevelModeCompleted("L03", 0);
    PersistentRecords::setLevelModeCompleted("L03", 2);
    PersistentRecords::setLevelModeCompleted("L03", 7);  // not a mode: nothing
    // The stars are the number of modes completed, here 0 and 2. The keys below show the modes by
    // number: 0 is picture, 1 silhouette and 2 word.
    EXPECT_EQ(PersistentRecords::levelStars("L03"), 2);
    EXPECT_TRUE(PersistentRecords::isLevelModeCompleted("L03", 2));
    EXPECT_FALSE(PersistentRecords::isLevelModeCompleted("L03", 1));
    EXPECT_TRUE(STUserDefault::getInstance()->getBoolForKey("key_level_picture_L03", false));
    EXPECT_TRUE(STUserDefault::getInstance()->getBoolForKey("key_level_word_L03", false));
    EXPECT_EQ(PersistentRecords::levelModeKey(1, "L03"), "key_level_silhouette_L03");

    PersistentRecords::setMusicVolume(0.25f);
    EXPECT_NE(xmlText().find("<key_music_volume>0.250000</key_music_volume>"), std::string::npos);
    EXPECT_FLOAT_EQ(PersistentRecords::getMusicVolume(), 0.25f);
}

TEST_F(RecordsTest, DeletingTheUserDataKeepsHintsAndRatingRecords) {
    // The values set here differ from the fresh defaults, such as 1 hint instead of 5, so a record
    // that was kept can be told from one that fell back.
    PersistentRecords::setCompleteFlag(4);
    PersistentRecords::updateHighScore("L01", 300);
    PersistentRecords::setSoundVolume(0.1f);
    PersistentRecords::setHintQuantity(1);
    PersistentRecords::setRateUsTimestamp(1234);
    PersistentRecords::setRateUsNever(false);
    PersistentRecords::setFirstPlayGame(false);

    // Fatal, because the checks below mean nothing unless the file was deleted.
    ASSERT_TRUE(STUserDefault::reset());  // the settings panel's delete command

    EXPECT_EQ(PersistentRecords::getCompleteFlag(), 0);
    // Passing 0 serves as a plain read: it can't raise a record, and it returns the stored best,
    // now 0 instead of 300.
    EXPECT_EQ(PersistentRecords::updateHighScore("L01", 0), 0);
    EXPECT_FLOAT_EQ(PersistentRecords::getSoundVolume(), 0.8f);
    EXPECT_EQ(PersistentRecords::getHintQuantity(), 1);
    EXPECT_EQ(PersistentRecords::getRateUsTimestamp(), 1234);
    EXPECT_FALSE(PersistentRecords::getRateUsNever());
    EXPECT_FALSE(PersistentRecords::isFirstPlayGame());
}

}  // namespace
