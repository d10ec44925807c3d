// The texture store: picture files decoded once and uploaded once, shared by every sprite showing
// them. The store holds one reference per texture; emptying it drops only those, so a node still
// showing a texture keeps it alive (the old scene keeps drawing during a fade).
#pragma once

#include <string>
#include <unordered_map>

#include "engine/assets/image.h"
#include "engine/base/ref.h"
#include "engine/render/texture.h"

namespace stage {

class FileSystem;
class RenderBackend;

class TextureStore {
public:
    TextureStore(FileSystem* files, ImageCodec* codec, RenderBackend* backend);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // ---- loading
    // The texture of picture file `filename` (loaded on first use); null with a log line when the file
    // is missing or not a picture. `premultiplied` pictures are turned into straight alpha at load.
    Texture* addImage(const std::string& filename, bool premultiplied = false);
    // Uploads an already decoded picture under `key` (replacing nothing: an existing key wins).
    Texture* addImage(const Image& image, const std::string& key);
    // Decodes a picture file without uploading it; empty with a log line on failure.
    Image loadImage(const std::string& filename) const;
    // Uploads `image` as a texture nobody caches (labels, generated pictures); autoreleased, null on failure.
    Texture* createTexture(const Image& image, const std::string& debugName) const;

    // ---- lookup
    // The cached texture for `filename` or key, or null.
    Texture* getTextureForKey(const std::string& filenameOrKey) const;
    size_t size() const { return textures_.size(); }

    // ---- emptying (drops the store's references only)
    void removeTexture(Texture* texture);
    void removeTextureForKey(const std::string& filenameOrKey);
    // Drops picture file `filename` however it was found (in any search path), so the next use reads
    // the file again: a picture changed on disk.
    void forgetFile(const std::string& filename);
    void removeAllTextures();
    // Drops textures nobody but the store holds.
    void removeUnusedTextures();

    RenderBackend* backend() const { return backend_; }
    ImageCodec* codec() const { return codec_; }
    FileSystem* files() const { return files_; }

private:
    std::string keyFor(const std::string& filenameOrKey) const;

    FileSystem* files_;
    ImageCodec* codec_;
    RenderBackend* backend_;
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace stage
