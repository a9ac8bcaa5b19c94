#pragma once

namespace host {

// A process-wide instance of T, made on first use and kept until the process
// ends. T gives Singleton<T> access to its constructor if it keeps it private.

template <class T>
class Singleton {
public:
    static T* getInstance() {
        static T* instance = new T();  // never destroyed: callers may run during exit
        return instance;
    }
};

}  // namespace host
