/*
 * Keeps a score, a hint count and a time in two stores, with base64 applied on the way in and out.
 * The score has a plain key and an encoded value, the hint count an encoded key and a plain
 * integer, and the time has both encoded. No copy is held here, so each call goes to its store.
 */
#include "utilities/EncryptDataHelper.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "utilities/Base64.h"
#include "utilities/STUserDefault.h"

namespace {

constexpr const char* kTag = "EncryptDataHelper";

// atoi/atol rules (blanks, sign, digits) without their overflow trap.
long decimalPrefix(const std::string& text) {
    errno = 0;
    return std::strtol(text.c_str(), nullptr, 10);
}

}  // namespace

int EncryptDataHelper::updateHighScore(const std::string& key, int score) {
    namespaceST::STUserDefault* store = namespaceST::STUserDefault::getInstance();
    if (!store) {
        engine::logLine(kTag, "The settings store can't be opened; the score %d is not kept", score);
        // Without a store the score is measured against a best of 0, as if no record existed.
        return score > 0 ? score : 0;
    }
    std::string stored = store->getStringForKey(key, "0");
    int best = 0;
    if (stored != "0") {
        // The bare "0" means no record, while real scores are encoded: 120 is stored as "MTIw" and
        // decoded back before parsing. A long can be wider than an int, hence the clamp that
        // follows.
        long v = decimalPrefix(base64_decode(stored));
        best = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v);
    }
    // An equal score isn't written again, and with no record a score of 0 or less returns 0.
    if (score <= best) return best;
    char text[16];
    std::snprintf(text, sizeof text, "%d", score);
    engine::logLine(kTag, " new record is %s", text);
    store->setStringForKey(key, base64_encode(std::string(text)));
    return score;
}

int EncryptDataHelper::getHintQuantity(const std::string& key) {
    return engine::KeyValueStore::getInstance().getIntegerForKey(base64_encode(key), kDefaultHintQuantity);
}

void EncryptDataHelper::setHintQuantity(const std::string& key, unsigned int quantity) {
    engine::KeyValueStore::getInstance().setIntegerForKey(base64_encode(key), int(quantity));
}

long EncryptDataHelper::getRateUsTimestamp(const std::string& key) {
    std::string stored = engine::KeyValueStore::getInstance().getStringForKey(base64_encode(key), "");
    std::string text = base64_decode(stored);
    if (text.empty()) return 0;
    return decimalPrefix(text);
}

void EncryptDataHelper::setRateUsTimestamp(const std::string& key, long seconds) {
    if (key.empty()) return;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", seconds);
    engine::KeyValueStore::getInstance().setStringForKey(base64_encode(key), base64_encode(std::string(text)));
}
