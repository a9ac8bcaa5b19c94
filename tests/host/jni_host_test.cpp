// The JNI host against a real Java VM. The VM is made once per test process
// (a process can hold only one) with the class path of the Java stand-ins,
// which record what they receive (tests/host/java).

#include <gtest/gtest.h>
#include <jni.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "host/AnalyticsEvents.h"
#include "host/RectManager.h"
#include "host/STSystemFunction.h"
#include "host/jni/JniContext.h"
#include "host/jni/JniHost.h"
#include "host/jni/NewBlastJNI.h"
#include "host/jni/SystemFunctionJNI.h"
#include "host/jni/SystemFunctionManager.h"

// System.loadLibrary("zandrel_host") in the stand-ins finds this in the
// executable and takes the library as linked in: the VM then binds their
// natives to the Java_... functions exported by the host bridge.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_zandrel_host(JavaVM* vm, void*) {
    // Loading the library stores the VM in the bridge's one process-wide slot, the same slot that
    // the fixture sets and some tests clear.
    host::jni::setJavaVM(vm);
    // A library linked into the executable has to report at least version 1.8 here, or the VM
    // refuses the load.
    return JNI_VERSION_1_8;
}

#if defined(__SANITIZE_ADDRESS__)
// GCC defines __SANITIZE_ADDRESS__, Clang answers through __has_feature. The second check is
// nested because a preprocessor without __has_feature couldn't parse the call.
#define HOST_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HOST_TEST_ASAN 1
#endif
#endif
#if defined(HOST_TEST_ASAN)
// The sanitizer build: the VM takes SIGSEGV for its own null checks and
// safepoints, so the address sanitizer must leave that signal to it, and the
// VM keeps blocks that it never frees, which are not ours to report. These
// are the built-in defaults of this executable (read when the sanitizer
// starts, before main; ASAN_OPTIONS and LSAN_OPTIONS still override them).
extern "C" const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }
// Keeps the leak checker from listing the matched suppressions after each run.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
extern "C" const char* __lsan_default_suppressions() {
    // Each entry hides the leaks whose allocation stack passes through that library, so blocks
    // allocated by the test's own code alone are still reported.
    return "leak:libjvm.so\n"
           "leak:libjli.so\n"
           "leak:libjava.so\n"
           "leak:libjimage.so\n"
           "leak:libzip.so\n"
           "leak:libnio.so\n"
           "leak:libnet.so\n";
}
#endif

namespace {

// Non-null exactly while a VM is alive: testVm sets it, and the global environment clears it after
// the last test.
JavaVM* g_vm = nullptr;

// Makes the VM on the first call and hands out the same one afterwards. The calling thread becomes
// attached to the VM, which the fixture relies on when it asks for its JNIEnv.
JavaVM* testVm() {
    if (g_vm) return g_vm;
    // The options hold a bare pointer into this string, so it has to live until JNI_CreateJavaVM
    // has returned.
    std::string classPath = std::string("-Djava.class.path=") + HOST_TEST_CLASSPATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},  // the VM checks every JNI call we make
        {const_cast<char*>("-Xrs"), nullptr},         // leaves SIGINT, SIGTERM and SIGQUIT alone
        {const_cast<char*>("-Xmx64m"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(std::size(options));
    args.options = options;
    // An option that the VM doesn't know makes the creation fail, so the JNI checks can't be
    // dropped unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    // A failed creation puts the pointer back to null, so that the early return above and the
    // teardown can take non-null to mean a live VM.
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) g_vm = nullptr;
    // The embedding's part: tell the bridge which VM it lives in.
    host::jni::setJavaVM(g_vm);
    return g_vm;
}

// Destroys the VM, if a test made one, when all tests have run.
class JavaVmEnvironment : public ::testing::Environment {
public:
    // Takes the VM away from the bridge before destroying it, so that the bridge doesn't keep a
    // pointer to a dead VM.
    void TearDown() override {
        if (!g_vm) return;
        host::jni::setJavaVM(nullptr);
        g_vm->DestroyJavaVM();
        g_vm = nullptr;
    }
};
// The variable exists for its initialiser, which registers the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

using Call = std::vector<std::u16string>;

// With -Xcheck:jni the VM writes its complaints about our JNI use (a call
// with an exception pending, an unchecked exception, too many local
// references) to standard output. A test's output goes to a file while it
// runs, is echoed afterwards, and such a complaint fails the test.
class StdoutCapture {
public:
    // Redirects file descriptor 1 itself rather than a C or C++ stream, so output that bypasses
    // this program's stdio is caught too. The flush comes first so that text buffered earlier
    // still goes to the real output and not into the file.
    void start() {
        std::fflush(stdout);
        file_ = std::tmpfile();
        // Also serves as the state: -1 means that nothing is redirected, because the temporary
        // file or the duplicate could not be made, and stop() then returns an empty string.
        saved_ = file_ ? dup(STDOUT_FILENO) : -1;
        if (saved_ >= 0) dup2(fileno(file_), STDOUT_FILENO);
    }
    // Puts the real output back and returns what was written since start(). A second call finds
    // saved_ at -1 and returns nothing.
    std::string stop() {
        std::string out;
        if (saved_ < 0) return out;
        // Has to happen while descriptor 1 still leads to the file, or buffered text would land in
        // the real output and be missing from the result.
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
        saved_ = -1;
        // The duplicated descriptor shares its file offset with file_, so after the writes the
        // position is at the end of the text.
        std::rewind(file_);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) out.append(buffer, n);
        std::fclose(file_);
        file_ = nullptr;
        return out;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Copies the UTF-16 units by length, because the array from GetStringChars need not end in a NUL
// and the text may contain some. A null reference becomes a visible marker, so an expected empty
// string can't be met by a null one.
std::u16string text(JNIEnv* env, jstring s) {
    if (!s) return u"<null>";
    const jchar* chars = env->GetStringChars(s, nullptr);
    std::u16string out(reinterpret_cast<const char16_t*>(chars), size_t(env->GetStringLength(s)));
    env->ReleaseStringChars(s, chars);
    return out;
}

class JniHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starts before the VM is made, so that complaints during its creation are captured as
        // well.
        vmOutput.start();
        ASSERT_NE(testVm(), nullptr) << "can't create a Java VM";
        // Needed for every test, since testVm returns early once the VM exists and doesn't set it
        // again.
        host::jni::setJavaVM(g_vm);
        // GetEnv only answers for a thread that is attached. This works because the tests run on
        // the thread that created the VM.
        ASSERT_EQ(g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8), JNI_OK);
        host::installHost(std::make_unique<host::JniHost>());
        // Throws away calls left in the recorder, so that a test sees just its own.
        takeCalls();
    }

    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp has failed. Without an env there is nothing to
        // release on the Java side, but the output still has to be given back.
        if (!env) {
            std::cout << vmOutput.stop();
            return;
        }
        // A test that clears the VM may have ended early, before it was set again.
        host::jni::setJavaVM(g_vm);
        // Runs whether or not the test gave the bridge an object, so that no Java object carries
        // over into the next test.
        callStaticNative("org/zandrel/game/SystemFunction", "nativeDestroy");
        callStaticNative("org/zandrel/game/NewsBlast", "nativeDestroy");
        // The instance native needs its receiver, so this comes before the local references are
        // deleted.
        if (stSystemFunction) callInstanceNative(stSystemFunction, "nativeDestroy");
        deleteRefs();
        host::installHost(nullptr);
        // A pending exception fails this test and is then cleared, so that it can't disturb the
        // JNI calls of the next one.
        EXPECT_FALSE(env->ExceptionCheck());
        env->ExceptionClear();
        // Comes after the last JNI call of the test, so that complaints about the cleanup count
        // too.
        std::string out = vmOutput.stop();
        std::cout << out << std::flush;
        // The VM's JNI checker starts its warnings with these words.
        EXPECT_EQ(out.find("WARNING in native method"), std::string::npos) << "the VM found a fault in a JNI call";
    }

    // With no Java method on the stack, FindClass asks the system class loader, which is the one
    // that reads the class path given to the VM. Names are written with slashes.
    jclass findClass(const char* name) {
        jclass c = env->FindClass(name);
        // Prints the Java exception and clears it as well, so the JNI calls that follow don't run
        // with one pending.
        if (!c) env->ExceptionDescribe();
        // A fatal assertion can't be used in a function that returns a value, so the test
        // continues after this failure.
        EXPECT_NE(c, nullptr) << name;
        keep(c);
        return c;
    }

    // Uses the constructor without arguments. The reference stays valid until TearDown, so callers
    // don't delete it.
    jobject newObject(const char* className) {
        jclass c = findClass(className);
        jobject o = env->NewObject(c, env->GetMethodID(c, "<init>", "()V"));
        EXPECT_NE(o, nullptr) << className;
        keep(o);
        return o;
    }

    // Class.nativeInit(object) for the static natives of SystemFunction and NewsBlast.
    void callStaticNative(const char* className, const char* method, jobject arg = nullptr, bool withArg = false) {
        jclass c = findClass(className);
        jmethodID id = env->GetStaticMethodID(c, method, withArg ? "(Ljava/lang/Object;)V" : "()V");
        // A fatal failure leaves this helper only, and the test that called it goes on.
        ASSERT_NE(id, nullptr);
        if (withArg) {
            env->CallStaticVoidMethod(c, id, arg);
        } else {
            env->CallStaticVoidMethod(c, id);
        }
        ASSERT_FALSE(env->ExceptionCheck());
    }
    void staticInit(const char* className, jobject arg) { callStaticNative(className, "nativeInit", arg, true); }

    // STSystemFunction declares its natives as instance methods.
    void callInstanceNative(jobject self, const char* method, jobject arg = nullptr, bool withArg = false) {
        // The method is looked up in this class and not in the class of self, so self has to be an
        // STSystemFunction.
        jclass c = findClass("org/zandrel/game/STSystemFunction");
        // The flag picks the signature, not the pointer, so that nativeInit can be called with a
        // null object.
        jmethodID id = env->GetMethodID(c, method, withArg ? "(Ljava/lang/Object;)V" : "()V");
        ASSERT_NE(id, nullptr);
        if (withArg) {
            env->CallVoidMethod(self, id, arg);
        } else {
            env->CallVoidMethod(self, id);
        }
        ASSERT_FALSE(env->ExceptionCheck());
    }
    // Two objects are involved: the receiver that declares the natives, and hostObject, which the
    // bridge is to call. The receiver is kept in the fixture for TearDown's nativeDestroy.
    void initSTSystemFunction(jobject hostObject) {
        stSystemFunction = newObject("org/zandrel/game/STSystemFunction");
        callInstanceNative(stSystemFunction, "nativeInit", hostObject, true);
    }

    // The calls that the stand-ins recorded since the last take.
    std::vector<Call> takeCalls() {
        // The recorder returns one string array per call, with the name of the method first and
        // its arguments after it.
        jclass recorder = findClass("org/zandrel/game/Recorder");
        jmethodID take = env->GetStaticMethodID(recorder, "take", "()[[Ljava/lang/String;");
        auto calls = static_cast<jobjectArray>(env->CallStaticObjectMethod(recorder, take));
        std::vector<Call> out;
        if (env->ExceptionCheck() || !calls) {
            env->ExceptionDescribe();
            ADD_FAILURE() << "Recorder.take failed";
            return out;
        }
        for (jsize i = 0; i < env->GetArrayLength(calls); ++i) {
            auto call = static_cast<jobjectArray>(env->GetObjectArrayElement(calls, i));
            Call c;
            for (jsize k = 0; k < env->GetArrayLength(call); ++k) {
                auto s = static_cast<jstring>(env->GetObjectArrayElement(call, k));
                c.push_back(text(env, s));
                // The references are deleted within the loops because nothing else frees them
                // until the thread detaches. A long recording would otherwise pile them up and set
                // off the VM's warning about too many local references.
                env->DeleteLocalRef(s);
            }
            env->DeleteLocalRef(call);
            out.push_back(std::move(c));
        }
        env->DeleteLocalRef(calls);
        return out;
    }

    // Null is left out, so a failed lookup can be passed in unchecked.
    void keep(jobject ref) {
        if (ref) refs.push_back(ref);
    }
    // This thread has no Java caller whose return would free its local references, so they would
    // otherwise add up from test to test.
    void deleteRefs() {
        for (jobject r : refs) env->DeleteLocalRef(r);
        refs.clear();
    }

    StdoutCapture vmOutput;
    // Null until SetUp has reached the VM, which is how TearDown knows that SetUp failed early.
    JNIEnv* env = nullptr;
    jobject stSystemFunction = nullptr;
    std::vector<jobject> refs;
    engine::LogCapture log;
};

// Matches a whole line at any position, for tests that don't fix what else is logged.
bool hasTagged(const engine::LogCapture& log, const std::string& line) {
    for (const std::string& l : log.tagged()) {
        if (l == line) return true;
    }
    return false;
}

TEST_F(JniHostTest, ValueEventReachesTheActivityAsTwoStrings) {
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::GAME_REPLAY, host::AnalyticsEvent::VALUE_FAILED_PAGE);
    // The empty value has to arrive as an empty string. A null would show up as "<null>".
    host::STSystemFunction().sendEvent(host::AnalyticsEvent::RATE_US, "");
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"sendEvent(SS)", u"game_replay", u"failed_page"},
                                              {u"sendEvent(SS)", u"rate_us", u""}}));
}

TEST_F(JniHostTest, ParameterEventSendsKeyAndValueArraysInByteOrderOfKeys) {
    host::STSystemFunction sf;
    // The scene comes first and the mode last: 7 becomes scene_ID and mode 0 becomes "picture". In
    // gameFailed(2, 2) mode 2 becomes "word".
    sf.sendEvent(host::AnalyticsEvent::GAME_COMPLETED, host::AnalyticsEvent::gameCompleted(7, "01:05", "2300", 0));
    sf.sendEvent(host::AnalyticsEvent::GAME_FAILED, host::AnalyticsEvent::gameFailed(2, 2));
    // The bytes 0x42, 0x61, 0x62 and 0xC3 give the order B, a, b, é, so the values arrive as 2, 4,
    // 1, 3. Bytes compared as signed numbers would put é first.
    sf.sendEvent("odd_keys", host::EventParameters{{"b", "1"}, {"B", "2"}, {"\xC3\xA9", "3"}, {"a", "4"}});
    sf.sendEvent("no_keys", host::EventParameters{});
    // A recorded parameter event holds the signature, the event name, the lengths of both arrays
    // as "keys/values", then all keys and then all values. An event without parameters still makes
    // its call, with two empty arrays.
    EXPECT_EQ(takeCalls(),
              (std::vector<Call>{
                  {u"sendEvent(S[S[S)", u"game_competed", u"4/4", u"game_mode", u"scene_ID", u"score", u"time",
                   u"picture", u"7", u"2300", u"01:05"},
                  {u"sendEvent(S[S[S)", u"game_failed", u"2/2", u"game_mode", u"scene_ID", u"word", u"2"},
                  {u"sendEvent(S[S[S)", u"odd_keys", u"4/4", u"B", u"a", u"b", u"\u00E9", u"2", u"4", u"1", u"3"},
                  {u"sendEvent(S[S[S)", u"no_keys", u"0/0"},
              }));
}

TEST_F(JniHostTest, AddressPolicyAndRectangleGoToTheActivity) {
    host::STSystemFunction().openURL("https://example.org/maker?a=1&b=2");
    // Of these four calls only showPolicy and remove reach Java, the latter as hiddenRect. The
    // other two leave neither a call nor a log line.
    host::RectManager::getInstance()->show();
    host::RectManager::getInstance()->removePerformence();
    host::RectManager::getInstance()->showPolicy();
    host::RectManager::getInstance()->remove();
    EXPECT_EQ(takeCalls(), (std::vector<Call>{
                               {u"openURL", u"https://example.org/maker?a=1&b=2"}, {u"showPolicy"}, {u"hiddenRect"}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(JniHostTest, TextArrivesAsTheSameCharacters) {
    // The text includes what JNI's modified UTF-8 can't take as it stands: a four-byte character
    // and a plain NUL byte. The first literal is split after \x9F because a hex escape would
    // swallow the e that follows. The length 13 counts 12 written bytes (3 + 1 + 6 + 1 + 1) and
    // the literal's closing NUL, so a NUL at the end has to survive as well as one inside.
    host::STSystemFunction().sendEvent(
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE6\x97\xA5 \xF0\x9F\x8E\xAE",
        std::string("nul\0inside \xFF", 13));
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"sendEvent(SS)", u"Gr\u00FC\u00DFe \u65E5 \U0001F3AE",
                                               std::u16string(u"nul\0inside \uFFFD", 13)}}));
}

TEST_F(JniHostTest, EmailGoesToTheSTSystemFunctionObjectUntilItIsDestroyed) {
    jobject hostObject = newObject("org/zandrel/game/STSystemFunction");  // loads the class
    host::jni::setJavaVM(nullptr);                                        // the native initialiser brings the VM along
    initSTSystemFunction(hostObject);
    EXPECT_EQ(host::jni::javaVM(), g_vm);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_NE(host::SystemFunctionManager::getInstance()->methodId("isRate"), nullptr);

    host::STSystemFunction().sendEmail("Find them all", "Body\nwith \xC3\xA9");
    EXPECT_EQ(takeCalls(),
              (std::vector<Call>{{u"STSystemFunction.sendMailByIntent", u"Find them all", u"Body\nwith \u00E9"}}));

    // After this the bridge holds no object, so the next email is dropped with a log line and the
    // recorder stays empty.
    callInstanceNative(stSystemFunction, "nativeDestroy");
    EXPECT_FALSE(host::SystemFunctionManager::getInstance()->hasObject());
    host::STSystemFunction().sendEmail("again", "");
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_TRUE(hasTagged(log, "[from jni] SystemFunctionManager::sendEmail() failed!"));
}

TEST_F(JniHostTest, HostObjectWithoutTheMethodsLogsEachAndSkipsTheEmail) {
    // The natives are still called on an STSystemFunction. Only the object handed to the bridge
    // lacks the methods.
    initSTSystemFunction(newObject("org/zandrel/game/BareHost"));
    // The names as the log writes them, in the order of the lookups. They need not be the Java
    // names: the mail sent in the test above is recorded as sendMailByIntent.
    const char* labels[] = {"SendEmail",
                            "popAlertDialog",
                            "makeToast",
                            "showMoreGame",
                            "go2MarketDetail",
                            "rateUs",
                            "contactUs",
                            "sendEmailAndAssetPic",
                            "sendEmailAndFilePic",
                            "getSdCardPath",
                            "checkNetworkAvailable",
                            "isTabletAvailable",
                            "densityScale",
                            "endSession",
                            "refreshDCIM",
                            "isRate"};
    // Fatal, because the loop below indexes the log by label.
    ASSERT_EQ(log.tagged().size(), std::size(labels));
    for (size_t i = 0; i < std::size(labels); ++i) {
        EXPECT_EQ(log.tagged()[i], std::string("[from jni] get Method ") + labels[i] + " id Failed!");
    }
    log.clear();
    // Without the method ID the email fails with the same line as it does without an object.
    host::STSystemFunction().sendEmail("s", "b");
    EXPECT_EQ(log.tagged(), (std::vector<std::string>{"[from jni] SystemFunctionManager::sendEmail() failed!"}));

    // A null object: nothing to keep.
    log.clear();
    // The single log line shows that the sixteen lookups aren't tried for a null object, and the
    // object given before is no longer held.
    callInstanceNative(stSystemFunction, "nativeInit", nullptr, true);
    EXPECT_EQ(log.tagged(), (std::vector<std::string>{"[from jni] get STSystemFunction class Failed!"}));
    EXPECT_FALSE(host::SystemFunctionManager::getInstance()->hasObject());
}

TEST_F(JniHostTest, RatingAndNewsGoToTheirObjects) {
    staticInit("org/zandrel/game/SystemFunction", newObject("org/zandrel/game/SystemFunction"));
    staticInit("org/zandrel/game/NewsBlast", newObject("org/zandrel/game/NewsBlast"));
    host::STSystemFunction().rateUs();
    host::STSystemFunction().doNewsBlast();
    // The two calls go to separate objects, each set by its own nativeInit. The Java method behind
    // doNewsBlast has the name doNewsBlast_always.
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"SystemFunction.rateUs"}, {u"NewsBlast.doNewsBlast_always"}}));
    EXPECT_TRUE(log.lines().empty());

    // Objects without the methods.
    staticInit("org/zandrel/game/SystemFunction", newObject("org/zandrel/game/BareHost"));
    // A second nativeInit replaces the object of the first. If the old one were still in use, the
    // calls below would be recorded and not logged.
    staticInit("org/zandrel/game/NewsBlast", newObject("org/zandrel/game/BareHost"));
    host::STSystemFunction().rateUs();
    host::STSystemFunction().doNewsBlast();
    EXPECT_EQ(log.tagged(), (std::vector<std::string>{"[from jni] SystemFunctionJNI::rateUs() failed!",
                                                      "[from jni] NewBlastJNI::doNewsBlast() failed!"}));

    // After nativeDestroy there is no object.
    callStaticNative("org/zandrel/game/SystemFunction", "nativeDestroy");
    callStaticNative("org/zandrel/game/NewsBlast", "nativeDestroy");
    EXPECT_FALSE(host::SystemFunctionJNI::getInstance()->hasObject());
    EXPECT_FALSE(host::NewBlastJNI::getInstance()->hasObject());
    log.clear();
    host::STSystemFunction().rateUs();
    host::STSystemFunction().doNewsBlast();
    EXPECT_EQ(log.tagged(), (std::vector<std::string>{"[from jni] SystemFunctionJNI::rateUs() failed!",
                                                      "[from jni] NewBlastJNI::doNewsBlast() failed!"}));
    // Nothing was taken since the first check, so this covers the calls on the BareHost objects as
    // well as those after nativeDestroy.
    EXPECT_TRUE(takeCalls().empty());
}

TEST_F(JniHostTest, MissingActivityClassOrMethodSkipsTheCall) {
    // Takes the place of the host that SetUp installed. The class name is looked up when a call is
    // made, so each of the five calls below logs its own line.
    host::installHost(std::make_unique<host::JniHost>("org/zandrel/game/NoSuchActivity"));
    host::STSystemFunction().sendEvent("game_hint", "");
    host::STSystemFunction().sendEvent("game_failed", host::AnalyticsEvent::gameFailed(0, 0));
    host::STSystemFunction().openURL("https://example.org/");
    host::RectManager::getInstance()->showPolicy();
    host::RectManager::getInstance()->remove();
    // Without a fixed count the loop below would pass on an empty log.
    ASSERT_EQ(log.tagged().size(), 5u);
    for (const std::string& line : log.tagged()) {
        EXPECT_EQ(line, "[jni] Failed to find class org/zandrel/game/NoSuchActivity");
    }
    // A failed FindClass leaves a Java exception pending. The host has to clear it before its next
    // JNI call.
    EXPECT_FALSE(env->ExceptionCheck());

    log.clear();
    // This class exists but lacks the static methods, so the lookup now gets one step further and
    // the log names the method with its JNI signature.
    host::installHost(std::make_unique<host::JniHost>("org/zandrel/game/BareHost"));
    host::STSystemFunction().sendEvent("game_failed", host::AnalyticsEvent::gameFailed(0, 0));
    host::RectManager::getInstance()->remove();
    EXPECT_EQ(log.tagged(), (std::vector<std::string>{
                                "[jni] Failed to find static method id of org/zandrel/game/BareHost.sendEvent "
                                "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V",
                                "[jni] Failed to find static method id of org/zandrel/game/BareHost.hiddenRect ()V"}));
    EXPECT_TRUE(takeCalls().empty());
    EXPECT_FALSE(env->ExceptionCheck());
}

TEST_F(JniHostTest, ExceptionOfTheHostIsClearedAndLogged) {
    host::STSystemFunction().openURL("https://throw.example/");
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_TRUE(hasTagged(log,
                          "[jni] Java exception in openURL: java.lang.IllegalStateException: "
                          "the host failed to open https://throw.example/"));
    host::STSystemFunction().openURL("https://example.org/");
    // Only the second address was recorded, which shows that the host still works after an
    // exception.
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"openURL", u"https://example.org/"}}));
}

TEST_F(JniHostTest, CallsFromAnotherThreadAttachIt) {
    // A JNIEnv belongs to one thread and the new thread has none, so the host has to attach it to
    // the VM. The join makes sure that both calls are recorded before the main thread reads them.
    std::thread([] {
        host::STSystemFunction().sendEvent("from_thread", "1");
        host::RectManager::getInstance()->showPolicy();
    }).join();
    EXPECT_EQ(takeCalls(), (std::vector<Call>{{u"sendEvent(SS)", u"from_thread", u"1"}, {u"showPolicy"}}));
}

TEST_F(JniHostTest, WithoutAVmEveryCallIsSkipped) {
    host::jni::setJavaVM(nullptr);
    host::STSystemFunction sf;
    sf.sendEvent("game_hint", "");
    sf.sendEvent("game_failed", host::AnalyticsEvent::gameFailed(0, 0));
    sf.openURL("https://example.org/");
    host::RectManager::getInstance()->showPolicy();
    host::RectManager::getInstance()->remove();
    sf.sendEmail("s", "b");
    sf.rateUs();
    sf.doNewsBlast();
    // The first five calls go through the installed host, which names the Java method it skips.
    // The last three go to objects given by nativeInit, and log the same lines as when no such
    // object is held.
    EXPECT_EQ(log.tagged(), (std::vector<std::string>{
                                "[jni] No Java VM: sendEvent skipped",
                                "[jni] No Java VM: sendEvent skipped",
                                "[jni] No Java VM: openURL skipped",
                                "[jni] No Java VM: showPolicy skipped",
                                "[jni] No Java VM: hiddenRect skipped",
                                "[from jni] SystemFunctionManager::sendEmail() failed!",
                                "[from jni] SystemFunctionJNI::rateUs() failed!",
                                "[from jni] NewBlastJNI::doNewsBlast() failed!",
                            }));
    host::jni::setJavaVM(g_vm);
    EXPECT_TRUE(takeCalls().empty());
}

}  // namespace
