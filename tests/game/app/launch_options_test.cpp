// The game's command line and the language taken from the locale.

#include <gtest/gtest.h>

#include <filesystem>

#include "LaunchOptions.h"

namespace {

// Feeds argument lists to the command-line parser and compares either the options it returns or
// the reason it gives for refusing them. This helper returns an empty optional for a refused line
// and copies the message out only when the caller passes a string for it. The resources folder,
// the locale rule and the usage text are checked by direct calls. The tests share no state, so
// their order does not matter.
std::optional<LaunchOptions> parse(std::vector<std::string> args, std::string* errorOut = nullptr) {
    std::string error;
    auto o = parseLaunchOptions(args, error);
    if (errorOut) *errorOut = error;
    return o;
}

TEST(LaunchOptions, DefaultResourcesAreTheBuildsResourcesFolder) {
    // The tests run from build/bin, like the game.
    const std::string folder = defaultResourcesFolder();
    // Guards the next line: for a folder shorter than 10 characters the unsigned subtraction would
    // wrap round and substr would throw instead of failing the check.
    ASSERT_GE(folder.size(), std::string("/Resources").size());
    EXPECT_EQ(folder.substr(folder.size() - 10), "/Resources");
    // The link /proc/self/exe is resolved to the test program itself. For build/bin/x the two
    // parent steps give build, so the expected folder is build/Resources, beside bin and
    // independent of the current directory.
    EXPECT_EQ(std::filesystem::path(folder).parent_path(),
              std::filesystem::canonical("/proc/self/exe").parent_path().parent_path());
}

TEST(LaunchOptions, TheTestersOptions) {
    auto d = parse({});
    // Reading through an empty optional is undefined, so a refused line has to end the test here.
    ASSERT_TRUE(d);
    EXPECT_EQ(d->level, 0);
    EXPECT_FALSE(d->seed);
    EXPECT_TRUE(d->input.empty());
    EXPECT_TRUE(d->recordInput.empty());

    // An option's value may follow as the next argument or after an equals sign, and a value with
    // a space in it is one argument. The seed is 2^64 - 1, the largest value of 64 unsigned bits,
    // so it must not pass through a signed or floating type on the way.
    auto o = parse({"--level", "12", "--mode=silhouette", "--seed", "18446744073709551615", "--input", "a b.input",
                    "--screenshot", "last.png"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->level, 12);
    EXPECT_EQ(o->mode, SearchMode::Silhouette);
    EXPECT_EQ(o->seed, 18446744073709551615ull);
    EXPECT_EQ(o->input, "a b.input");
    EXPECT_FALSE(o->hasAfter());  // the script's end ends the screenshot's run

    // Zero is accepted as a seed like other numbers; only the text decides whether a seed is
    // valid.
    auto seedZero = parse({"--seed=0", "--record-input", "r.input"});
    ASSERT_TRUE(seedZero);
    EXPECT_EQ(seedZero->seed, 0u);
    EXPECT_EQ(seedZero->recordInput, "r.input");
    for (const char* mode : {"picture", "silhouette", "word"})
        EXPECT_TRUE(parse({"--level", "1", "--mode", mode})) << mode;
    // A level is plain digits: a sign, a decimal point, a leading blank, an empty text and a
    // number as large as 1000001 are refused.
    for (const char* level : {"+1", "1.0", " 1", "1000001", ""})
        EXPECT_FALSE(parse({"--level", level, "--mode", "word"})) << level;
    // Hexadecimal, exponent and signed forms are refused, and so is the twenty-digit number: it
    // lies above 2^64 - 1 and must not wrap round to some other seed.
    for (const char* seed : {"", "0x10", "1e3", "+5", "99999999999999999999"})
        EXPECT_FALSE(parse({"--seed", seed})) << seed;
}

TEST(LaunchOptions, DefaultsAndEveryOption) {
    auto d = parse({});
    ASSERT_TRUE(d);
    EXPECT_EQ(d->resources, "");  // main() falls back on defaultResourcesFolder()
    EXPECT_EQ(d->platform, engine::Platform::Desktop);
    EXPECT_EQ(d->effectiveWindowWidth(), 1024);
    EXPECT_EQ(d->effectiveFrameHeight(), 768);
    EXPECT_FALSE(d->hasAfter());

    // "IPad" and the capital X in "1024X768" show that platform names and sizes are read without
    // regard to case. Frame and window differ here, so each effective size has to come from its
    // own option.
    auto o = parse({"--resources", "res", "--data-dir=/tmp/d", "--lang", "pt_BR", "--platform", "IPad", "--frame",
                    "2048x1536", "--window", "1024X768", "--after", "2.5", "--screenshot", "shot.png"});
    ASSERT_TRUE(o);
    EXPECT_EQ(o->resources, "res");
    EXPECT_EQ(o->dataDir, "/tmp/d");
    EXPECT_EQ(o->language, "pt_BR");
    EXPECT_EQ(o->platform, engine::Platform::IPad);
    EXPECT_EQ(o->effectiveFrameWidth(), 2048);
    EXPECT_EQ(o->effectiveFrameHeight(), 1536);
    EXPECT_EQ(o->effectiveWindowWidth(), 1024);
    EXPECT_DOUBLE_EQ(o->after, 2.5);
    EXPECT_EQ(o->screenshot, "shot.png");

    // A frame alone sizes the window too; a window alone is the frame.
    auto f = parse({"--frame", "2560x1600", "--headless"});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->effectiveWindowWidth(), 2560);
    EXPECT_TRUE(f->headless);
    auto w = parse({"--window", "800x600", "--fullscreen"});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->effectiveFrameWidth(), 800);
    EXPECT_TRUE(w->fullscreen);

    // The help option does not cut the parsing short: an unknown option behind it still makes the
    // line fail, while the option alone yields options with help set.
    auto h = parse({"--help", "--bogus-after-help-is-still-checked"});
    EXPECT_FALSE(h);
    EXPECT_TRUE(parse({"--help"})->help);
}

TEST(LaunchOptions, BadCommandLinesGiveOneLineReasons) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Some rows look alike but fail for different reasons. "0x768" is a width of zero, not a
    // hexadecimal number; "1024x768x2" starts well but has text left over; "-1" is taken as the
    // value of --after and then refused for its sign; "nan" is refused although the C library's
    // number parsing accepts it. The last rows hold combinations and empty or surplus values.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frame"}, "option --frame needs a value"},
        {{"--frame", "1024"}, "--frame takes WIDTHxHEIGHT"},
        {{"--frame", "0x768"}, "--frame takes WIDTHxHEIGHT"},
        {{"--window", "-5x3"}, "--window takes WIDTHxHEIGHT"},
        {{"--window", "99999x3"}, "--window takes WIDTHxHEIGHT"},
        {{"--frame", "1024x768x2"}, "--frame takes WIDTHxHEIGHT"},
        {{"--platform", "amiga"}, "--platform takes android, iphone, ipad or desktop, not 'amiga'"},
        {{"--lang", "f"}, "--lang takes a language code"},
        {{"--lang", "french"}, "--lang takes a language code"},
        {{"--after", "soon"}, "--after takes a number of seconds"},
        {{"--after", "-1"}, "--after takes a number of seconds"},
        {{"--after", "nan"}, "--after takes a number of seconds"},
        {{"--screenshot", "x.png"}, "--screenshot needs --after SECONDS"},
        {{"--screenshot", "x.png", "--after", "1", "--headless"}, "leave out --headless"},
        {{"--fullscreen", "--headless"}, "--fullscreen needs a window"},
        {{"--headless=yes"}, "option --headless takes no value"},
        {{"--resources", ""}, "--resources needs a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.args, &error)) << c.reason;
        // The reason only has to occur somewhere in the message, so the wording around it may
        // change without breaking the row.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// The three arguments are tried in order, and a null or empty one counts as not set. The first one
// set decides alone, and its text is cut at the dot: "pt_BR.UTF-8@euro" gives "pt_BR". C, POSIX
// and a text that does not start with letters, such as "12_34", give "en".
TEST(LaunchOptions, LanguageComesFromTheFirstLocaleVariableSet) {
    EXPECT_EQ(languageFromLocale("fr_FR.UTF-8", "de_DE", "it_IT"), "fr_FR");
    EXPECT_EQ(languageFromLocale("", "de_DE.UTF-8", "it_IT"), "de_DE");
    EXPECT_EQ(languageFromLocale(nullptr, nullptr, "pt_BR.UTF-8@euro"), "pt_BR");
    EXPECT_EQ(languageFromLocale(nullptr, nullptr, "ja"), "ja");
    EXPECT_EQ(languageFromLocale(nullptr, nullptr, nullptr), "en");
    EXPECT_EQ(languageFromLocale("C", "fr_FR", nullptr), "en");  // LC_ALL wins, even as C
    EXPECT_EQ(languageFromLocale(nullptr, nullptr, "C.UTF-8"), "en");
    EXPECT_EQ(languageFromLocale(nullptr, nullptr, "POSIX"), "en");
    EXPECT_EQ(languageFromLocale(nullptr, nullptr, "12_34"), "en");
}

TEST(LaunchOptions, UsageListsEveryOption) {
    const std::string usage = launchUsage();
    // The names are written out by hand, so an option added to the parser is only looked for in
    // the usage text once it is added here too.
    for (const char* option : {"--resources", "--data-dir", "--lang", "--platform", "--frame", "--window",
                               "--fullscreen", "--headless", "--screenshot", "--after", "--help"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
