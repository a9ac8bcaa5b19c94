/*
 * Brings a delegate, a backend and the director together to start a program: run() launches, then
 * hands over to the director's loop. The delegate must be set before launch(), which fails without
 * one. The platform and a two-letter language code are kept here too, while animation calls go on
 * to the director and background changes to the delegate.
 */
#include "engine/Application.h"

#include <cctype>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

const char* platformName(Platform platform) {
    switch (platform) {
        case Platform::Desktop: return "desktop";
        case Platform::Android: return "android";
        case Platform::IPhone: return "iphone";
        case Platform::IPad: return "ipad";
    }
    // Reached only by a value outside the enum.
    return "desktop";
}

bool parsePlatform(const std::string& text, Platform& out) {
    std::string lower;
    // tolower is undefined for negative values, so the char goes through unsigned char first.
    for (char c : text) lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    for (Platform p : {Platform::Desktop, Platform::Android, Platform::IPhone, Platform::IPad})
        if (lower == platformName(p)) {
            out = p;
            return true;
        }
    return false;
}

Application& Application::getInstance() {
    static Application instance;
    return instance;
}

void Application::reset() {
    Application& a = getInstance();
    a.delegate_ = nullptr;
    a.platform_ = Platform::Desktop;
    a.language_ = "en";
}

void Application::setLanguageCode(const std::string& tag) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // Longer tags are cut to their language: pt-BR gives pt. A third letter means another kind of
    // code, so por falls back to en.
    if (tag.size() >= 2 && letter(tag[0]) && letter(tag[1]) && (tag.size() == 2 || !letter(tag[2]))) {
        language_ = {char(std::tolower(static_cast<unsigned char>(tag[0]))),
                     char(std::tolower(static_cast<unsigned char>(tag[1])))};
    } else {
        logLine("engine", "Unknown language '%s', using en", tag.c_str());
        language_ = "en";
    }
}

void Application::setAnimationInterval(double seconds) { Director::getInstance().setAnimationInterval(seconds); }
void Application::stopDrawing() { Director::getInstance().stopAnimation(); }
void Application::startDrawing() { Director::getInstance().startAnimation(); }

bool Application::launch(Backend& backend) {
    // Set before the delegate runs, so that its launch code can already reach the backend through
    // the director. It stays set when the launch fails.
    Director::getInstance().setBackend(&backend);
    if (!delegate_) {
        logLine("engine", "Application: no delegate to launch");
        return false;
    }
    if (!delegate_->applicationDidFinishLaunching()) {
        logLine("engine", "Application: launch failed");
        return false;
    }
    return true;
}

int Application::run(Backend& backend) {
    if (!launch(backend)) return 1;
    return Director::getInstance().run();
}

void Application::didEnterBackground() {
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Application::willEnterForeground() {
    if (delegate_) delegate_->applicationWillEnterForeground();
}

}  // namespace engine
