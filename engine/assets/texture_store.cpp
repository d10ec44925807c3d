/*
 * Turns picture files and decoded pictures into backend textures and keeps them in textures_, one
 * per key. A file request is resolved to a key and looked up; on a miss it is decoded, uploaded by
 * createTexture and entered in the map. A failure at any step gives null and enters nothing, so
 * the next request tries again. The pointers handed out are not retained for the caller.
 */
#include "engine/assets/texture_store.h"

#include "engine/assets/file_system.h"
#include "engine/assets/picture_header.h"
#include "engine/base/log.h"
#include "engine/render/render_backend.h"

namespace stage {

TextureStore::TextureStore(FileSystem* files, ImageCodec* codec, RenderBackend* backend)
    : files_(files), codec_(codec), backend_(backend) {}

TextureStore::~TextureStore() = default;

// Two names that resolve to one path share one entry. Without a file system, or when the path
// comes back empty, the name itself is the key.
std::string TextureStore::keyFor(const std::string& filenameOrKey) const {
    std::string full = files_ ? files_->fullPathForFilename(filenameOrKey) : "";
    return full.empty() ? filenameOrKey : full;
}

Image TextureStore::loadImage(const std::string& filename) const {
    Image image;
    if (!files_ || !codec_) {
        logLine("texture: no file access or picture codec to load %s", filename.c_str());
        return image;
    }
    if (!files_->isFileExist(filename)) {
        logLine("texture: picture %s not found", filename.c_str());
        return image;
    }
    auto bytes = files_->getDataFromFile(filename);
    std::string error;
    if (bytes.empty() || !codec_->decode(bytes, image, error)) {
        logLine("texture: %s is not a picture (%s)", filename.c_str(), error.empty() ? "empty file" : error.c_str());
        // A fresh image, since a failed decode may have partly filled the other one and callers
        // test only for empty.
        return {};
    }
    return image;
}

Texture* TextureStore::createTexture(const Image& image, const std::string& debugName) const {
    if (!backend_ || image.empty()) return nullptr;
    if (image.width > kMaxPictureSide || image.height > kMaxPictureSide) {
        logLine("texture: %s is %dx%d, more than %d a side; refused", debugName.c_str(), image.width, image.height,
                kMaxPictureSide);
        return nullptr;
    }
    TextureHandle handle = backend_->createTexture(image.width, image.height, image.rgba.data());
    if (!handle) {
        logLine("texture: cannot upload %s (%dx%d)", debugName.c_str(), image.width, image.height);
        return nullptr;
    }
    auto* texture = new Texture(backend_, handle, image.width, image.height);
    texture->setDebugName(debugName);
    // The new texture's first reference goes to the release pool; the map's RefPtr adds its own. A
    // cached texture thus counts 2 until the pool drains, then 1.
    texture->autorelease();
    return texture;
}

Texture* TextureStore::addImage(const std::string& filename, bool premultiplied) {
    if (filename.empty()) return nullptr;
    std::string key = keyFor(filename);
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Image image = loadImage(filename);
    if (image.empty()) return nullptr;
    // Happens only on a miss: for a key already cached the flag has no effect.
    if (premultiplied) image.unpremultiply();
    Texture* texture = createTexture(image, key);
    if (texture) textures_.emplace(key, texture);
    return texture;
}

Texture* TextureStore::addImage(const Image& image, const std::string& key) {
    if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();
    Texture* texture = createTexture(image, key);
    if (texture) textures_.emplace(key, texture);
    return texture;
}

Texture* TextureStore::getTextureForKey(const std::string& filenameOrKey) const {
    auto it = textures_.find(keyFor(filenameOrKey));
    // Pictures added under a plain key are stored unresolved, so the name as given is tried
    // second.
    if (it == textures_.end()) it = textures_.find(filenameOrKey);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureStore::removeTexture(Texture* texture) {
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second.get() == texture) {
            textures_.erase(it);
            return;
        }
    }
}

void TextureStore::removeTextureForKey(const std::string& filenameOrKey) {
    if (textures_.erase(keyFor(filenameOrKey)) == 0) textures_.erase(filenameOrKey);
}

// The directory and name are joined with no separator, so an entry matches only if the search path
// brings its own trailing slash.
void TextureStore::forgetFile(const std::string& filename) {
    textures_.erase(filename);
    if (!files_) return;
    for (const auto& dir : files_->getSearchPaths()) textures_.erase(dir + filename);
}

void TextureStore::removeAllTextures() { textures_.clear(); }

void TextureStore::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the map's own reference. A texture created this frame still has the
        // pool's too and stays. erase returns the next iterator, so the loop advances only when
        // nothing was erased.
        if (it->second->referenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

}  // namespace stage
