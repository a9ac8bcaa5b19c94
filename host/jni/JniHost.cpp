/*
 * Turns the game's host requests into calls on Java. Events, links, the policy and hiddenRect go
 * to static methods of the activity class: take the thread's environment, look the method up,
 * convert the arguments, call, then clear and log any exception. A failure at one of these steps
 * drops the request, and the caller isn't told. E-mail, rating and news go instead to singletons
 * that hold objects handed over by Java, so they depend on those objects having arrived first.
 */
#include "host/jni/JniHost.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "host/jni/NewBlastJNI.h"
#include "host/jni/SystemFunctionJNI.h"
#include "host/jni/SystemFunctionManager.h"

namespace host {

namespace {
constexpr const char* SIG_VOID = "()V";
constexpr const char* SIG_STRING = "(Ljava/lang/String;)V";
constexpr const char* SIG_STRING_STRING = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* SIG_STRING_ARRAYS = "(Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V";

// A String[] of `count` entries filled by `at(i)`; null after an error (logged).
template <class At>
jni::LocalRef<jobjectArray> newStringArray(JNIEnv* env, jsize count, At at) {
    // Each early return leaves no exception pending, so the caller may go on making JNI calls
    // before it checks for null.
    jni::LocalRef<jclass> stringClass(env, env->FindClass("java/lang/String"));
    if (!stringClass) {
        jni::clearException(env, "FindClass java/lang/String");
        return {env, nullptr};
    }
    jni::LocalRef<jobjectArray> array(env, env->NewObjectArray(count, stringClass.get(), nullptr));
    if (!array) {
        jni::clearException(env, "NewObjectArray");
        return {env, nullptr};
    }
    for (jsize i = 0; i < count; ++i) {
        // The item's local reference is freed at the end of each pass; the array keeps the string
        // alive. A large count therefore doesn't fill the local reference table.
        jni::LocalRef<jstring> item = jni::newString(env, at(i));
        if (!item) return {env, nullptr};
        env->SetObjectArrayElement(array.get(), i, item.get());
        if (jni::clearException(env, "SetObjectArrayElement")) return {env, nullptr};
    }
    return array;
}
}  // namespace

JniHost::JniHost(std::string activityClass) : activityClass_(std::move(activityClass)) {}

// The signature must match the arguments of the overload used: the JNI call is variadic and the
// compiler can't check them against it.
void JniHost::callStaticVoid(const char* method, const char* signature) {
    JNIEnv* env = jni::currentEnv(method);
    if (!env) return;
    jni::StaticMethod m = jni::findStaticMethod(env, activityClass_.c_str(), method, signature);
    if (!m) return;
    env->CallStaticVoidMethod(m.cls.get(), m.id);
    // A Java exception left pending here would upset the next JNI call on this thread.
    jni::clearException(env, method);
}

void JniHost::callStaticVoid(const char* method, const char* signature, const std::string& a) {
    JNIEnv* env = jni::currentEnv(method);
    if (!env) return;
    jni::StaticMethod m = jni::findStaticMethod(env, activityClass_.c_str(), method, signature);
    if (!m) return;
    auto ja = jni::newString(env, a);
    if (!ja) return;
    env->CallStaticVoidMethod(m.cls.get(), m.id, ja.get());
    jni::clearException(env, method);
}

void JniHost::callStaticVoid(const char* method, const char* signature, const std::string& a, const std::string& b) {
    JNIEnv* env = jni::currentEnv(method);
    if (!env) return;
    jni::StaticMethod m = jni::findStaticMethod(env, activityClass_.c_str(), method, signature);
    if (!m) return;
    auto ja = jni::newString(env, a);
    auto jb = jni::newString(env, b);
    // Checking both together is fine, because newString clears its own exception before the second
    // string is made.
    if (!ja || !jb) return;
    env->CallStaticVoidMethod(m.cls.get(), m.id, ja.get(), jb.get());
    jni::clearException(env, method);
}

void JniHost::sendEvent(const std::string& name, const std::string& value) {
    callStaticVoid("sendEvent", SIG_STRING_STRING, name, value);
}

// The Java method has the same name as in the two-string overload; the signature alone selects the
// one taking arrays.
void JniHost::sendEvent(const std::string& name, const EventParameters& parameters) {
    JNIEnv* env = jni::currentEnv("sendEvent");
    if (!env) return;
    jni::StaticMethod m = jni::findStaticMethod(env, activityClass_.c_str(), "sendEvent", SIG_STRING_ARRAYS);
    if (!m) return;  // nothing is sent

    // Keys and values side by side, keys in ascending byte order (the map's order).
    std::vector<const std::string*> keys, values;
    // The vectors give the map's entries an index and hold only pointers into it, which stay valid
    // as the map isn't changed during the call. With a=1 and b=2 the arrays are [a, b] and [1, 2],
    // so equal positions belong together. An empty map sends two empty arrays.
    keys.reserve(parameters.size());
    values.reserve(parameters.size());
    for (const auto& [key, value] : parameters) {
        keys.push_back(&key);
        values.push_back(&value);
    }
    const auto count = jsize(parameters.size());
    auto jname = jni::newString(env, name);
    auto jkeys = newStringArray(env, count, [&](jsize i) { return std::string_view(*keys[size_t(i)]); });
    auto jvalues = newStringArray(env, count, [&](jsize i) { return std::string_view(*values[size_t(i)]); });
    // If one piece couldn't be built the whole event is dropped, never sent in part.
    if (!jname || !jkeys || !jvalues) return;
    env->CallStaticVoidMethod(m.cls.get(), m.id, jname.get(), jkeys.get(), jvalues.get());
    jni::clearException(env, "sendEvent");
}

void JniHost::openURL(const std::string& url) { callStaticVoid("openURL", SIG_STRING, url); }

void JniHost::showPolicy() { callStaticVoid("showPolicy", SIG_VOID); }

void JniHost::hiddenRect() { callStaticVoid("hiddenRect", SIG_VOID); }

// This call and the two below don't use activityClass_.
void JniHost::sendEmail(const std::string& subject, const std::string& body) {
    SystemFunctionManager::getInstance()->sendEmail(subject, body);
}

void JniHost::rateUs() { SystemFunctionJNI::getInstance()->rateUs(); }

void JniHost::doNewsBlast() { NewBlastJNI::getInstance()->doNewsBlast(); }

}  // namespace host
