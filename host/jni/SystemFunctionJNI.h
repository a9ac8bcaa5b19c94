#pragma once
// The host's system-function object (Java class SystemFunction), handed over
// by its nativeInit(object) and dropped by nativeDestroy(). The game asks it
// for the rating prompt. A call with no object or no such method is skipped
// with the line "SystemFunctionJNI::<method>() failed!" (tag "from jni").

#include <jni.h>

#include "host/jni/HostObject.h"

namespace host {

class SystemFunctionJNI {
public:
    static SystemFunctionJNI* getInstance();

    void init(JNIEnv* env, jobject object);
    void destroy();

    // The object's rateUs().
    void rateUs();

    bool hasObject() const { return object_.object() != nullptr; }

private:
    SystemFunctionJNI() = default;
    // Calls a "()V" method of the object by name.
    void callVoid(const char* method);
    host::jni::HostObject object_;
};

}  // namespace host
