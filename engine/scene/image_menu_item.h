// ImageMenuItem: a menu item shown by a normal picture, a picture while pressed and one while
// disabled (each optional but the normal one), from files, sheet frames or ready-made nodes. The
// pictures are children anchored at the item's bottom left; the item's content size is the normal
// picture's. Subclasses may reposition or scale the pressed picture (e.g. enlarge it).
#pragma once

#include <string>

#include "engine/scene/menu_item.h"

namespace stage {

class ImageMenuItem : public MenuItem {
public:
    // ---- making (autoreleased; null when the normal picture cannot be made)
    // From picture files; empty names mean "no such look".
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile = "", Callback callback = {});
    static ImageMenuItem* create(const std::string& normalFile, const std::string& selectedFile, Callback callback);
    // From sheet frame names.
    static ImageMenuItem* createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                           const std::string& disabledFrame = "", Callback callback = {});
    // From nodes (retained as children); `selected` and `disabled` may be null.
    static ImageMenuItem* createWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback = {});

    bool init() override { return initWithNodes(nullptr, nullptr, nullptr, {}); }
    bool initWithNodes(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile, Callback callback);

    // ---- pictures
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selectedImage_; }
    Node* getDisabledImage() const { return disabled_; }

    // ---- hooks
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image, int z);
    void updateLook();

    Node* normal_ = nullptr;
    Node* selectedImage_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace stage
