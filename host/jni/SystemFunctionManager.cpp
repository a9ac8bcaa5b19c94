#include "host/jni/SystemFunctionManager.h"

#include <array>
#include <cstring>

#include "engine/Log.h"
#include "host/jni/JniContext.h"

namespace host {

namespace {

constexpr const char* TAG = "from jni";

struct ManagerMethod {
    host::jni::JavaMethod java;
    const char* label;  // the name in the error line
};

// The methods of the host's STSystemFunction object. Only sendMailByIntent is
// called by the game; the others are looked up so that a host missing one is
// seen at start-up.
constexpr std::array<ManagerMethod, 16> METHODS = {{
    {{"sendMailByIntent", "(Ljava/lang/String;Ljava/lang/String;)V"}, "SendEmail"},
    {{"popAlertDialog", "(Ljava/lang/String;)V"}, "popAlertDialog"},
    {{"makeToast", "(Ljava/lang/String;)V"}, "makeToast"},
    {{"showMoreGame", "()V"}, "showMoreGame"},
    {{"go2MarketDetail", "(Ljava/lang/String;)V"}, "go2MarketDetail"},
    {{"rateUs", "()V"}, "rateUs"},
    {{"contactUs", "()V"}, "contactUs"},
    {{"sendEmailAndAssetPic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"}, "sendEmailAndAssetPic"},
    {{"sendEmailAndFilePic", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"}, "sendEmailAndFilePic"},
    {{"getSdCardPath", "()Ljava/lang/String;"}, "getSdCardPath"},
    {{"checkNetworkAvailable", "()Z"}, "checkNetworkAvailable"},
    {{"isTabletAvailable", "()Z"}, "isTabletAvailable"},
    {{"densityScale", "()F"}, "densityScale"},
    {{"endSession", "()V"}, "endSession"},
    {{"refreshDCIM", "(Ljava/lang/String;)V"}, "refreshDCIM"},
    {{"isRate", "()Z"}, "isRate"},
}};

const char* labelOf(const host::jni::JavaMethod& method) {
    for (const ManagerMethod& m : METHODS) {
        if (std::strcmp(m.java.name, method.name) == 0) return m.label;
    }
    return method.name;
}

}  // namespace

SystemFunctionManager* SystemFunctionManager::getInstance() {
    static SystemFunctionManager* instance = new SystemFunctionManager();  // lives for the process
    return instance;
}

void SystemFunctionManager::init(JNIEnv* env, jobject object) {
    host::jni::rememberJavaVM(env);
    std::array<host::jni::JavaMethod, METHODS.size()> methods{};
    for (size_t i = 0; i < METHODS.size(); ++i) methods[i] = METHODS[i].java;
    bool bound = object_.bind(env, object, methods, [](const host::jni::JavaMethod& missing) {
        engine::logLine(TAG, "get Method %s id Failed!", labelOf(missing));
    });
    if (!bound) engine::logLine(TAG, "get STSystemFunction class Failed!");
}

void SystemFunctionManager::destroy() {
    if (!object_.object()) return;
    object_.release(host::jni::currentEnv("SystemFunctionManager::destroy"));
}

void SystemFunctionManager::sendEmail(const std::string& subject, const std::string& body) {
    JNIEnv* env = object_.method("sendMailByIntent") ? host::jni::currentEnv("sendEmail") : nullptr;
    if (env) {
        auto jsubject = host::jni::newString(env, subject);
        auto jbody = host::jni::newString(env, body);
        if (jsubject && jbody && object_.callVoid(env, "sendMailByIntent", jsubject.get(), jbody.get())) return;
    }
    engine::logLine(TAG, "SystemFunctionManager::sendEmail() failed!");
}

}  // namespace host

// The natives of the Java class STSystemFunction. They may be declared static
// or not: the second argument (the class or the calling object) isn't used.
extern "C" {

JNIEXPORT void JNICALL Java_org_zandrel_game_STSystemFunction_nativeInit(JNIEnv* env, jobject, jobject object) {
    host::SystemFunctionManager::getInstance()->init(env, object);
}

JNIEXPORT void JNICALL Java_org_zandrel_game_STSystemFunction_nativeDestroy(JNIEnv* env, jobject) {
    host::jni::rememberJavaVM(env);
    host::SystemFunctionManager::getInstance()->destroy();
}

}  // extern "C"
