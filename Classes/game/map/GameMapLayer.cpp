/*
 * Builds a level's playing field from its tiled map and runs the search on it. The background is
 * made first because decorations and objects become its children; the names are trimmed and the
 * targets marked last, when the sprites exist. A tap on a listed object moves its ID from
 * displayNames_ to removedNames_ and starts a fade; when the last fade ends with no names left,
 * the layer tells the scene to finish. A resumed game starts from copies of those two lists, which
 * decide the objects left out and the targets.
 */
#include "game/map/GameMapLayer.h"

#include <map>

#include "AnimationPacker/AnimatePacker.h"
#include "AppGlobal.h"
#include "RunSeed.h"
#include "engine/CompositeActions.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FadeActions.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/SpriteFrameCache.h"
#include "game/map/GameMapSprite.h"
#include "game/map/STMapScrollView.h"
#include "scenes/GameScene.h"
#include "utilities/AudioHelper.h"
#include "utilities/STUtility.h"

using namespace engine;

namespace {

// One for every layer: a hidden object's touch is handed to the scroll view
// as began at its first move, as moved after that.
bool s_firstMove = true;

// Returns a reference into the object or to a static empty string, so a result is good only while
// the map is loaded; what must last longer is copied.
const std::string& valueOf(const TiledValueMap& object, const std::string& key) {
    static const std::string kEmpty;
    auto it = object.find(key);
    return it == object.end() ? kEmpty : it->second;
}

// A map coordinate: the text as a float, 0 when it isn't one.
float floatOf(const TiledValueMap& object, const std::string& key) {
    return namespaceST::STUtility::parseFloat(valueOf(object, key));
}

// The profile doubles map coordinates: the 2048 pictures are twice as big.
float profiled(float v) { return AppGlobal::IS_2048 ? 2 * v : v; }

// The effect removes itself when it has finished, so no pointer to it is kept. Without a parent or
// a file nothing is shown and play goes on.
void playParticle(Node* parent, const char* file, const Vec2& position, int z) {
    if (!parent) return;
    ParticleSystem* particle = ParticleSystem::create(file);  // logs a missing file
    if (!particle) return;
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(position);
    parent->addChild(particle, z);
}

}  // namespace

GameMapLayer::GameMapLayer(GameScene* scene, bool recovery, const NamesList* displayNames,
                           const NamesList* removedNames)
    : scene_(scene), recovery_(recovery) {
    // A resumed game works on copies, so finds made here don't touch the lists passed in. A new
    // game ignores the arguments and starts with both lists empty.
    displayNames_ = recovery ? NamesList::createCopy(displayNames) : NamesList::create();
    removedNames_ = recovery ? NamesList::createCopy(removedNames) : NamesList::create();
}

// rememberAnimationFile keeps each path once, so a file is freed once here, however many
// decorations used it.
GameMapLayer::~GameMapLayer() {
    // Every animation file this level loaded, the last one included.
    for (const std::string& path : loadedAnimationFiles_) AnimatePacker::getInstance()->freeAnimations(path);
}

GameMapLayer* GameMapLayer::create(GameScene* scene) {
    auto* layer = new GameMapLayer(scene, false, nullptr, nullptr);
    return autoreleased(layer, layer->init());
}

GameMapLayer* GameMapLayer::recovery(GameScene* scene, const NamesList* displayNames, const NamesList* removedNames) {
    auto* layer = new GameMapLayer(scene, true, displayNames, removedNames);
    return autoreleased(layer, layer->init());
}

void GameMapLayer::resetSharedTouchState() { s_firstMove = true; }

int GameMapLayer::isInStringList(const NamesList* list, const std::string& id) {
    if (!list || list->empty()) return -1;
    return list->indexOf(id);
}

// ---- building ----

bool GameMapLayer::init() {
    if (!Layer::init()) return false;
    // A touch left half-handed by the previous game (its scene went away
    // mid-drag) must not make this game's first drag a move.
    s_firstMove = true;
    if (!scene_) {
        logLine("GameMapLayer", "A map layer needs its game scene");
        return false;
    }
    // The chain stops at the first step that fails. Its order counts: getBackground makes the node
    // to which the next two steps add children.
    const bool built = loadTiledMap() && getBackground() && getBgAnimations() && getHiddObjects() && makeErrorTip();
    // The map is read only while building.
    tiledMap_.reset();
    if (!built) return false;
    subNamesList();
    // Cleared only now: getHiddObjects and subNamesList both read it to leave a resumed list as it
    // was.
    recovery_ = false;
    registerBackKey();
    return true;
}

bool GameMapLayer::loadTiledMap() {
    const std::string path = scene_->getLevelFolder() + "/" + scene_->getResourceId() + ".tmx";
    std::optional<TiledMapInfo> map = TiledMapInfo::load(path);
    if (!map) {
        logLine("GameMapLayer", "Can't load the tiled map %s", path.c_str());
        return false;
    }
    tiledMap_ = std::make_unique<TiledMapInfo>(std::move(*map));
    return true;
}

const TiledObjectGroup* GameMapLayer::objectGroup(const char* name) const {
    return tiledMap_ ? tiledMap_->objectGroup(name) : nullptr;
}

// An object group that is there must hold objects.
static bool hasObjects(const TiledObjectGroup& group) {
    if (!group.objects.empty()) return true;
    logLine("GameMapLayer", "The group named %s has no objects!", group.name.c_str());
    return false;
}

bool GameMapLayer::getBackground() {
    const TiledObjectGroup* group = objectGroup("BGObject");
    if (!group) {
        logLine("GameMapLayer", "Can't find a group named BGObjects!");
        return false;
    }
    if (!hasObjects(*group)) return false;
    const std::string path = scene_->getLevelFolder() + "/" + valueOf(group->objects.front(), "Name") + ".jpg";
    background_ = Sprite::create(path);
    if (!background_) {
        logLine("GameMapLayer", "Can't create background sprite! %s", path.c_str());
        return false;
    }
    background_->setAnchorPoint(Vec2(0, 0));

    // The background isn't added to the layer here: the scroll view gets it, and decorations,
    // objects and effects become its children so that they move with it.
    scrollView_ = STMapScrollView::create(this, Director::getInstance().view().getVisibleSize(), background_);
    if (!scrollView_) {
        logLine("GameMapLayer", "Can't create the map scroll view!");
        return false;
    }
    scrollView_->setDirection(ScrollView::Direction::Both);
    addChild(scrollView_, SCROLL_VIEW_Z_ORDER);
    return true;
}

// Decorations are optional: a level without the group still builds, a decoration without its frame
// is skipped, and one without its animation stands still. A group that is there but empty fails
// the level.
bool GameMapLayer::getBgAnimations() {
    const TiledObjectGroup* group = objectGroup("Animation");
    if (!group) {
        logLine("GameMapLayer", "this level have doesn't have any animation.");
        return true;
    }
    if (!hasObjects(*group)) return false;
    AnimatePacker* packer = AnimatePacker::getInstance();
    for (const TiledValueMap& object : group->objects) {
        const std::string& name = valueOf(object, "Name");
        const std::string& firstFrame = valueOf(object, "FirstFrame");
        const std::string& targetFile = valueOf(object, "TargetFile");
        animationFilePath_ = scene_->getLevelFolder() + "/" + targetFile;
        if (packer->loadAnimations(animationFilePath_)) rememberAnimationFile(animationFilePath_);

        SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(firstFrame);
        Sprite* decoration = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
        if (!decoration) {
            logLine("GameMapLayer", "can't load sprite %s", firstFrame.c_str());
            continue;
        }
        // Anchored at the lower-left corner, so the map's coordinates fit without the half-size
        // shift that the objects get.
        decoration->setAnchorPoint(Vec2(0, 0));
        decoration->setPosition(profiled(floatOf(object, "x")), profiled(floatOf(object, "y")));
        if (Sequence* loop = packer->getSequence(name)) {
            decoration->runAction(RepeatForever::create(loop));
        } else {
            logLine("GameMapLayer", "No animation named %s: the decoration stays still", name.c_str());
        }
        background_->addChild(decoration, ANIMATION_Z_ORDER);
    }
    return true;
}

bool GameMapLayer::getHiddObjects() {
    auto& files = FileUtils::getInstance();
    const std::string base = scene_->getLevelFolder() + "/" + scene_->getResourceId();
    std::string texture = base + "_word.pvr.ccz";
    if (!files.isFileExist(texture)) texture = base + "_word.png";
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(base + "_word.plist", texture);  // logs a failure

    const TiledObjectGroup* group = objectGroup("Objects");
    if (!group) {
        logLine("GameMapLayer", "Can't find a group named Objects!");
        return false;
    }
    if (!hasObjects(*group)) return false;
    objectBatch_ = SpriteBatchNode::create(texture, OBJECT_BATCH_CAPACITY);
    if (!objectBatch_) {
        logLine("GameMapLayer", "Can't create the object batch over %s!", texture.c_str());
        return false;
    }
    background_->addChild(objectBatch_, OBJECT_BATCH_Z_ORDER);

    // A resumed game leaves out the objects already found: of each ID as many
    // as were found, so that an ID two objects share keeps a sprite for the
    // entry still listed.
    std::map<std::string, int> foundLeft;
    for (const std::string& id : removedNames_->entries()) ++foundLeft[id];

    // With cup, cup and key in the map and one cup already found, the first cup is skipped and its
    // count drops to 0; the second cup and the key get sprites.
    for (const TiledValueMap& object : group->objects) {
        const float x = floatOf(object, "x"), y = floatOf(object, "y");
        const std::string& id = valueOf(object, "ID");
        auto found = foundLeft.find(id);
        if (found != foundLeft.end() && found->second > 0) {
            --found->second;
            continue;
        }
        const std::string frameName = id + "_w.png";
        logLine("GameMapLayer", "NAME=%s", frameName.c_str());
        GameMapSprite* sprite = GameMapSprite::createWithSpriteFrameName(frameName, this);
        if (!sprite) {
            logLine("GameMapLayer", "Can't load %s sprite!", frameName.c_str());
            continue;
        }
        // The map gives the picture's lower-left corner; the sprite is
        // placed by its centre.
        const Size size = sprite->getContentSize();
        // The size isn't doubled, as it comes from the loaded picture itself. At x = 100 a picture
        // 40 wide is centred at 120; with the 2048 pictures, 80 wide, at 200 + 40 = 240.
        sprite->setPosition(profiled(x) + size.width / 2, profiled(y) + size.height / 2);
        sprite->setObjectId(id);
        sprite->setTag(OBJECT_TAG);
        sprite->setOnClickedListener(this, &GameMapLayer::onHiddObjectClicked);
        objectBatch_->addChild(sprite);
        // Listed only once its sprite exists, so an object whose frame is missing is never asked
        // for. A resumed game already has its list.
        if (!recovery_) displayNames_->append(id);
    }
    return true;
}

bool GameMapLayer::makeErrorTip() {
    SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(ERROR_TIP_FRAME);
    errorTip_ = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!errorTip_) {
        logLine("GameMapLayer", "Can't find the sprite frame %s!", ERROR_TIP_FRAME);
        return false;
    }
    addChild(errorTip_, ERROR_TIP_Z_ORDER);
    errorTip_->setVisible(false);
    return true;
}

// Trims a new game's list, then marks the sprites. With 20 names, four random ones go and 16 stay.
// Marking goes by ID: when two objects share one and a single entry is left, both are targets, and
// the first one tapped uses up the entry.
void GameMapLayer::subNamesList() {
    if (!recovery_) {
        // The game's one random source picks which 16 stay; it is reseeded
        // first (from the run seed when a tester gave one), so that two games
        // of one level differ and a replayed run trims the same way.
        if (displayNames_->count() > MAX_LISTED_OBJECTS - 1) RunSeed::reseedForTrim();
        while (displayNames_->count() > MAX_LISTED_OBJECTS) {
            const unsigned i = namespaceST::STUtility::getRandom(unsigned(displayNames_->count()));
            displayNames_->fastRemoveAt(i);
        }
    }
    if (!objectBatch_) return;
    for (Node* child : objectBatch_->getChildren()) {
        if (child->getTag() != OBJECT_TAG) continue;
        // The tag set in getHiddObjects is what makes this cast valid.
        auto* sprite = static_cast<GameMapSprite*>(child);
        if (isInStringList(displayNames_.get(), sprite->getObjectId()) >= 0) sprite->setIsTarget(true);
    }
}

void GameMapLayer::registerBackKey() {
    auto* keys = KeyListener::create();
    GameScene* scene = scene_;
    // The lambda captures the scene and not the layer, and stops the event so that no later
    // listener acts on the same key.
    keys->onKeyReleased = [scene](int keyCode, Event* event) {
        if (keyCode != KEY_BACK) return;
        if (event) event->stopPropagation();
        scene->pauseGame();
    };
    Director::getInstance().eventDispatcher().addListener(keys, this);
}

void GameMapLayer::rememberAnimationFile(const std::string& path) {
    for (const std::string& known : loadedAnimationFiles_)
        if (known == path) return;
    loadedAnimationFiles_.push_back(path);
}

// ---- play ----

void GameMapLayer::onHiddObjectClicked(Node* node) {
    auto* sprite = dynamic_cast<GameMapSprite*>(node);
    if (!sprite) return;
    // Objects that were trimmed from the list, or whose entry is already used up, end here without
    // any effect.
    const int i = isInStringList(displayNames_.get(), sprite->getObjectId());
    if (i < 0) return;
    displayNames_->fastRemoveAt(size_t(i));
    removedNames_->append(sprite->getObjectId());
    // Counted before the fade starts, so that removeHiddObject, which runs at its end, finds this
    // object included.
    ++fadingObjects_;
    sprite->fadeoutAndRemove();

    // The bonus is hit when the found name's place in the list equals the scene's bonus index.
    // That place was taken before the removal, and refreshUIContent gets the same one below.
    const bool skillHit = unsigned(i) == GameScene::s_uSkillBonusIndex;
    scene_->updateSkillBonus(skillHit);
    AudioHelper::getInstance()->playSound(skillHit ? "sounds/skill_bonus.mp3" : "sounds/tap_correct.mp3", false);
    const Rect box = sprite->getBoundingBox();
    playParticle(background_, skillHit ? "particles/skill_bonus.plist" : "particles/tap_correct.plist",
                 Vec2(box.midX(), box.midY()), FOUND_PARTICLE_Z_ORDER);
    scene_->refreshUIContent(unsigned(i));
}

// Runs at the end of a fade-out; the sprite is hidden but stays in the batch. If the last two
// finds overlap, the count goes 2, 1, 0 and only the 0 finishes the game. A null node still counts
// as a finished fade.
void GameMapLayer::removeHiddObject(Node* node) {
    if (node) node->setVisible(false);
    if (fadingObjects_ > 0) --fadingObjects_;
    // The game ends 0.4 s after the last find: when two finds overlap, the
    // earlier fade-out's end must not cut the last one short.
    if (displayNames_->empty() && fadingObjects_ == 0) scene_->finishGame(true);
}

// Turns a drag that started on an object into a full touch for the scroll view. Three moves and a
// release arrive as began, moved, moved, ended; the end, cancelled or not, rearms the flag for the
// next drag.
void GameMapLayer::spreadTouch(bool ended, Touch* touch, bool cancelled) {
    if (!scrollView_) return;
    if (ended) {
        if (cancelled) scrollView_->onTouchCancelled(touch, nullptr);
        else scrollView_->onTouchEnded(touch, nullptr);
        s_firstMove = true;
    } else if (s_firstMove) {
        scrollView_->onTouchBegan(touch, nullptr);
        s_firstMove = false;
    } else {
        scrollView_->onTouchMoved(touch, nullptr);
    }
}

// Hints at the first listed name. If two sprites share it and the first is already hidden, that
// one is only held in reserve, and the second, still in play, replaces it. With no names left
// nothing happens.
void GameMapLayer::showHint() {
    if (displayNames_->empty() || !objectBatch_) return;
    const std::string& id = displayNames_->at(0);
    // The first object of that ID still in play; a found one (hidden) only
    // when no other is left.
    GameMapSprite* target = nullptr;
    for (Node* child : objectBatch_->getChildren()) {
        if (child->getTag() != OBJECT_TAG) continue;
        auto* sprite = static_cast<GameMapSprite*>(child);
        if (sprite->getObjectId() != id) continue;
        if (sprite->isEnabled() && sprite->isVisible()) {
            target = sprite;
            break;
        }
        if (!target) target = sprite;
    }
    if (!target) return;
    const Vec2 p = target->getPosition();
    playHintParticle(p);
    if (scrollView_) scrollView_->scrollByHint(p);
}

void GameMapLayer::playHintParticle(const Vec2& position) {
    // The position is the object's, in the background's space: the effect
    // goes into the background so that it moves and zooms with the picture.
    playParticle(background_, "particles/hint.plist", position, HINT_PARTICLE_Z_ORDER);
}

void GameMapLayer::showErrorTip(Touch* touch) {
    AudioHelper::getInstance()->playSound("sounds/tap_error.mp3", false);
    if (errorTip_ && touch) {
        if (!errorTip_->isVisible()) errorTip_->setVisible(true);
        errorTip_->setPosition(convertTouchToNodeSpace(touch));
        // The old fade is stopped before the opacity goes back to 255; left running, it would keep
        // dimming the tip at its new place. The tag is how the next error finds this fade.
        errorTip_->stopActionByTag(ERROR_TIP_ACTION_TAG);
        errorTip_->setOpacity(255);
        Action* fade = FadeOut::create(ERROR_TIP_FADE_SECONDS);
        fade->setTag(ERROR_TIP_ACTION_TAG);
        errorTip_->runAction(fade);
    }
    // The scene hears of the error even when there is no tip or touch to show.
    scene_->interruptByError();
}

void GameMapLayer::skipErrorTip() {
    if (scrollView_) scrollView_->skipErrorTip();
}
