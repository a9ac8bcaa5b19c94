#pragma once
// The host on Android, through JNI:
//
//   sendEvent(name, value)       static AppActivity.sendEvent  (Ljava/lang/String;Ljava/lang/String;)V
//   sendEvent(name, parameters)  static AppActivity.sendEvent  (Ljava/lang/String;[Ljava/lang/String;[Ljava/lang/String;)V
//   openURL(url)                 static AppActivity.openURL    (Ljava/lang/String;)V
//   showPolicy()                 static AppActivity.showPolicy ()V
//   hiddenRect()                 static AppActivity.hiddenRect ()V
//   sendEmail(subject, body)     STSystemFunction object's sendMailByIntent (SystemFunctionManager)
//   rateUs()                     SystemFunction object's rateUs             (SystemFunctionJNI)
//   doNewsBlast()                NewsBlast object's doNewsBlast_always      (NewBlastJNI)
//
// The static methods are looked up on the activity class at each call; a
// failed lookup skips the call (the lookup logs it). Every call uses the
// environment of the calling thread and leaves no exception pending.
//
//     host::installHost(std::make_unique<host::JniHost>());

#include <string>

#include "host/HostServices.h"
#include "host/jni/JniContext.h"

namespace host {

class JniHost : public HostServices {
public:
    // `activityClass`: the activity's class name with slashes.
    explicit JniHost(std::string activityClass = jni::APP_ACTIVITY_CLASS);

    void sendEvent(const std::string& name, const std::string& value) override;
    void sendEvent(const std::string& name, const EventParameters& parameters) override;
    void openURL(const std::string& url) override;
    void showPolicy() override;
    void hiddenRect() override;
    void sendEmail(const std::string& subject, const std::string& body) override;
    void rateUs() override;
    void doNewsBlast() override;

    const std::string& activityClass() const { return activityClass_; }

private:
    // Calls a static void method of the activity with string arguments.
    void callStaticVoid(const char* method, const char* signature);
    void callStaticVoid(const char* method, const char* signature, const std::string& a);
    void callStaticVoid(const char* method, const char* signature, const std::string& a, const std::string& b);

    std::string activityClass_;
};

}  // namespace host
