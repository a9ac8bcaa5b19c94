/*
 * Checks how the desktop host turns game requests into event lines, log lines and started
 * programs. The pure formatting helpers are tested first with a fixed time, so whole lines can be
 * compared. The host tests then swap in that clock and a spawner that only records argument
 * vectors, and each works in its own temporary folder that is deleted afterwards. The last tests
 * cover the file addresses of local pages and the real spawner, run with a harmless program.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "host/desktop/AddressOpener.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/EventJournal.h"
#include "host/desktop/FileAddress.h"

namespace fs = std::filesystem;
using host::Clock;

namespace {

// 2025-03-04T05:06:07.089Z
Clock::time_point fixedTime() { return Clock::time_point(std::chrono::milliseconds(1741064767089LL)); }

// Owns a fresh directory for one test and removes it with all its contents. The path is empty when
// the directory couldn't be made.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "host-test-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so it needs the writable buffer of
        // a non-const string.
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        // The error_code overload reports a failed removal without throwing, as a throw from a
        // destructor would end the program.
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A file that can't be opened gives an empty list, so a count check fails instead of the read.
// Binary mode leaves any carriage return visible at the end of a line.
std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(EventLine, ValueEventIsOneCompactObjectWithNameValueAndTime) {
    EXPECT_EQ(host::eventLine("game_hint", "", fixedTime()),
              R"({"name":"game_hint","value":"","time":"2025-03-04T05:06:07.089Z"})");
}

TEST(EventLine, ParametersKeepByteOrderOfKeys) {
    // Given out of order on purpose. In byte order "scene_ID" comes before "score" because they
    // first differ at 'e' < 'o'. The "time" parameter stays inside the nested object, apart from
    // the event's own time stamp.
    host::EventParameters p{{"time", "01:40"}, {"score", "1200"}, {"scene_ID", "3"}, {"game_mode", "word"}};
    EXPECT_EQ(host::eventLine("game_competed", p, fixedTime()),
              R"({"name":"game_competed","parameters":{"game_mode":"word","scene_ID":"3","score":"1200",)"
              R"("time":"01:40"},"time":"2025-03-04T05:06:07.089Z"})");
    EXPECT_EQ(host::eventLine("x", host::EventParameters{}, fixedTime()),
              R"({"name":"x","parameters":{},"time":"2025-03-04T05:06:07.089Z"})");
}

TEST(EventLine, EscapesTextAndStaysValidJsonOnBadUtf8) {
    // The literal is split before the "e" because that letter is a hex digit and would be read as
    // part of the \x9F escape.
    const std::string tricky =
        "say \"hi\"\\ \n\t\x01 Gr\xC3\xBC\xC3\x9F"
        "e \xF0\x9F\x8E\xAE";
    std::string line = host::eventLine(tricky, host::EventParameters{{"k\"ey", tricky}}, fixedTime());
    // One event takes one line of the file, so a raw newline inside a name or value would cut the
    // record in two.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["name"], tricky);
    EXPECT_EQ(j["parameters"]["k\"ey"], tricky);
    EXPECT_NE(line.find(R"(say \"hi\"\\ \n\t\u0001)"), std::string::npos) << line;

    // A byte that isn't UTF-8 becomes U+FFFD instead of breaking the line.
    std::string bad = host::eventLine("bad\xFF", "ok\xC3", fixedTime());
    auto b = nlohmann::json::parse(bad);
    EXPECT_EQ(b["name"], "bad\xEF\xBF\xBD");
    // C3 opens a two-byte sequence that the string cuts short, so a truncated character is
    // replaced as well, not only a byte that can never occur.
    EXPECT_EQ(b["value"], "ok\xEF\xBF\xBD");
}

TEST(EventLine, TimeIsUtcWithMilliseconds) {
    using std::chrono::milliseconds;
    EXPECT_EQ(host::utcTimestamp(Clock::time_point(milliseconds(0))), "1970-01-01T00:00:00.000Z");
    // Times before 1970 must round down to the second: -1 ms is second -1 plus 999 ms. Rounding
    // towards zero would give second 0 and a negative millisecond part.
    EXPECT_EQ(host::utcTimestamp(Clock::time_point(milliseconds(-1))), "1969-12-31T23:59:59.999Z");
    // 2000 is divisible by 400, so it has a leap day although it is a century year.
    EXPECT_EQ(host::utcTimestamp(Clock::time_point(milliseconds(951782400000LL))), "2000-02-29T00:00:00.000Z");
}

class DesktopHostTest : public ::testing::Test {
protected:
    // Returns a fresh copy that a test may change before building its host. The spawner captures
    // the fixture and claims success without starting anything, so such a host must not be used
    // after the fixture is gone.
    host::DesktopHostSettings settings() {
        host::DesktopHostSettings s;
        s.dataFolder = folder.path();
        s.spawner = [this](const std::vector<std::string>& argv) {
            spawned.push_back(argv);
            return true;
        };
        s.clock = fixedTime;
        return s;
    }

    TempFolder folder;
    std::vector<std::vector<std::string>> spawned;
    engine::LogCapture log;
};

TEST_F(DesktopHostTest, AppendsEventsToTheDataFolderAndTheLog) {
    {
        // The inner scope destroys the first host before the second is built on the same folder,
        // which stands for two runs of the game.
        host::DesktopHost h(settings());
        EXPECT_EQ(h.eventsPath(), (fs::path(folder.path()) / "analytics.jsonl").string());
        h.sendEvent("game_pause", "");
        h.sendEvent("play_mode_select", host::EventParameters{{"user_choice", "picture"}});
    }
    host::DesktopHost again(settings());  // a later run appends
    again.sendEvent("game_replay", "pause_page");

    auto lines = readLines(again.eventsPath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"name":"game_pause","value":"","time":"2025-03-04T05:06:07.089Z"})");
    EXPECT_EQ(nlohmann::json::parse(lines[1])["parameters"]["user_choice"], "picture");
    EXPECT_EQ(nlohmann::json::parse(lines[2])["value"], "pause_page");
    // The log gets the same JSON text as the file, behind an "[analytics] " tag.
    EXPECT_TRUE(std::find(log.tagged().begin(), log.tagged().end(), "[analytics] " + lines[2]) != log.tagged().end());
}

TEST_F(DesktopHostTest, MakesAMissingDataFolder) {
    auto s = settings();
    // Two levels are missing, so making only the last one wouldn't be enough.
    s.dataFolder = (fs::path(folder.path()) / "new" / "deeper").string();
    host::DesktopHost h(s);
    h.sendEvent("game_hint", "");
    EXPECT_EQ(readLines(h.eventsPath()).size(), 1u);
}

TEST_F(DesktopHostTest, UnwritableFolderLosesOnlyTheFileCopy) {
    // A regular file stands where the folder should be. Nothing can be created below it, whatever
    // rights the test runs with.
    std::string blocker = (fs::path(folder.path()) / "file").string();
    std::ofstream(blocker) << "not a folder";
    auto s = settings();
    s.dataFolder = blocker;
    host::DesktopHost h(s);
    h.sendEvent("game_hint", "");
    EXPECT_TRUE(log.contains("Can't"));
    EXPECT_TRUE(log.contains(R"({"name":"game_hint")"));

    auto none = settings();
    // An empty data folder means no events file at all: the path is empty and the event goes to
    // the log alone.
    none.dataFolder.clear();
    host::DesktopHost logOnly(none);
    EXPECT_TRUE(logOnly.eventsPath().empty());
    logOnly.sendEvent("more_games", "");
    EXPECT_TRUE(log.contains(R"({"name":"more_games")"));
}

TEST_F(DesktopHostTest, OpensOnlyWebAndMailAddressesByArgumentVector) {
    host::DesktopHost h(settings());
    // The scheme is matched without regard to case, and the address reaches the opener unchanged
    // as a single argument, so "$(reboot)" stays plain text.
    const std::vector<std::string> accepted = {"https://example.org/store?id=1&x=$(reboot)", "http://example.org",
                                               "HTTPS://EXAMPLE.ORG/", "mailto:someone@example.org",
                                               "MailTo:?subject=hi"};
    for (const std::string& url : accepted) h.openURL(url);
    ASSERT_EQ(spawned.size(), accepted.size());
    for (size_t i = 0; i < accepted.size(); ++i) {
        EXPECT_EQ(spawned[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
    }

    spawned.clear();
    // Beside other schemes and bare paths, these cover a missing host name, missing slashes,
    // whitespace and control characters inside the address, and a leading dash, which a program
    // could take for an option.
    const char* refused[] = {"",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "ftp://example.org/",
                             "http://",
                             "https:example.org",
                             "https://exa mple.org/",
                             "https://example.org/\n--help",
                             "https://example.org/\t",
                             "-https://example.org/",
                             "/usr/bin/xterm",
                             "example.org"};
    for (const char* url : refused) {
        // Cleared for each address, or the message for an earlier one would satisfy the check.
        log.clear();
        h.openURL(url);
        EXPECT_TRUE(log.contains("only http, https and mailto addresses are opened")) << url;
    }
    EXPECT_TRUE(spawned.empty());
}

TEST_F(DesktopHostTest, EmailShareOpensAMailtoAddress) {
    host::DesktopHost h(settings());
    h.sendEmail("A game & more", "Try it:\nhttps://example.org/?a=1#b");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0][0], "xdg-open");
    // A newline is sent as %0D%0A, the line break of mail. "&", "?" and "#" are encoded too, since
    // unencoded they would end the body field or start a fragment.
    EXPECT_EQ(spawned[0][1],
              "mailto:?subject=A%20game%20%26%20more&body=Try%20it%3A%0D%0Ahttps%3A%2F%2Fexample.org%2F%3Fa%3D1%23b");
}

TEST_F(DesktopHostTest, PolicyRatingAndNewsOpenTheirPageOrLog) {
    {
        // With no addresses configured, each request leaves one log line and starts nothing.
        host::DesktopHost h(settings());
        h.showPolicy();
        h.rateUs();
        h.doNewsBlast();
        h.hiddenRect();
        EXPECT_TRUE(spawned.empty());
        EXPECT_TRUE(log.contains("Privacy policy requested"));
        EXPECT_TRUE(log.contains("Rating prompt requested"));
        EXPECT_TRUE(log.contains("News pop-up requested"));
        EXPECT_TRUE(log.contains("Rectangle view hidden"));
    }
    auto s = settings();
    s.opener = "my-opener";
    s.policyUrl = "https://example.org/privacy";
    s.ratingUrl = "https://example.org/rate";
    s.newsUrl = "file:///tmp/news.html";  // refused like any other non-web address
    host::DesktopHost h(s);
    h.showPolicy();
    h.rateUs();
    h.doNewsBlast();
    // Three requests but two programs: the news address was refused because of its scheme.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"my-opener", "https://example.org/privacy"}));
    EXPECT_EQ(spawned[1], (std::vector<std::string>{"my-opener", "https://example.org/rate"}));
}

TEST_F(DesktopHostTest, PrivacyPolicyOpensTheShippedPageAsAFileAddress) {
    const fs::path page = fs::path(folder.path()) / "ui 1024" / "ui-fr" / "privacy-policy.html";
    fs::create_directories(page.parent_path());
    std::ofstream(page) << "<html></html>";
    std::string asked;  // the page is looked up when the player asks, not before
    auto s = settings();
    // Captures the variable by reference, so the host sees the value it has when showPolicy runs;
    // it is still empty while the host is built.
    s.policyPage = [&] { return asked; };
    host::DesktopHost h(s);

    asked = page.string();
    h.showPolicy();
    ASSERT_EQ(spawned.size(), 1u);
    // The space in "ui 1024" becomes %20, while the slashes between segments stay as they are.
    const std::string expected = "file://" + fs::path(folder.path()).string() + "/ui%201024/ui-fr/privacy-policy.html";
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", expected}));

    // A page that isn't there, a folder, or no path: one line, nothing started.
    for (const std::string& missing :
         {(fs::path(folder.path()) / "gone.html").string(), folder.path(), std::string()}) {
        log.clear();
        asked = missing;
        h.showPolicy();
        EXPECT_TRUE(log.contains("Privacy policy: no page")) << missing;
    }
    EXPECT_EQ(spawned.size(), 1u);

    // A configured web page wins over the shipped one.
    s.policyUrl = "https://example.org/privacy";
    // These settings still carry the page lookup, and it would now find a real file, so only
    // precedence can explain the web address.
    host::DesktopHost web(s);
    asked = page.string();
    web.showPolicy();
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[1][1], "https://example.org/privacy");
}

TEST(LocalPageAddress, EncodesEachSegmentOfTheAbsolutePath) {
    TempFolder folder;
    // Each UTF-8 byte is encoded on its own: the two bytes C3 A9 become %C3%A9. The ";", "$" and
    // parentheses are encoded as well.
    const fs::path odd = fs::path(folder.path()) / "a b&c" / "\xC3\xA9t\xC3\xA9;$(x).html";
    fs::create_directories(odd.parent_path());
    std::ofstream(odd) << "x";
    EXPECT_EQ(host::localPageAddress(odd.string()),
              "file://" + folder.path() + "/a%20b%26c/%C3%A9t%C3%A9%3B%24%28x%29.html");
    // Relative paths are made absolute; the address is one argument with no space.
    const fs::path before = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the folder is
    // deleted and other tests run.
    fs::current_path(odd.parent_path());
    EXPECT_EQ(host::localPageAddress("\xC3\xA9t\xC3\xA9;$(x).html"), host::localPageAddress(odd.string()));
    fs::current_path(before);
    EXPECT_EQ(host::localPageAddress(""), "");
    EXPECT_EQ(host::localPageAddress(folder.path()), "");
    EXPECT_EQ(host::localPageAddress(folder.path() + "/missing.html"), "");
}

TEST(SpawnDetached, StartsAProgramWithoutAShellAndReportsFailure) {
    engine::LogCapture log;
    // A shell would split this at ";" and run the "$(false)" part; here it is one plain argument,
    // which "true" ignores.
    EXPECT_TRUE(host::spawnDetached({"true", "https://example.org/?a=1;b=$(false)"}));
    // A program that can't be started must be reported to the caller as false, not only in the
    // log.
    EXPECT_FALSE(host::spawnDetached({"/nonexistent/opener", "https://example.org/"}));
    EXPECT_TRUE(log.contains("Can't start /nonexistent/opener"));
    EXPECT_FALSE(host::spawnDetached({}));

    // The real opener path of the desktop host, with a harmless program.
    host::DesktopHostSettings s;
    // No spawner is set, so the host uses its built-in one. Opening an address successfully logs
    // nothing, hence the empty capture below.
    s.opener = "true";
    host::DesktopHost h(s);
    log.clear();
    h.openURL("https://example.org/");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
