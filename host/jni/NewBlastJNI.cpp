/*
 * Keeps the Java news object in a process-wide singleton and forwards the game's news request to
 * it. Java's nativeInit binds the object and remembers the VM, which doNewsBlast and destroy later
 * need to get an environment for their own thread.
 */
#include "host/jni/NewBlastJNI.h"

#include <array>

#include "engine/Log.h"
#include "host/jni/JniContext.h"

namespace host {

namespace {
constexpr std::array<host::jni::JavaMethod, 1> METHODS = {{
    {"doNewsBlast_always", "()V"},
}};
}  // namespace

NewBlastJNI* NewBlastJNI::getInstance() {
    static NewBlastJNI* instance = new NewBlastJNI();  // lives for the process
    return instance;
}

void NewBlastJNI::init(JNIEnv* env, jobject object) {
    host::jni::rememberJavaVM(env);
    // A missing method shows when it is called.
    object_.bind(env, object, METHODS, nullptr);
}

void NewBlastJNI::destroy() {
    // With nothing bound, returning here avoids attaching the thread or logging a missing VM for
    // no purpose.
    if (!object_.object()) return;
    object_.release(host::jni::currentEnv("NewBlastJNI::destroy"));
}

void NewBlastJNI::doNewsBlast() {
    // The environment is fetched only when the method is known, so a call without it doesn't
    // attach the thread.
    JNIEnv* env = object_.method("doNewsBlast_always") ? host::jni::currentEnv("doNewsBlast") : nullptr;
    if (!object_.callVoid(env, "doNewsBlast_always")) engine::logLine("from jni", "NewBlastJNI::doNewsBlast() failed!");
}

}  // namespace host

// The natives of the Java class NewsBlast.
extern "C" {

JNIEXPORT void JNICALL Java_org_zandrel_game_NewsBlast_nativeInit(JNIEnv* env, jobject, jobject object) {
    host::NewBlastJNI::getInstance()->init(env, object);
}

JNIEXPORT void JNICALL Java_org_zandrel_game_NewsBlast_nativeDestroy(JNIEnv* env, jobject) {
    host::jni::rememberJavaVM(env);
    host::NewBlastJNI::getInstance()->destroy();
}

}  // extern "C"
