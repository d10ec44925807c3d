// Fuzz target: property-list sprite sheets through the engine's sheet store, over a fixed picture.
// Every frame the store keeps must lie inside that picture.
#include <cstddef>
#include <cstdint>

#include "engine/assets/plist_value.h"
#include "engine/base/ref.h"
#include "fuzz/sheet_stores.h"

namespace {

using stage::detail::PlistValue;

void requireInsidePicture(const stage::SpriteFrame& frame) {
    const stage::Rect& r = frame.getRect();
    const float w = frame.isRotated() ? r.size.height : r.size.width;
    const float h = frame.isRotated() ? r.size.width : r.size.height;
    const float side = fuzz::FixedPictureCodec::kSide + 0.5f;
    fuzz::require(r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + w <= side && r.origin.y + h <= side,
                  "a kept frame lies inside its picture");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static fuzz::SheetStores stores("sheet.png");
    fuzz::writeScratch("sheet.plist", bytes, size);
    stores.sheets.addSheet("sheet.plist", "sheet.png");
    // The store does not list its frames; the property list names them.
    std::string error;
    PlistValue root = PlistValue::parse(std::string(reinterpret_cast<const char*>(bytes), size), error);
    if (const PlistValue* frames = root.isDict() ? root.find("frames") : nullptr) {
        for (const auto& entry : frames->members()) {
            if (stores.sheets.hasFrame(entry.first)) requireInsidePicture(*stores.sheets.frame(entry.first));
        }
    }
    // The picture stays in the texture store: every input uses the same one.
    stores.sheets.removeAll();
    stage::ReleasePool::shared().drain();
    return 0;
}
