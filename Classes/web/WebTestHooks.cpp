/*
 * Lets script in the page ask the running game what is on screen, through two exported C functions
 * that answer in JSON. One describes the scene, the visible size, the level in play and the
 * storage counters; the other finds the sprites that show a given picture and returns their boxes.
 * Both read the live node tree at the moment of the call and change nothing in it. Until enable()
 * has been called they give only an empty object or an empty list.
 */
#include "web/WebTestHooks.h"

#include <cxxabi.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/web/WebStorage.h"
#include "game/map/GameMapLayer.h"
#include "game/map/NamesList.h"
#include "game/map/STMapScrollView.h"
#include "scenes/GameScene.h"

namespace {

bool g_enabled = false;

// The demangled name comes in a malloc'd buffer, so it is copied and then released with free. When
// demangling fails, the raw typeid name is used instead.
std::string className(const engine::Node& node) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(node).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : typeid(node).name();
    std::free(name);
    return text;
}

// IDs and class names are plain words; anything else is escaped all the same.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", double(v));
    return text;
}

// "listed" is always present, as an empty array when there is no list, but "offset", "zoom" and
// "background" are left out when the map layer, or the view or sprite they come from, is absent. A
// reader must allow for the missing keys.
std::string gameState(const GameScene& game) {
    std::string json = "{\"level\":" + quoted(game.getLevelFolder()) + ",\"resource\":" + quoted(game.getResourceId());
    json += ",\"listed\":[";
    if (const NamesList* listed = game.getHiddObjs())
        for (size_t i = 0; i < listed->count(); ++i) json += (i ? "," : "") + quoted(listed->at(i));
    json += "]";
    if (const GameMapLayer* map = game.getMapLayer())
        if (const STMapScrollView* view = map->getScrollView()) {
            const engine::Vec2 offset = view->getContentOffset();
            json += ",\"offset\":[" + number(offset.x) + "," + number(offset.y) +
                    "],\"zoom\":" + number(view->getZoomScale());
        }
    if (const GameMapLayer* map = game.getMapLayer())
        if (const engine::Sprite* background = map->getBackgroundSprite()) {
            const engine::Size size = background->getContentSize();
            json += ",\"background\":[" + number(size.width) + "," + number(size.height) + "]";
        }
    json += std::string(",\"paused\":") + (game.isPaused() ? "true" : "false");
    json += std::string(",\"finished\":") + (game.isFinished() ? "true" : "false");
    return json + "}";
}

// Walks up to the root, because a node whose own flag says visible is still not seen when one of
// its ancestors is hidden or not running.
bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || !node->isRunning()) return false;
    return true;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Sprites under `node` showing `frame` (when not null) or a picture file named `file`.
void collect(const engine::Node& node, const engine::SpriteFrame* frame, const std::string& file,
             std::vector<const engine::Sprite*>& out) {
    if (auto* sprite = dynamic_cast<const engine::Sprite*>(&node)) {
        const engine::Texture* texture = sprite->getTexture();
        // The slash makes the file name match as a whole path component: "tree.png" matches
        // "maps/tree.png" but not "maps/bigtree.png". A sprite that matches both by frame and by
        // file is still added once.
        if ((frame && sprite->isFrameDisplayed(frame)) ||
            (texture && (texture->getName() == file || endsWith(texture->getName(), "/" + file))))
            out.push_back(sprite);
    }
    // Hidden nodes are descended into as well; the caller filters with shown().
    for (const engine::Node* child : node.getChildren()) collect(*child, frame, file, out);
}

}  // namespace

void WebTestHooks::enable() { g_enabled = true; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* zandrel_test_state() {
    // Static, so that the returned pointer outlives the call. The next call overwrites the text,
    // so the caller must copy it first.
    static std::string answer;
    answer = "{}";
    if (!g_enabled) return answer.c_str();
    engine::Director& director = engine::Director::getInstance();
    engine::Scene* scene = director.runningScene();
    answer = "{\"layers\":[";
    if (scene) {
        // The scene's own class comes first, followed by its direct children only, in the order
        // getChildren() gives them.
        answer += quoted(className(*scene));
        for (engine::Node* child : scene->getChildren()) answer += "," + quoted(className(*child));
    }
    const engine::Size visible = director.view().getVisibleSize();
    answer += "],\"visible\":[" + number(visible.width) + "," + number(visible.height) + "]";
    // The cast gives null both for no scene and for a scene of another class, and "game" is then
    // left out.
    if (auto* game = dynamic_cast<GameScene*>(scene)) answer += ",\"game\":" + gameState(*game);
    answer += std::string(",\"storage\":{\"saving\":") + (engine::web::WebStorage::saving() ? "true" : "false") +
              ",\"saved\":" + std::to_string(engine::web::WebStorage::savesDone()) +
              ",\"failed\":" + std::to_string(engine::web::WebStorage::savesFailed()) + "}";
    answer += "}";
    return answer.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* zandrel_test_find(const char* name) {
    static std::string answer;
    // The same "[]" answers disabled hooks, no running scene, a null name and a search without a
    // match, so the caller can't tell these apart.
    answer = "[]";
    engine::Scene* scene = engine::Director::getInstance().runningScene();
    if (!g_enabled || !scene || !name) return answer.c_str();
    const std::string wanted = name;
    std::vector<const engine::Sprite*> sprites;
    // The name is tried both as a sprite frame and as a picture file; collect() skips the frame
    // test when the frame is null.
    collect(*scene, engine::SpriteFrameCache::getInstance().getSpriteFrameByName(wanted), wanted, sprites);
    const engine::Size visible = engine::Director::getInstance().view().getVisibleSize();
    struct Box {
        float x, y, w, h;
    };
    std::vector<Box> boxes;
    for (const engine::Sprite* sprite : sprites) {
        if (!shown(sprite) || sprite->getDisplayedOpacity() == 0) continue;
        const engine::AffineTransform toWorld = sprite->getNodeToWorldTransform();
        const engine::Size size = sprite->getContentSize();
        const engine::Vec2 a = toWorld.apply({0, 0}), b = toWorld.apply({size.width, size.height});
        // Centre and size from two opposite corners, with abs because a mirrored sprite swaps
        // them: corners (300, 200) and (100, 260) give centre (200, 230) and size 200 x 60.
        const Box box{(a.x + b.x) / 2, (a.y + b.y) / 2, std::abs(b.x - a.x), std::abs(b.y - a.y)};
        // The centre decides: a sprite partly in view is dropped when its centre lies outside the
        // visible area.
        if (box.x < 0 || box.x > visible.width || box.y < 0 || box.y > visible.height) continue;
        boxes.push_back(box);
    }
    std::sort(boxes.begin(), boxes.end(),
              [](const Box& l, const Box& r) { return std::abs(l.y - r.y) > 1 ? l.y > r.y : l.x < r.x; });
    answer = "[";
    // Each box is written as centre x, centre y, width, height, for example
    // [200.000,230.000,200.000,60.000].
    for (size_t i = 0; i < boxes.size(); ++i)
        answer += std::string(i ? "," : "") + "[" + number(boxes[i].x) + "," + number(boxes[i].y) + "," +
                  number(boxes[i].w) + "," + number(boxes[i].h) + "]";
    answer += "]";
    return answer.c_str();
}
