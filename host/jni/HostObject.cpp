/*
 * Holds a Java object across native calls: bind() takes a global reference and caches method
 * identifiers, which method() finds by name and release() forgets along with the object. A missing
 * method does not make bind() fail.
 */
#include "host/jni/HostObject.h"

#include "host/jni/JniContext.h"

namespace host::jni {

bool HostObject::bind(JNIEnv* env, jobject object, std::span<const JavaMethod> methods,
                      const std::function<void(const JavaMethod&)>& onMissing) {
    release(env);
    if (!env || !object) return false;
    LocalRef<jclass> cls(env, env->GetObjectClass(object));
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    object_ = env->NewGlobalRef(object);
    if (!object_) {
        clearException(env, "NewGlobalRef");
        return false;
    }
    for (const JavaMethod& m : methods) {
        jmethodID id = env->GetMethodID(cls.get(), m.name, m.signature);
        if (id) {
            // Stores only a view of the name, so the characters behind m.name must outlive this
            // binding.
            methods_.emplace_back(m.name, id);
        } else {
            // The pending exception must be cleared before the next GetMethodID call.
            env->ExceptionClear();  // NoSuchMethodError
            if (onMissing) onMissing(m);
        }
    }
    return true;
}

void HostObject::release(JNIEnv* env) {
    if (object_ && env) env->DeleteGlobalRef(object_);
    object_ = nullptr;
    methods_.clear();
}

jmethodID HostObject::method(std::string_view name) const {
    for (const auto& [n, id] : methods_) {
        if (n == name) return id;
    }
    return nullptr;
}

}  // namespace host::jni
