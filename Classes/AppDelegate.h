#pragma once
// The application object: the engine's launch, background and foreground
// callbacks.
//
// Launch, in this order: frame interval 1/60 s; the display profile from the
// platform kind and the frame size (iPad and desktop frames wider or taller than 2000
// pixels take 2048 x 1536, everything else 1024 x 768); the random generator
// seeded with the time (or the run's chosen seed, RunSeed.h); the design
// resolution with the fixed-width policy; the resource search paths (profile
// and language folders); UI_SCALE; the loading screen as the first scene
// (or the scene the program asks for instead, such as a tester's game).
//
//     AppDelegate app;
//     engine::Application::getInstance().setDelegate(&app);
//     engine::Application::getInstance().run(backend);

#include <functional>
#include <utility>

#include "engine/Application.h"

namespace engine {
class Scene;
}

class AppDelegate : public engine::ApplicationDelegate {
public:
    // The tag by which a running game scene is recognised.
    static constexpr int GAME_SCENE_TAG = 11;

    // Made by the launch, once the profile and the search paths are set, in
    // place of the loading screen; null fails the launch.
    using FirstSceneFactory = std::function<engine::Scene*()>;

    AppDelegate() = default;
    explicit AppDelegate(FirstSceneFactory firstScene) : firstScene_(std::move(firstScene)) {}
    ~AppDelegate() override = default;

    bool applicationDidFinishLaunching() override;
    // Stops drawing, pauses the music, stops every effect, then pauses a
    // running game scene (tag 11): its pause panel stays up on coming back.
    void applicationDidEnterBackground() override;
    // Starts drawing and resumes the music; effects stay stopped and a paused
    // game stays paused.
    void applicationWillEnterForeground() override;

    // The launch's profile choice, alone: whether a frame of this size on this
    // platform runs the 2048 profile.
    static bool chooses2048Profile(engine::Platform platform, float frameWidth, float frameHeight);

private:
    FirstSceneFactory firstScene_;
};
