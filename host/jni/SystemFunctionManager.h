#pragma once
// The game's own system-function class on the Java side, STSystemFunction,
// hands its object over with nativeInit(object) and takes it back with
// nativeDestroy(). This singleton keeps the object through a global reference
// with the identifiers of its methods, and sends the e-mail share through its
// sendMailByIntent. Before nativeInit and after nativeDestroy there is no
// object: calls are skipped with the error line (tag "from jni").

#include <jni.h>

#include <string>

#include "host/jni/HostObject.h"

namespace host {

class SystemFunctionManager {
public:
    static SystemFunctionManager* getInstance();

    // Keeps `object` (dropping any earlier one) and looks up its methods,
    // logging "get STSystemFunction class Failed!" or, per missing method,
    // "get Method <name> id Failed!".
    void init(JNIEnv* env, jobject object);
    // Drops the object.
    void destroy();

    // sendMailByIntent(subject, body); "SystemFunctionManager::sendEmail() failed!"
    // when the object or the method is missing.
    void sendEmail(const std::string& subject, const std::string& body);

    bool hasObject() const { return object_.object() != nullptr; }
    jmethodID methodId(const char* javaName) const { return object_.method(javaName); }

private:
    SystemFunctionManager() = default;
    host::jni::HostObject object_;
};

}  // namespace host
