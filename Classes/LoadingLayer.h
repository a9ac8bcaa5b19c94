#pragma once
// The loading screen: the menu background with a progress bar, while the
// level catalogue, its configuration and the interface strings are read into
// AppGlobal; then the hand-over to the next screen.
//
// Creation shows the screen and reads the catalogue ("maps/Description.csv")
// and its configuration ("maps/MapsConfig.csv") at once; the bar then fills to
// 50 percent in 0.5 s, the strings ("strings/strings.csv") are read, the bar
// fills to 85 and then to 100 percent with two pauses of 0.3 s, and about
// 2.1 s after the first frame the home screen (plain variant) replaces this
// one. A table that can't be read stops everything there: its log line is
// written, the bar stays at 50 percent and the screen stays up.

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"

namespace engine {
class Scene;
}  // namespace engine

class LoadingLayer : public engine::Layer {
public:
    // A new scene holding a new loading layer (the layer's creation, and with
    // it the catalogue's reading, has run when this returns). When the layer
    // can't be made the scene is empty.
    static engine::Scene* scene();
    // A new layer (autoreleased), or null when its creation fails (the
    // background picture or the bar's frames can't be loaded).
    static LoadingLayer* create();

    // The sprite sheets that stay loaded for good once the game has loaded
    // (the home screen's and the dialogs'). The layer's creation loads them;
    // so does a start that skips the loading screen.
    static void loadSharedSheets();

    // The loading steps, in this order (each starts the next).
    void loadMapInfos();
    void load();
    void onLoadFinish();

    // Told once, with one line saying what is missing, when the loading screen
    // can't go on. Empty: nobody is told (the log line is written anyway).
    using FailureObserver = std::function<void(const std::string& reason)>;
    static void setFailureObserver(FailureObserver observer);

    // The bar (for tests and the next screens).
    engine::ProgressTimer* getProgressBar() const { return m_pProgress.get(); }

    static constexpr const char* kBackgroundPicture = "ui01_menu_bg.jpg";

    ~LoadingLayer() override;

private:
    LoadingLayer() = default;
    bool init() override;
    static void reportFailure(const std::string& reason);

    engine::RefPtr<engine::ProgressTimer> m_pProgress;
};
