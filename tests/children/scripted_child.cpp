/*
 * Searches a scene tree recursively, parents before children; when names repeat, the first node
 * met wins, and a null root gives null.
 */
#include "tests/children/scripted_child.h"

#include "engine/scene/node.h"

namespace children {

stage::Node* findNamed(stage::Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (stage::Node* child : root->getChildren()) {
        if (stage::Node* found = findNamed(child, name)) return found;
    }
    return nullptr;
}

}  // namespace children
