#pragma once
// The playing field of a game: one level's tiled map read into the
// background picture (the content of the map scroll view), its looping
// decorations and its hidden objects; the choice of the objects to find; and
// the player's taps turned into finds, wrong taps and hints, reported to the
// game scene.
//
// The display names list (the IDs still to be found, in list order) is what
// the item list shows, the skill bonus points into and the snapshot copies;
// only this layer changes it, always by fast removal. The removed names list
// holds the IDs found, in the order found.
//
//     auto* map = GameMapLayer::create(scene);   // scene knows the level's folder and id
//     if (!map) return false;                     // the reason is in the log
//     scene->addChild(map, 1);
//     map->showHint();                            // the first listed object
//
// Node tree: scroll view (z 0) and error tip (z 100) on the layer; the
// background is the view's content and holds the decorations (z 3), the
// object batch (z 5), the found particles (z 0) and the hint particle (z 100).

#include <memory>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TiledMapInfo.h"
#include "engine/Touch.h"
#include "engine/Types.h"
#include "game/map/LevelResources.h"
#include "game/map/NamesList.h"

class GameScene;
class STMapScrollView;

class GameMapLayer : public engine::Layer {
public:
    static constexpr int OBJECT_TAG = 50;
    static constexpr int SCROLL_VIEW_Z_ORDER = 0;
    static constexpr int ERROR_TIP_Z_ORDER = 100;
    static constexpr int ERROR_TIP_ACTION_TAG = 60;
    static constexpr float ERROR_TIP_FADE_SECONDS = 0.4f;
    static constexpr int ANIMATION_Z_ORDER = 3;
    static constexpr int OBJECT_BATCH_Z_ORDER = 5;
    static constexpr int OBJECT_BATCH_CAPACITY = 32;
    static constexpr int FOUND_PARTICLE_Z_ORDER = 0;
    static constexpr int HINT_PARTICLE_Z_ORDER = 100;
    // Levels with more hidden objects list this many, chosen at random.
    static constexpr unsigned MAX_LISTED_OBJECTS = 16;
    static constexpr const char* ERROR_TIP_FRAME = "ui04_wrong.png";

    // A layer for a new game: both lists start empty, a level with more than
    // 16 objects is trimmed to 16. Null when building fails (logged).
    static GameMapLayer* create(GameScene* scene);
    // A layer for a resumed game: the lists start as copies of the given ones
    // (null reads as empty), nothing is trimmed, and of each ID as many
    // objects are left out as the removed list holds that ID. Null when
    // building fails.
    static GameMapLayer* recovery(GameScene* scene, const NamesList* displayNames, const NamesList* removedNames);

    ~GameMapLayer() override;

    // The layer keeps ownership of both.
    virtual NamesList* getDisplayNamesList() const { return displayNames_.get(); }
    virtual NamesList* getRemovedNamesList() const { return removedNames_.get(); }

    // The index of the first entry equal to `id`; -1 for a null or empty
    // list or when there is none.
    static int isInStringList(const NamesList* list, const std::string& id);

    // ---- building steps (run by create / recovery, in this order) ----
    bool getBackground();
    bool getBgAnimations();
    bool getHiddObjects();
    void subNamesList();

    // ---- play ----
    // The click listener of every hidden object: a find.
    void onHiddObjectClicked(engine::Node* node);
    // The end of a found object's fade-out; the end of the last one, with
    // nothing left to find, finishes the game.
    void removeHiddObject(engine::Node* node);
    // Hands a touch a hidden object claimed on to the scroll view: a move
    // (ended false) begins the view's tracking at its first call, then moves
    // it; an end ends or cancels it.
    void spreadTouch(bool ended, engine::Touch* touch, bool cancelled);
    // Points at the first listed object (particle, and the view jumps there).
    void showHint();
    void playHintParticle(const engine::Vec2& position);
    // A wrong tap: sound, the error tip at the finger, the scene told.
    void showErrorTip(engine::Touch* touch);
    // The end of the current touch is not a wrong tap.
    void skipErrorTip();

    // ---- read by the scene's tests and screenshots ----
    GameScene* getScene() const { return scene_; }
    STMapScrollView* getScrollView() const { return scrollView_; }
    engine::Sprite* getBackgroundSprite() const { return background_; }
    engine::SpriteBatchNode* getObjectBatch() const { return objectBatch_; }
    engine::Sprite* getErrorTip() const { return errorTip_; }
    // The animation file loaded last ("" when none).
    const std::string& getAnimationFilePath() const { return animationFilePath_; }

    // The first-move flag that spreadTouch shares across layers (true at
    // start); back to true for the game's state reset.
    static void resetSharedTouchState();

protected:
    GameMapLayer(GameScene* scene, bool recovery, const NamesList* displayNames, const NamesList* removedNames);
    bool init() override;

private:
    bool loadTiledMap();
    // The map's group of that name, or null.
    const engine::TiledObjectGroup* objectGroup(const char* name) const;
    bool makeErrorTip();
    void registerBackKey();
    void rememberAnimationFile(const std::string& path);

    GameScene* scene_ = nullptr;                      // not owned
    std::unique_ptr<engine::TiledMapInfo> tiledMap_;  // only while building
    engine::Sprite* background_ = nullptr;
    engine::SpriteBatchNode* objectBatch_ = nullptr;
    std::string animationFilePath_;
    STMapScrollView* scrollView_ = nullptr;
    bool recovery_ = false;
    engine::Sprite* errorTip_ = nullptr;
    engine::RefPtr<NamesList> displayNames_;
    engine::RefPtr<NamesList> removedNames_;
    std::vector<std::string> loadedAnimationFiles_;  // freed with the layer
    LevelResources levelResources_;                  // the level's sheets and textures, freed with the layer
    int fadingObjects_ = 0;                          // found objects whose fade-out has not ended
};
