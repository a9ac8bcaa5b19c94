/*
 * Builds a MenuItemSprite from picture names, taken either as files or as sprite frame names. Both
 * init methods load the normal picture first and fail without it, then pass all three to
 * initWithNormalSprite. The selected and disabled pictures may be missing: the item then shows the
 * normal one in that state.
 */
#include "engine/MenuItemImage.h"

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace engine {

namespace {
// Null for an empty name; logs a name that gives no picture.
Sprite* picture(const std::string& name, bool frame) {
    if (name.empty()) return nullptr;
    Sprite* s = frame ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    // Only a name that was given and failed is logged, since leaving out an optional picture is no
    // mistake.
    if (!s) ENGINE_LOG("MenuItemImage: no picture \"%s\"", name.c_str());
    return s;
}
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     NodeCallback callback) {
    // With no name for the disabled picture, picture returns null and the item keeps its normal
    // look when disabled.
    return create(normalFile, selectedFile, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, NodeCallback callback) {
    auto* item = new MenuItemImage();
    return autoreleased(item, item->initWithFiles(normalFile, selectedFile, disabledFile, std::move(callback)));
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normalName, const std::string& selectedName,
                                                   const std::string& disabledName, NodeCallback callback) {
    auto* item = new MenuItemImage();
    return autoreleased(item, item->initWithFrameNames(normalName, selectedName, disabledName, std::move(callback)));
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, NodeCallback callback) {
    Sprite* normal = picture(normalFile, false);
    if (!normal) {
        // picture has already logged a name that failed to load but says nothing about an empty
        // one, so that case is logged here.
        if (normalFile.empty()) ENGINE_LOG("MenuItemImage: no normal picture");
        return false;
    }
    // A selected or disabled name that fails to load is logged and becomes null, and the item is
    // still made.
    return initWithNormalSprite(normal, picture(selectedFile, false), picture(disabledFile, false),
                                std::move(callback));
}

bool MenuItemImage::initWithFrameNames(const std::string& normalName, const std::string& selectedName,
                                       const std::string& disabledName, NodeCallback callback) {
    Sprite* normal = picture(normalName, true);
    if (!normal) {
        if (normalName.empty()) ENGINE_LOG("MenuItemImage: no normal picture");
        return false;
    }
    return initWithNormalSprite(normal, picture(selectedName, true), picture(disabledName, true), std::move(callback));
}

}  // namespace engine
