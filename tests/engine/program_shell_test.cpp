// The programs' shared shell: the argument reader in both option forms, the
// four shared options with a program's limits, the one size and seconds
// parsers, and the frame loop on the headless backend.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/headless/HeadlessRunner.h"
#include "engine/shell/CommandLine.h"
#include "engine/shell/FrameRun.h"
#include "engine/shell/ProgramShell.h"

namespace {

using namespace engine::shell;

// Both limits are inclusive: with 64 to 8192, "64x8192" passes while 63 and 8193 fail. A side is
// digits alone, so signs and blanks are refused, and 99999999999, too large for a 32-bit int, must
// be refused rather than wrapped into range.
TEST(ProgramShell, SizesWithinTheLimits) {
    const struct {
        const char* text;
        int minSide, maxSide;
        bool ok;
        int w, h;
    } cases[] = {
        {"1024x768", 1, 16384, true, 1024, 768},
        {"1024X768", 1, 16384, true, 1024, 768},
        {"1x1", 1, 16384, true, 1, 1},
        {"16384x16384", 1, 16384, true, 16384, 16384},
        {"16385x10", 1, 16384, false, 0, 0},
        {"0x768", 1, 16384, false, 0, 0},
        {"63x64", 64, 8192, false, 0, 0},
        {"64x8192", 64, 8192, true, 64, 8192},
        {"8193x64", 64, 8192, false, 0, 0},
        {"+10x10", 1, 16384, false, 0, 0},
        {"-10x10", 1, 16384, false, 0, 0},
        {" 10x10", 1, 16384, false, 0, 0},
        {"10x10 ", 1, 16384, false, 0, 0},
        {"10x", 1, 16384, false, 0, 0},
        {"x10", 1, 16384, false, 0, 0},
        {"1024", 1, 16384, false, 0, 0},
        {"1024x768x2", 1, 16384, false, 0, 0},
        {"99999999999x1", 1, 16384, false, 0, 0},
        {"", 1, 16384, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Reset for each row, so the zeros expected of a refused size show that nothing was
        // written.
        int w = 0, h = 0;
        EXPECT_EQ(parseSize(c.text, c.minSide, c.maxSide, w, h), c.ok);
        EXPECT_EQ(w, c.w);  // a refused size leaves both sides alone
        EXPECT_EQ(h, c.h);
    }
    EXPECT_EQ(sizeError("--frame", "12x", 1, 16384),
              "--frame takes WIDTHxHEIGHT in pixels (1 to 16384), such as 1024x768, not '12x'");
}

TEST(ProgramShell, Seconds) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0", true, 0},    {"2.5", true, 2.5}, {"3600", true, 3600}, {"3600.5", false, 0}, {"-1", false, 0},
        {"nan", false, 0}, {"inf", false, 0},  {"soon", false, 0},   {"2s", false, 0},     {"", false, 0},
    };
    // The limit of 3600 is itself allowed. "nan" and "inf" are rows of their own because the
    // standard number parsers accept both spellings, so a range check alone has to be written with
    // care for NaN.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double s = 0;
        EXPECT_EQ(parseSeconds(c.text, 3600, s), c.ok);
        EXPECT_DOUBLE_EQ(s, c.value);
    }
}

TEST(ProgramShell, ReaderTakesBothFormsAndSaysWhatIsWrong) {
    // One reader is walked from front to back, so the steps below depend on their order: each
    // next() moves to the following argument.
    CommandLine line({"--lang", "fr", "--out=a=b.png", "--flag", "file=x", "--flag=1"});
    std::string v;
    ASSERT_TRUE(line.next());
    EXPECT_TRUE(line.is("--lang"));
    // In the two-argument form value() also takes the argument after the option, which is why the
    // next() below lands on --out and not on "fr".
    ASSERT_TRUE(line.value(v));
    EXPECT_EQ(v, "fr");
    ASSERT_TRUE(line.next());
    EXPECT_TRUE(line.is("--out"));
    ASSERT_TRUE(line.value(v));
    EXPECT_EQ(v, "a=b.png");  // split at the first '=' only
    ASSERT_TRUE(line.next());
    EXPECT_TRUE(line.flag());
    ASSERT_TRUE(line.next());
    EXPECT_EQ(line.name(), "file=x");  // a bare argument keeps its '='
    EXPECT_FALSE(line.isOption());
    // unknown() reports false and leaves the message in error(), so a caller can return its result
    // directly.
    EXPECT_FALSE(line.unknown());
    EXPECT_EQ(line.error(), "unexpected argument 'file=x' (see --help)");
    ASSERT_TRUE(line.next());
    // The same option passed as a bare flag above; with "=1" attached, flag() refuses it instead
    // of ignoring the value.
    EXPECT_FALSE(line.flag());
    EXPECT_EQ(line.error(), "option --flag takes no value");
    EXPECT_FALSE(line.next());

    CommandLine last({"--after"});
    ASSERT_TRUE(last.next());
    // The option is the last argument, so there is nothing to take as its value.
    EXPECT_FALSE(last.value(v));
    EXPECT_EQ(last.error(), "option --after needs a value (see --help)");
}

TEST(ProgramShell, SharedOptionsFollowTheProgramsLimits) {
    const ShellLimits tool{.minSide = 64, .maxSide = 8192, .maxAfterSeconds = 3600};
    const struct {
        std::vector<std::string> args;
        Taken taken;
        const char* error;
    } cases[] = {
        {{"--screenshot", "a.png"}, Taken::Yes, ""},
        {{"--screenshot="}, Taken::Failed, "--screenshot needs a file name"},
        {{"--after", "2"}, Taken::Yes, ""},
        {{"--after", "4000"}, Taken::Failed, "--after takes a number of seconds from 0 to 3600, not '4000'"},
        {{"--frame=800x600"}, Taken::Yes, ""},
        {{"--frame", "32x32"}, Taken::Failed, "--frame takes WIDTHxHEIGHT in pixels (64 to 8192)"},
        {{"--help"}, Taken::Yes, ""},
        {{"-h"}, Taken::Yes, ""},
        {{"--help=yes"}, Taken::Failed, "option --help takes no value"},
        {{"--lang", "fr"}, Taken::No, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        CommandLine line(c.args);
        ShellOptions options;
        ASSERT_TRUE(line.next());
        EXPECT_EQ(takeShellOption(line, tool, options), c.taken);
        // rfind at position 0 tests for a prefix, so a row may give just the start of a message.
        // An empty string is a prefix of any text, so the rows with "" check the outcome alone.
        EXPECT_EQ(line.error().rfind(c.error, 0), 0u) << line.error();
    }

    CommandLine line({"--screenshot", "s.png", "--after=1.5", "--frame", "800X600", "--help"});
    // One options object collects the results of all the arguments, which shows that a later
    // option leaves the earlier ones in place.
    ShellOptions options;
    while (line.next()) ASSERT_EQ(takeShellOption(line, tool, options), Taken::Yes);
    EXPECT_EQ(options.screenshot, "s.png");
    EXPECT_DOUBLE_EQ(options.after, 1.5);
    EXPECT_EQ(options.frameWidth, 800);
    EXPECT_EQ(options.frameHeight, 600);
    EXPECT_TRUE(options.help);
}

TEST(ProgramShell, FramesForASpanAreRoundedAndAtLeastOne) {
    EXPECT_EQ(framesFor(0, 1.0 / 60), 1);
    EXPECT_EQ(framesFor(1, 1.0 / 60), 60);
    EXPECT_EQ(framesFor(0.5 / 60, 1.0 / 60), 1);
    // 2.1 divided by 1/60 need not come out as exactly 126 in floating point. Rounding gives 126
    // either way, where cutting off the fraction could give 125.
    EXPECT_EQ(framesFor(2.1, 1.0 / 60), 126);
}

TEST(ProgramShell, TheLoopRunsTheFramesAsked) {
    engine::HeadlessRunner run;
    std::vector<bool> lastFlags;
    // The empty second argument means nothing asks the loop to stop, so the count of 3 ends it,
    // and the callback sees `last` true on the third frame.
    EXPECT_EQ(runFrames(3, {}, [&](long, bool last) { lastFlags.push_back(last); }), 3);
    EXPECT_EQ(lastFlags, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(run.frame(), 3u);

    // Asked to stop: no further frame runs.
    int asked = 0;
    // With -1 no count ends the loop. The question comes before each frame: answers 1 to 4 are
    // false and let four frames run, the fifth is true and ends the loop before another.
    EXPECT_EQ(runFrames(-1, [&] { return ++asked > 4; }), 4);
    // The runner's counter carries on from the first loop: 3 + 4 = 7.
    EXPECT_EQ(run.frame(), 7u);
}

}  // namespace
