/*
 * Checks how a resource name turns into a path, how whole files are read and where the writable
 * folder lies. Relative names are tried in each search path in order and then in the resources
 * root, and a name that would climb out is refused with a log line, while absolute paths are taken
 * as they are. The lookup tests share a small resource tree built anew for each of them. The
 * writable folder tests use a FileUtils of their own and put back the environment they change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "../../support/TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

using engine::FileUtils;
using engine::LogCapture;
using testsupport::TempDir;

namespace {

// A resource tree laid out like the game's: two profile folders, each with a
// French folder, and a few files that exist in some of them only.
class ResourceTree : public ::testing::Test {
protected:
    // Each strings.csv names its own folder in its content, so a read tells which copy was found.
    // The search order is the French folder of the first profile, that profile, and then the same
    // pair of the second profile.
    void SetUp() override {
        write("ui-1024X768/ui-fr/strings/strings.csv", "fr-1024");
        write("ui-1024X768/strings/strings.csv", "1024");
        write("ui-2048X1536/ui-fr/strings/strings.csv", "fr-2048");
        write("ui-2048X1536/strings/strings.csv", "2048");
        write("ui-1024X768/maps/Description.csv", "desc-1024");
        write("ui-2048X1536/ui-fr/fonts/font.ttf", "font-fr-2048");
        write("ui-2048X1536/maps/L01/DisplayName.csv", "names-2048");
        write("ui-1024X768/privacy-policy.png", "policy");
        write("top.txt", "top");
        files.setResourceRoot(base.file("res"));
        files.setSearchPaths({"ui-1024X768/ui-fr", "ui-1024X768", "ui-2048X1536/ui-fr", "ui-2048X1536"});
    }

    void write(std::string_view relative, std::string_view bytes) { base.write("res/" + std::string(relative), bytes); }
    std::string full(std::string_view relative) const { return base.file("res/" + std::string(relative)); }

    TempDir base;  // the resources root is base/res, so base itself is "outside"
    FileUtils files;
};

// The folders are tried in order until one has the file. "maps/L01/DisplayName.csv" is found only
// in the fourth, and "top.txt" in none of the four, so it comes from the root.
TEST_F(ResourceTree, LooksUpAlongTheSearchPathsThenInTheRoot) {
    struct Case {
        const char* name;
        const char* expected;  // relative to the root, "" for not found
    } cases[] = {
        {"strings/strings.csv", "ui-1024X768/ui-fr/strings/strings.csv"},  // language folder first
        {"maps/Description.csv", "ui-1024X768/maps/Description.csv"},
        {"fonts/font.ttf", "ui-2048X1536/ui-fr/fonts/font.ttf"},  // other profile's language folder
        {"maps/L01/DisplayName.csv", "ui-2048X1536/maps/L01/DisplayName.csv"},
        {"ui-1024X768/privacy-policy.png", "ui-1024X768/privacy-policy.png"},  // in the root itself
        {"top.txt", "top.txt"},
        {"./maps/../maps/Description.csv", "ui-1024X768/maps/Description.csv"},  // folds inside the name
        {"missing.png", ""},
        {"strings", ""},  // a folder is not a file
        {"", ""},
    };
    for (const Case& c : cases) {
        // A name that isn't found gives an empty path, and isFileExist must agree with that in
        // each case.
        std::string expected = *c.expected ? full(c.expected) : "";
        EXPECT_EQ(files.fullPathForFilename(c.name), expected) << c.name;
        EXPECT_EQ(files.isFileExist(c.name), *c.expected != 0) << c.name;
    }
}

TEST_F(ResourceTree, RefusesNamesThatClimbOutWithALogLine) {
    // The file really exists, so an empty result for its name comes from the refusal and not from
    // a missing file.
    base.write("outside-secret.txt", "secret");  // beside the resources root
    // What counts is where the name ends up: "a/../../outside-secret.txt" goes one folder down and
    // two up, so it leaves the root. The last name has 19 characters, a NUL and 7 more, hence the
    // length 27; without it the string would end at the NUL and be a harmless name.
    const std::string climbing[] = {
        "../outside-secret.txt",
        "a/../../outside-secret.txt",
        "ui-1024X768/../../outside-secret.txt",
        "./../outside-secret.txt",
        "strings/../../../x",
        "..",
        std::string("strings/strings.csv\0../../x", 27),  // NUL byte
    };
    // Each name gets its own log capture, so a refusal of an earlier name can't satisfy the check
    // for this one.
    for (const std::string& name : climbing) {
        LogCapture log;
        EXPECT_EQ(files.fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files.isFileExist(name)) << name;
        EXPECT_TRUE(log.contains("Refusing")) << name;
        EXPECT_FALSE(files.getDataFromFile(name).has_value()) << name;
    }
}

TEST_F(ResourceTree, AbsolutePathsPassThrough) {
    std::string path = full("ui-1024X768/maps/Description.csv");
    EXPECT_EQ(files.fullPathForFilename(path), path);
    EXPECT_TRUE(files.isFileExist(path));
    EXPECT_EQ(files.getStringFromFile(path).value_or(""), "desc-1024");
    // An absolute path comes back even if nothing is there, so a non-empty result doesn't prove
    // that the file exists; isFileExist does.
    EXPECT_EQ(files.fullPathForFilename(full("nothing-here")), full("nothing-here"));
    // The program's own paths may hold "..": they are not resource names.
    std::string climbing = full("ui-1024X768/../ui-1024X768/maps/Description.csv");
    EXPECT_EQ(files.fullPathForFilename(climbing), climbing);
    EXPECT_TRUE(files.isFileExist(climbing));
    EXPECT_FALSE(files.isFileExist(full("nothing-here")));
}

// The first read fills the cache with the French file. If the entry outlived the change of search
// paths, the second read would still give "fr-1024".
TEST_F(ResourceTree, NewSearchPathsClearTheCache) {
    EXPECT_EQ(files.getStringFromFile("strings/strings.csv").value_or(""), "fr-1024");
    files.setSearchPaths({"ui-2048X1536", "ui-1024X768"});
    EXPECT_EQ(files.getStringFromFile("strings/strings.csv").value_or(""), "2048");
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"ui-2048X1536", "ui-1024X768"}));
}

TEST_F(ResourceTree, SearchPathsThatLeaveTheRootAreDropped) {
    LogCapture log;
    // Only the two climbing entries are dropped; the others keep their order and spelling. The
    // 2048 folder has no maps/Description.csv, so the lookup below has to go through the absolute
    // entry.
    files.setSearchPaths({"../elsewhere", "ui-2048X1536", "a/../../b", full("ui-1024X768")});
    EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{"ui-2048X1536", full("ui-1024X768")}));
    EXPECT_TRUE(log.contains("Refusing search path \"../elsewhere\""));
    EXPECT_TRUE(log.contains("Refusing search path \"a/../../b\""));
    // An absolute entry is a folder of its own.
    EXPECT_EQ(files.fullPathForFilename("maps/Description.csv"), full("ui-1024X768/maps/Description.csv"));
}

TEST_F(ResourceTree, WholeFileReads) {
    write("ui-1024X768/empty.txt", "");
    // The length 4 keeps the NUL inside the content; the byte 0xff shows that the data is not
    // treated as text.
    write("ui-1024X768/bytes.bin", std::string("a\0b\xff", 4));
    auto bytes = files.getDataFromFile("bytes.bin");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'a', 0, 'b', 0xff}));

    auto empty = files.getDataFromFile("empty.txt");
    ASSERT_TRUE(empty.has_value());  // empty, not missing
    EXPECT_TRUE(empty->empty());

    LogCapture log;
    EXPECT_FALSE(files.getDataFromFile("nothing.txt").has_value());
    EXPECT_TRUE(log.contains("File not found: nothing.txt"));

    // The limit of 3 is one less than the 4 bytes of bytes.bin, so the file that was read above is
    // now refused whole, not cut short.
    files.setMaxReadSize(3);
    log.clear();
    EXPECT_FALSE(files.getDataFromFile("bytes.bin").has_value());
    EXPECT_TRUE(log.contains("too large"));
}

// At the root a surplus ".." is dropped, while in a relative path it is kept, as there is no
// telling what it climbs out of. joinInside gives no value when the result would leave the folder;
// the "?" stands for that case, so a wrong refusal fails the comparison.
TEST(FileUtilsPaths, LexicalHelpers) {
    EXPECT_EQ(FileUtils::normalize("a/./b/../c"), "a/c");
    EXPECT_EQ(FileUtils::normalize("/x/../../y"), "/y");
    EXPECT_EQ(FileUtils::normalize("../a"), "../a");
    EXPECT_EQ(FileUtils::directoryOf("maps/L01/L01.tmx"), "maps/L01/");
    EXPECT_EQ(FileUtils::directoryOf("L01.tmx"), "");
    EXPECT_EQ(FileUtils::joinInside("/r", "a/b/../c").value_or("?"), "/r/a/c");
    EXPECT_FALSE(FileUtils::joinInside("/r", "a/../../c").has_value());
    EXPECT_FALSE(FileUtils::joinInside("/r", "/etc/passwd").has_value());
    // A bare file's folder is "": what is beside it stays relative, not at "/".
    EXPECT_EQ(FileUtils::joinInside("", "a/b.png").value_or("?"), "a/b.png");
    EXPECT_EQ(FileUtils::joinInside(FileUtils::directoryOf("fire.plist"), "fire.png").value_or("?"), "fire.png");
}

// The environment is the process's: put back what a test changed.
class EnvGuard {
public:
    // The old value is copied at once, since the pointer from getenv may no longer be valid after
    // a later setenv.
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v;
    }
    // A variable that wasn't set before is removed again; setting it to an empty string would not
    // be the same state.
    ~EnvGuard() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    // Without a value the variable was not set at all, which differs from being set to an empty
    // string.
    std::optional<std::string> old_;
};

TEST(FileUtilsWritable, AFolderGivenOnTheCommandLineIsCreatedOnDemand) {
    TempDir tmp;
    FileUtils files;
    // Setting the path creates nothing yet. The first getWritablePath makes the folder with its
    // missing parents and returns it with a slash at the end.
    files.setWritablePath(tmp.file("data/deeper"));
    EXPECT_FALSE(FileUtils::isDirectoryExist(tmp.file("data/deeper")));
    EXPECT_EQ(files.getWritablePath(), tmp.file("data/deeper/"));
    EXPECT_TRUE(FileUtils::isDirectoryExist(tmp.file("data/deeper")));
}

TEST(FileUtilsWritable, DefaultsFollowXdgThenHome) {
    // Both guards are made before the first setenv, so they hold the values the process came with
    // and restore them even when a check fails.
    EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
    TempDir tmp;
    FileUtils files;

    ::setenv("XDG_DATA_HOME", tmp.file("xdg").c_str(), 1);
    EXPECT_EQ(files.getWritablePath(), tmp.file("xdg/zandrel/"));
    EXPECT_TRUE(FileUtils::isDirectoryExist(tmp.file("xdg/zandrel")));

    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);  // only absolute values count
    ::setenv("HOME", tmp.file("home").c_str(), 1);
    // The same object follows the changed environment, so the default is worked out at each call
    // and not remembered from the first one.
    EXPECT_EQ(files.getWritablePath(), tmp.file("home/.local/share/zandrel/"));

    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileUtils::defaultWritablePath(), tmp.file("home/.local/share/zandrel/"));

    // A path set explicitly takes precedence over both variables.
    files.setWritablePath(tmp.file("chosen"));
    EXPECT_EQ(files.getWritablePath(), tmp.file("chosen/"));
    files.setWritablePath("");  // back to the default
    EXPECT_EQ(files.getWritablePath(), tmp.file("home/.local/share/zandrel/"));
}

TEST(FileUtilsWritable, AFolderThatCantBeCreatedIsLogged) {
    TempDir tmp;
    // A plain file stands where a parent folder is needed, so the folder can't be made. The path
    // is returned all the same, and the log line is the only sign of the failure.
    tmp.write("plain-file", "x");
    FileUtils files;
    files.setWritablePath(tmp.file("plain-file/sub"));
    LogCapture log;
    EXPECT_EQ(files.getWritablePath(), tmp.file("plain-file/sub/"));
    EXPECT_TRUE(log.contains("Can't create the writable folder"));
}

}  // namespace
