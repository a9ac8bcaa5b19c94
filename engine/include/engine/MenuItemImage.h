#pragma once
// A sprite menu item made from pictures: image files (loaded through the
// texture cache) or sprite-frame names (looked up in the sprite-frame cache).
// An empty name means "no such picture" (the normal one is shown instead);
// the normal picture is required, and creation fails (null, with a log line)
// when it can't be made. A selected or disabled picture that can't be made
// is left out with a log line.
//
//     auto* skip = MenuItemImage::create("tutorial/tutorial_skip.png", "tutorial/tutorial_skip.png",
//                                        nodeCallback(this, &GuideScene::onSkipClicked));
//     auto* next = MenuItemImage::createWithFrameNames("ui04_next.png", "ui04_next_h.png", "", callback);

#include <string>

#include "engine/MenuItem.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 NodeCallback callback = {});
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, NodeCallback callback = {});
    static MenuItemImage* createWithFrameNames(const std::string& normalName, const std::string& selectedName,
                                               const std::string& disabledName, NodeCallback callback = {});

    virtual bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                               const std::string& disabledFile, NodeCallback callback);
    virtual bool initWithFrameNames(const std::string& normalName, const std::string& selectedName,
                                    const std::string& disabledName, NodeCallback callback);

protected:
    MenuItemImage() = default;
};

}  // namespace engine
