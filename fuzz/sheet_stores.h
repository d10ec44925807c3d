// The stores the sheet and animation fuzz targets read through: files from the scratch folder, every
// picture the fixed one, no device behind the textures, the log quiet.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/file_system.h"
#include "engine/assets/sheet_store.h"
#include "engine/assets/texture_store.h"
#include "engine/base/log.h"
#include "engine/render/counting_backend.h"
#include "fuzz/fixed_picture_codec.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

struct SheetStores {
    stage::FileSystem files;
    FixedPictureCodec codec;
    stage::CountingBackend backend;
    stage::TextureStore textures{&files, &codec, &backend};
    stage::SheetStore sheets{&files, &textures};

    // `picture` is there as a file of one byte: the codec makes any file the fixed picture.
    explicit SheetStores(const std::string& picture) {
        stage::setLogToStderr(false);
        files.setSearchPaths({scratchFolder()});
        const uint8_t any = 0;
        writeScratch(picture, &any, 1);
    }
};

}  // namespace fuzz
