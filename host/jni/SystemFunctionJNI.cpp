/*
 * Keeps the Java system-function object in a process-wide singleton and calls its methods by name.
 * nativeInit has to run before rateUs can reach Java; after nativeDestroy requests end in the
 * error line again.
 */
#include "host/jni/SystemFunctionJNI.h"

#include <array>

#include "engine/Log.h"
#include "host/jni/JniContext.h"

namespace host {

namespace {
// A method called through callVoid needs its entry here, since this table is what init binds.
constexpr std::array<host::jni::JavaMethod, 1> METHODS = {{
    {"rateUs", "()V"},
}};
}  // namespace

SystemFunctionJNI* SystemFunctionJNI::getInstance() {
    static SystemFunctionJNI* instance = new SystemFunctionJNI();  // lives for the process
    return instance;
}

void SystemFunctionJNI::init(JNIEnv* env, jobject object) {
    host::jni::rememberJavaVM(env);
    // A missing method shows when it is called.
    object_.bind(env, object, METHODS, nullptr);
}

void SystemFunctionJNI::destroy() {
    // A repeated destroy, or one before init, ends here without asking for an environment.
    if (!object_.object()) return;
    object_.release(host::jni::currentEnv("SystemFunctionJNI::destroy"));
}

void SystemFunctionJNI::callVoid(const char* method) {
    // An unknown method leaves env null without attaching the thread, and the failure is logged
    // below under the method's name.
    JNIEnv* env = object_.method(method) ? host::jni::currentEnv(method) : nullptr;
    if (!object_.callVoid(env, method)) engine::logLine("from jni", "SystemFunctionJNI::%s() failed!", method);
}

void SystemFunctionJNI::rateUs() { callVoid("rateUs"); }

}  // namespace host

// The natives of the Java class SystemFunction.
extern "C" {

JNIEXPORT void JNICALL Java_org_zandrel_game_SystemFunction_nativeInit(JNIEnv* env, jobject, jobject object) {
    host::SystemFunctionJNI::getInstance()->init(env, object);
}

JNIEXPORT void JNICALL Java_org_zandrel_game_SystemFunction_nativeDestroy(JNIEnv* env, jobject) {
    host::jni::rememberJavaVM(env);
    host::SystemFunctionJNI::getInstance()->destroy();
}

}  // extern "C"
