#pragma once
// What the JNI host needs from the Java VM: the environment of the calling
// thread, class and method lookups that log their failures, strings in both
// directions, local references that free themselves, and exceptions that are
// cleared and logged instead of left pending.

#include <jni.h>

#include <string>
#include <string_view>
#include <utility>

namespace host::jni {

// The application's Java package, as a class-name prefix, and its activity.
inline constexpr const char* PACKAGE_PATH = "org/zandrel/game/";
inline constexpr const char* APP_ACTIVITY_CLASS = "org/zandrel/game/AppActivity";

// The VM of the process. Every native entry point remembers the VM of the
// environment it is called with; an embedding may also set it at load time.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();
// Remembers the VM behind `env` (when none is known yet).
void rememberJavaVM(JNIEnv* env);

// The environment of the calling thread, attaching the thread to the VM when
// needed (it is detached again when the thread ends). Null, with a log line
// naming `purpose`, when there is no VM.
JNIEnv* currentEnv(const char* purpose);

// A local reference that is deleted when it goes out of scope. Calls from a
// thread that the VM didn't start have no native frame to collect them.
template <class T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), ref_(std::exchange(other.ref_, nullptr)) {}
    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    T ref_;
};

// Clears a pending exception; true when there was one. The exception's text
// goes to the log with `where`.
bool clearException(JNIEnv* env, const char* where);

// A static method of a class, looked up afresh on each call. On failure the
// lookup writes its error line (tag "jni") and the result is empty.
struct StaticMethod {
    LocalRef<jclass> cls;
    jmethodID id = nullptr;
    explicit operator bool() const { return cls && id; }
};
StaticMethod findStaticMethod(JNIEnv* env, const char* className, const char* method, const char* signature);

// UTF-8 to UTF-16; every byte that is not part of a well-formed sequence
// becomes U+FFFD. Java strings are made from UTF-16, so that any text
// (supplementary characters and NUL included) arrives unharmed.
std::u16string utf8ToUtf16(std::string_view text);
// A new Java string; null (and a log line) only when the VM is out of memory.
LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8);
// A Java string back as UTF-8 (a null string reads as empty).
std::string toUtf8(JNIEnv* env, jstring text);

}  // namespace host::jni
