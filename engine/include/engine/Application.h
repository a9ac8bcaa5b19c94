#pragma once
// The application object: what kind of device this is, which language the
// player uses, and the game's launch / background / foreground callbacks.
// Everything here is settable so that the game can take it from its command
// line and tests can run every profile.
//
//     class AppDelegate : public engine::ApplicationDelegate { ... };
//     AppDelegate app;
//     auto& application = engine::Application::getInstance();
//     application.setDelegate(&app);
//     application.setPlatform(engine::Platform::IPad);
//     application.setLanguageCode("fr");
//     return application.run(backend);

#include <string>

namespace engine {

class Backend;

enum class Platform { Desktop, Android, IPhone, IPad };

// "desktop", "android", "iphone", "ipad".
const char* platformName(Platform platform);
// Parses those names (any case); false for anything else.
bool parsePlatform(const std::string& text, Platform& out);

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The engine is ready (view, backend): set up and run the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

class Application {
public:
    static Application& getInstance();
    // Back to the defaults (desktop, "en", no delegate). For tests.
    static void reset();

    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }
    ApplicationDelegate* getDelegate() const { return delegate_; }

    void setPlatform(Platform platform) { platform_ = platform; }
    Platform getPlatform() const { return platform_; }

    // Takes the first two letters of a language tag ("pt_BR", "zh-Hans",
    // "FR") in lower case; anything that does not start with two letters
    // gives "en".
    void setLanguageCode(const std::string& tag);
    const std::string& getLanguageCode() const { return language_; }

    void setAnimationInterval(double seconds);
    void stopDrawing();
    void startDrawing();

    // Hands the backend to the scene runner and calls the delegate's launch;
    // false (with a log line) when there is no delegate or the launch fails.
    bool launch(Backend& backend);
    // launch(), then the main loop until it ends. Returns the exit status.
    int run(Backend& backend);

    // Called by the scene runner when the backend reports it.
    void didEnterBackground();
    void willEnterForeground();

private:
    Application() = default;
    ApplicationDelegate* delegate_ = nullptr;
    Platform platform_ = Platform::Desktop;
    std::string language_ = "en";
};

}  // namespace engine
