/*
 * Swaps up to three child pictures so that one shows for the item's current state. The factories
 * turn names into nodes and pass them to initWithNodes, which installs them through replaceImage.
 * A new picture, press, release or enabling change leads to updateLook, which works out visibility
 * from scratch. The slots are plain pointers to nodes held as children, so pictures are to be
 * changed through the setters.
 */
#include "engine/scene/image_menu_item.h"

#include "engine/scene/sprite.h"

namespace stage {

namespace {

// An empty name yields null without trying to load, which is how optional looks travel through
// createFrom.
Node* spriteFromFile(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
Node* spriteFromFrame(const std::string& name) { return name.empty() ? nullptr : Sprite::createWithFrameName(name); }

template <class Make>
ImageMenuItem* createFrom(Make make, const std::string& normal, const std::string& selected,
                          const std::string& disabled, MenuItem::Callback callback) {
    // The normal picture is made first, so a failure returns before the other two are loaded.
    Node* normalNode = make(normal);
    if (!normalNode) return nullptr;
    return ImageMenuItem::createWithNodes(normalNode, make(selected), make(disabled), std::move(callback));
}

}  // namespace

ImageMenuItem* ImageMenuItem::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    return createFrom(spriteFromFile, normalFile, selectedFile, disabledFile, std::move(callback));
}

ImageMenuItem* ImageMenuItem::create(const std::string& normalFile, const std::string& selectedFile, Callback callback) {
    return create(normalFile, selectedFile, "", std::move(callback));
}

ImageMenuItem* ImageMenuItem::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                               const std::string& disabledFrame, Callback callback) {
    return createFrom(spriteFromFrame, normalFrame, selectedFrame, disabledFrame, std::move(callback));
}

ImageMenuItem* ImageMenuItem::createWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal) return nullptr;
    auto* item = new ImageMenuItem();
    if (!item->initWithNodes(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool ImageMenuItem::initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // The base is set up first because the setters below add children and, through updateLook,
    // read the enabled and selected states.
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

bool ImageMenuItem::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, Callback callback) {
    Node* normal = spriteFromFile(normalFile);
    if (!normal) return false;
    return initWithNodes(normal, spriteFromFile(selectedFile), spriteFromFile(disabledFile), std::move(callback));
}

void ImageMenuItem::replaceImage(Node*& slot, Node* image, int z) {
    // Without this check, setting the same node again would remove it from the item with cleanup
    // and then add it back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        addChild(image, z);
        // This overrides whatever anchor and position the node had, so a caller wanting an offset
        // has to apply it after setting the picture.
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
    }
    updateLook();
}

void ImageMenuItem::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // This runs even when the same node is set again, so a normal picture that has changed size is
    // measured anew. A null picture leaves the old size.
    if (normal_) setContentSize(normal_->getContentSize());
}

void ImageMenuItem::setSelectedImage(Node* image) { replaceImage(selectedImage_, image, 0); }

void ImageMenuItem::setDisabledImage(Node* image) { replaceImage(disabled_, image, 0); }

void ImageMenuItem::selected() {
    // The base goes first so that updateLook reads the state after the change.
    MenuItem::selected();
    updateLook();
}

void ImageMenuItem::unselected() {
    MenuItem::unselected();
    updateLook();
}

void ImageMenuItem::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateLook();
}

void ImageMenuItem::updateLook() {
    // One picture shows at a time; a missing look falls back to the normal picture.
    Node* shown = normal_;
    // Disabled is tested before pressed: an item that is both, with no disabled picture, shows the
    // normal one and not the pressed one.
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selectedImage_) shown = selectedImage_;
    for (Node* image : {normal_, selectedImage_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace stage
