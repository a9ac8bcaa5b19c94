#pragma once
// Records kept in base64 form: the best score of a level in the game's XML
// store, and the hints left and the rating-request time in the engine's
// key-value store under base64-encoded keys.

#include <string>

class EncryptDataHelper {
public:
    // The best score under `key` after offering `score`: a better score is
    // stored (base64 of its "%d" text) and returned, otherwise the stored best
    // is returned and nothing is written.
    static int updateHighScore(const std::string& key, int score);

    // Hints left, under base64(key) in the engine store; 5 when absent.
    static int getHintQuantity(const std::string& key);
    static void setHintQuantity(const std::string& key, unsigned int quantity);

    // Seconds since the epoch, stored as base64 of the "%ld" text under
    // base64(key); 0 when absent or when the text decodes to nothing. An
    // empty key stores nothing.
    static long getRateUsTimestamp(const std::string& key);
    static void setRateUsTimestamp(const std::string& key, long seconds);

    static constexpr int kDefaultHintQuantity = 5;
};
