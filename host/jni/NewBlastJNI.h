#pragma once
// The host's news object (Java class NewsBlast), handed over by its
// nativeInit(object) and dropped by nativeDestroy(). The game asks it for the
// news pop-up. A call with no object or no such method is skipped with the
// line "NewBlastJNI::doNewsBlast() failed!" (tag "from jni").

#include <jni.h>

#include "host/jni/HostObject.h"

namespace host {

class NewBlastJNI {
public:
    static NewBlastJNI* getInstance();

    void init(JNIEnv* env, jobject object);
    void destroy();

    // The object's doNewsBlast_always().
    void doNewsBlast();

    bool hasObject() const { return object_.object() != nullptr; }

private:
    NewBlastJNI() = default;
    host::jni::HostObject object_;
};

}  // namespace host
