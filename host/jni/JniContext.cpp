/*
 * Gives native code a JNIEnv on the thread it runs on, and carries strings and exceptions between
 * Java and C++. The process-wide VM pointer has to be stored first, by setJavaVM or
 * rememberJavaVM; until then currentEnv logs a line and returns null. newString builds Java
 * strings through utf8ToUtf16, and toUtf8 is the way back, with surrogate pairs handled in both
 * directions. Failed lookups and failed string creation come back null or empty with the exception
 * cleared, so callers test the result before using it.
 */
#include "host/jni/JniContext.h"

#include <atomic>

#include "engine/Log.h"

namespace host::jni {

namespace {
// Atomic because one thread may store the VM while others read it.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread that currentEnv() attached, when the thread ends.
struct AttachedThread {
    // Stays null on a thread that was already attached when it asked for its environment, so the
    // destructor doesn't detach that one.
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Expects a code point up to 0x10FFFF that is not a surrogate; toUtf8 sees to both. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}
}  // namespace

void setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* javaVM() { return g_vm.load(); }

void rememberJavaVM(JNIEnv* env) {
    // The first VM found is kept, while setJavaVM overwrites whatever is there.
    if (!env || g_vm.load()) return;
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) == JNI_OK) g_vm.store(vm);
}

JNIEnv* currentEnv(const char* purpose) {
    JavaVM* vm = g_vm.load();
    if (!vm) {
        engine::logLine("jni", "No Java VM: %s skipped", purpose);
        return nullptr;
    }
    void* env = nullptr;
    jint rc = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (rc == JNI_OK) return static_cast<JNIEnv*>(env);
    if (rc == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) {
            // Set only after an attach made here. Later calls on this thread succeed in GetEnv, so
            // it attaches once.
            t_attached.vm = vm;
            return attached;
        }
    }
    engine::logLine("jni", "Can't get the Java environment of this thread: %s skipped", purpose);
    return nullptr;
}

bool clearException(JNIEnv* env, const char* where) {
    if (!env->ExceptionCheck()) return false;
    // The throwable is fetched before the clear, which would lose it, and the clear comes before
    // the lookups below, because JNI allows few calls while an exception is pending.
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    std::string text = "(unknown)";
    if (thrown) {
        LocalRef<jclass> cls(env, env->GetObjectClass(thrown.get()));
        jmethodID toString = cls ? env->GetMethodID(cls.get(), "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            LocalRef<jstring> message(env, static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
            // toString() can throw as well; that second exception is dropped and the text stays
            // "(unknown)".
            if (env->ExceptionCheck()) {
                env->ExceptionClear();
            } else {
                text = toUtf8(env, message.get());
            }
        } else {
            env->ExceptionClear();
        }
    }
    engine::logLine("jni", "Java exception in %s: %s", where, text.c_str());
    return true;
}

StaticMethod findStaticMethod(JNIEnv* env, const char* className, const char* method, const char* signature) {
    StaticMethod found{LocalRef<jclass>(env, env->FindClass(className)), nullptr};
    if (!found.cls) {
        env->ExceptionClear();
        engine::logLine("jni", "Failed to find class %s", className);
        return found;
    }
    found.id = env->GetStaticMethodID(found.cls.get(), method, signature);
    // The class reference is still set in this case, but the null id makes the result test false.
    if (!found.id) {
        env->ExceptionClear();
        engine::logLine("jni", "Failed to find static method id of %s.%s %s", className, method, signature);
    }
    return found;
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // One unit per input byte is enough: a four-byte sequence yields two units, shorter ones and
    // bad bytes yield one.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned char b = s[i];
        char32_t c = 0;
        size_t len = 0;
        char32_t min = 0;
        if (b < 0x80) {
            out.push_back(char16_t(b));
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            c = b & 0x1F;
            len = 2;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            c = b & 0x0F;
            len = 3;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            c = b & 0x07;
            len = 4;
            min = 0x10000;
        } else {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k) c = (c << 6) | (s[i + k] & 0x3F);
        // k falls short of len when the text ends or a continuation byte is missing. The min test
        // rejects overlong forms: E0 80 80 decodes to 0, below 0x800, and ends as three U+FFFD,
        // one for each byte.
        if (k < len || c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // A broken sequence: one replacement for its first byte, then go on
            // with the next byte, which may start a good sequence.
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            // Splits the 20 bits left into two surrogates: U+1F600 becomes 0xF600, whose upper ten
            // bits give D83D and lower ten DE00.
            c -= 0x10000;
            out.push_back(char16_t(0xD800 + (c >> 10)));
            out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
        i += len;
    }
    return out;
}

LocalRef<jstring> newString(JNIEnv* env, std::string_view utf8) {
    std::u16string wide = utf8ToUtf16(utf8);
    // The length is passed explicitly, so a NUL inside the text doesn't end the string.
    LocalRef<jstring> str(env, env->NewString(reinterpret_cast<const jchar*>(wide.data()), jsize(wide.size())));
    if (!str) clearException(env, "NewString");
    return str;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    std::string out;
    if (!text) return out;
    jsize n = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        // Cleared directly, since clearException itself calls this function for the exception's
        // text.
        env->ExceptionClear();
        return out;
    }
    for (jsize i = 0; i < n; ++i) {
        char32_t c = chars[i];
        // Joins a high and a low surrogate: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        // The bound on i + 1 makes a high surrogate at the very end count as a lone one.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        appendUtf8(out, c);
    }
    env->ReleaseStringChars(text, chars);
    return out;
}

}  // namespace host::jni
