#pragma once
// One of the host's Java objects handed to the game by a native initialiser:
// kept through a global reference, with the identifiers of its methods looked
// up once. Not copyable; release() drops the reference.

#include <jni.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/jni/JniContext.h"

namespace host::jni {

struct JavaMethod {
    const char* name;
    const char* signature;
};

class HostObject {
public:
    HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // Drops any earlier object, then keeps `object` and looks up `methods` on
    // its class. A method that isn't there is left out and reported through
    // `onMissing`. False when there is no object or its class can't be read.
    bool bind(JNIEnv* env, jobject object, std::span<const JavaMethod> methods,
              const std::function<void(const JavaMethod&)>& onMissing);
    // Drops the global reference (if any).
    void release(JNIEnv* env);

    jobject object() const { return object_; }
    // The identifier of a method looked up by bind(), or null.
    jmethodID method(std::string_view name) const;

    // Calls a method "()V" or "(...)V" looked up by bind(), with the given
    // arguments; false when the object or the method is missing or the call
    // threw (the exception is cleared and logged).
    template <class... Args>
    bool callVoid(JNIEnv* env, std::string_view name, Args... args) const;

private:
    jobject object_ = nullptr;
    std::vector<std::pair<std::string_view, jmethodID>> methods_;
};

template <class... Args>
bool HostObject::callVoid(JNIEnv* env, std::string_view name, Args... args) const {
    jmethodID id = method(name);
    if (!env || !object_ || !id) return false;
    env->CallVoidMethod(object_, id, args...);
    return !clearException(env, std::string(name).c_str());
}

}  // namespace host::jni
