// Skeleton JSON loading, first half: version, bones, slots, constraints, skins and attachments,
// events. Names are resolved as they are read (parents precede children, slots follow bones);
// linked meshes are resolved once every skin is in.
#include "skeleton/skeleton_json.h"

#include <algorithm>
#include <charconv>

#include "engine/base/json_text.h"
#include "skeleton/json_loader.h"

namespace skel {
namespace {

using detail::JsonValue;
using detail::keyOf;
using detail::LoadContext;

// Triangles index vertices with 16 bits.
constexpr size_t kMaxMeshVertices = 65535;

// A linked mesh that still lacks its geometry. `mesh` is a plain pointer into an attachment owned
// by its skin; it stays valid when the owning unique_ptr is moved, but not when the entry is
// replaced, which is why readSkin prunes the list.
struct PendingLinkedMesh {
    MeshAttachment* mesh;
    // Slot the linked mesh itself sits in; the parent is looked up under this same slot.
    int slot;
    std::string parentKey;
    std::string skinName;  // empty = default skin
    // True makes the mesh share its parent's deformSource; false makes it its own source.
    bool inheritDeform;
};

// Fills the SkeletonData of a LoadContext from the parsed document in one pass. Errors collect in
// the shared reader: helpers report through it and return early, and read() checks it between
// stages, so a failed load leaves partly filled data that the caller must discard.
class StructureReader {
public:
    explicit StructureReader(LoadContext& c) : c_(c), r_(c.reader), data_(c.data) {}

    // The stage order matters. The header settles the version that the meshes consult, slots and
    // constraints look up bones by name, skins refer to slots and to constraints by index, and
    // linked meshes can point at a skin that comes later in the document. Each stage is skipped
    // once an earlier one has failed.
    bool read(const JsonValue& root) {
        readHeader(root);
        if (!r_.failed()) readBones(root);
        if (!r_.failed()) readSlots(root);
        if (!r_.failed()) readConstraints(root);
        if (!r_.failed()) readSkins(root);
        if (!r_.failed()) resolveLinkedMeshes();
        if (!r_.failed()) readEvents(root);
        return !r_.failed();
    }

private:
    // ---- header and version
    void readHeader(const JsonValue& root) {
        if (r_.array(root, "constraints")) {
            r_.fail("exports with a combined 'constraints' list (4.3) are not supported");
            return;
        }
        const JsonValue* skeleton = r_.object(root, "skeleton");
        if (skeleton) {
            data_.version = r_.string(*skeleton, "spine");
            data_.hash = r_.string(*skeleton, "hash");
            data_.x = r_.number(*skeleton, "x", 0);
            data_.y = r_.number(*skeleton, "y", 0);
            data_.width = r_.number(*skeleton, "width", 0);
            data_.height = r_.number(*skeleton, "height", 0);
            data_.fps = r_.number(*skeleton, "fps", 30);
        }
        // The version string decides when it parses. Otherwise the layout of the document is used,
        // and if that gives no hint either, the 3.8 default of SkeletonData stays.
        if (!parseVersion(data_.version)) inferVersion(root);
    }

    // Takes the first two numbers and ignores the rest: "4.1.23" gives 4 and 1. An empty string,
    // or "4" with no dot, returns false. The fields are written after both numbers have parsed, so
    // a false return leaves the defaults untouched.
    bool parseVersion(std::string_view v) {
        int major = 0, minor = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), major);
        // The end test must come before `*p`, since a string that stops after the major number
        // leaves p one past its last character.
        if (ec != std::errc() || p == v.data() + v.size() || *p != '.') return false;
        auto [q, ec2] = std::from_chars(p + 1, v.data() + v.size(), minor);
        if (ec2 != std::errc()) return false;
        data_.versionMajor = major;
        data_.versionMinor = minor;
        return true;
    }

    // Without a version string: 4.x-only keys mean 4.x; skins as an object mean 3.7 or older.
    void inferVersion(const JsonValue& root) {
        if (const JsonValue* skins = r_.member(root, "skins"); skins && skins->IsObject()) {
            data_.versionMajor = 3;
            data_.versionMinor = 7;
            return;
        }
        // Searched after the skins test because it may walk much of the document, while the test
        // above looks at one member.
        if (looksLikeVersion4(root, 0)) {
            data_.versionMajor = 4;
            data_.versionMinor = 0;
        }
    }

    // Depth-first search for a telltale key; the root has depth 0 and values deeper than 8 are not
    // looked into, which bounds the recursion. A `curve` array of 4 numbers proves nothing, while
    // one of 8 counts as version 4.
    static bool looksLikeVersion4(const JsonValue& v, int depth) {
        if (depth > 8) return false;
        if (v.IsObject()) {
            for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
                std::string_view k = keyOf(it);
                if (k == "rgba" || k == "mixRotate" || k == "inherit" || k == "rgba2") return true;
                if (k == "curve" && it->value.IsArray() && it->value.Size() > 4) return true;
                if (looksLikeVersion4(it->value, depth + 1)) return true;
            }
        } else if (v.IsArray()) {
            for (const auto& e : v.GetArray()) if (looksLikeVersion4(e, depth + 1)) return true;
        }
        return false;
    }

    // The `name` of a bone or slot entry: present, and not used by an earlier one of `existing`.
    template <class Item>
    bool readUniqueName(const JsonValue& item, const char* what, const std::vector<Item>& existing, std::string& name) {
        if (!item.IsObject()) return r_.fail(std::string("a ") + what + " is not an object");
        name = r_.string(item, "name");
        if (name.empty()) return r_.fail(std::string("a ") + what + " has no name");
        // Unique names make the name lookups unambiguous, as those return the first match. The
        // scan covers the items stored so far, so the later of two equal names is the one
        // reported.
        for (const Item& e : existing)
            if (e.name == name) return r_.fail(std::string("duplicate ") + what + " '" + name + "'");
        return true;
    }

    // ---- bones
    static bool parseInherit(std::string_view s, Inherit& out) {
        if (s == "normal") out = Inherit::Normal;
        else if (s == "onlyTranslation") out = Inherit::OnlyTranslation;
        else if (s == "noRotationOrReflection") out = Inherit::NoRotationOrReflection;
        else if (s == "noScale") out = Inherit::NoScale;
        else if (s == "noScaleOrReflection") out = Inherit::NoScaleOrReflection;
        else return false;
        return true;
    }

    // Appends bones in document order. At least the list itself is required, unlike slots,
    // constraints, skins and events, which may be absent.
    void readBones(const JsonValue& root) {
        const JsonValue* bones = r_.array(root, "bones");
        if (!bones) {
            // Keeps an error that array() has already reported instead of putting the vaguer one
            // in its place.
            if (!r_.failed()) r_.fail("no 'bones' list");
            return;
        }
        const float scale = c_.options.scale;
        for (const JsonValue& b : bones->GetArray()) {
            BoneData bone;
            // Taken before the push_back below, so the index is the position the bone will have in
            // the list.
            bone.index = int(data_.bones.size());
            if (!readUniqueName(b, "bone", data_.bones, bone.name)) return;
            if (r_.has(b, "parent")) {
                std::string parent = r_.string(b, "parent");
                // Searches the bones stored so far, so a bone that names itself or a later bone as
                // parent is rejected. The result is that a parent's index is smaller than its
                // child's, and a walk from front to back meets parents first. Without a `parent`
                // key the index stays -1, which marks a root.
                bone.parent = data_.boneIndex(parent);
                if (bone.parent < 0) { r_.fail("bone '" + bone.name + "' has unknown parent '" + parent + "'"); return; }
            }
            // The load scale applies to lengths and offsets, not to angles, shear or scale
            // factors: with a scale of 0.5, an x of 40 becomes 20 while a scaleX of 2 stays 2.
            bone.length = r_.number(b, "length", 0) * scale;
            bone.x = r_.number(b, "x", 0) * scale;
            bone.y = r_.number(b, "y", 0) * scale;
            bone.rotation = r_.number(b, "rotation", 0);
            bone.scaleX = r_.number(b, "scaleX", 1);
            bone.scaleY = r_.number(b, "scaleY", 1);
            bone.shearX = r_.number(b, "shearX", 0);
            bone.shearY = r_.number(b, "shearY", 0);
            bone.skinRequired = r_.boolean(b, "skin", false);
            // `inherit` wins over `transform` when both are present, and with neither the mode is
            // "normal".
            std::string inherit = r_.string(b, "inherit", r_.string(b, "transform", "normal"));
            if (!parseInherit(inherit, bone.inherit)) { r_.fail("bone '" + bone.name + "' has unknown inheritance '" + inherit + "'"); return; }
            // Exports up to 3.4 spell inheritance as two flags.
            if (r_.has(b, "inheritRotation") || r_.has(b, "inheritScale")) {
                // A missing flag counts as true, so `inheritRotation` false on its own gives
                // NoRotationOrReflection and both false give OnlyTranslation. If either flag is
                // present, the result overrides the mode read above.
                bool rotation = r_.boolean(b, "inheritRotation", true), scaleToo = r_.boolean(b, "inheritScale", true);
                bone.inherit = rotation && scaleToo ? Inherit::Normal
                               : !rotation && !scaleToo ? Inherit::OnlyTranslation
                               : !rotation ? Inherit::NoRotationOrReflection : Inherit::NoScale;
            }
            // The typed reads above report problems through the reader and still return a value,
            // so this one check keeps a bone with a bad field out of the list.
            if (r_.failed()) return;
            data_.bones.push_back(std::move(bone));
        }
    }

    // ---- slots
    void readSlots(const JsonValue& root) {
        const JsonValue* slots = r_.array(root, "slots");
        if (!slots) return;
        for (const JsonValue& s : slots->GetArray()) {
            SlotData slot;
            slot.index = int(data_.slots.size());
            if (!readUniqueName(s, "slot", data_.slots, slot.name)) return;
            std::string bone = r_.string(s, "bone");
            // The bones are complete by now, so a slot may name a bone from anywhere in the list.
            slot.bone = data_.boneIndex(bone);
            if (slot.bone < 0) { r_.fail("slot '" + slot.name + "' has unknown bone '" + bone + "'"); return; }
            if (!readColor(s, "color", slot.color)) return;
            if (r_.has(s, "dark")) {
                slot.hasDark = true;
                data_.noteUnplayed("two-colour tint (dark colour ignored)");
                if (!readColor(s, "dark", slot.dark)) return;
                // Alpha is forced to 1 whatever the parsed colour held, so just the red, green and
                // blue of the dark colour count.
                slot.dark.a = 1;
            }
            slot.attachmentName = r_.string(s, "attachment");
            std::string blend = r_.string(s, "blend", "normal");
            if (blend == "normal") slot.blend = SlotBlend::Normal;
            else if (blend == "additive") slot.blend = SlotBlend::Additive;
            else if (blend == "multiply") slot.blend = SlotBlend::Multiply;
            else if (blend == "screen") slot.blend = SlotBlend::Screen;
            else { r_.fail("slot '" + slot.name + "' has unknown blend '" + blend + "'"); return; }
            // Additive is left out because only multiply and screen are drawn as normal.
            // noteUnplayed drops repeats, so many such slots give one entry.
            if (slot.blend == SlotBlend::Multiply || slot.blend == SlotBlend::Screen)
                data_.noteUnplayed("multiply and screen blending (drawn as normal)");
            if (r_.failed()) return;
            data_.slots.push_back(std::move(slot));
        }
    }

    // Reads an optional hex colour. A missing key counts as success and leaves `out` at the
    // caller's default; false means the error is already in the reader, so callers just return.
    bool readColor(const JsonValue& object, const char* key, Color& out) {
        if (!r_.has(object, key)) return true;
        std::string hex = r_.string(object, key);
        if (r_.failed()) return false;
        if (!Color::parseHex(hex, out)) return r_.fail(std::string("bad colour '") + hex + "' for '" + key + "'");
        return true;
    }

    // ---- constraints: read and checked, not applied
    void readConstraints(const JsonValue& root) {
        // The lists are appended in this order, and a constraint's index in
        // SkeletonData::constraints follows from it. The `order` value is stored but does not sort
        // anything here. A path constraint targets a slot, the other kinds a bone, hence the last
        // argument.
        readConstraintList(root, "ik", ConstraintData::Kind::Ik, false);
        readConstraintList(root, "transform", ConstraintData::Kind::Transform, false);
        readConstraintList(root, "path", ConstraintData::Kind::Path, true);
        readConstraintList(root, "physics", ConstraintData::Kind::Physics, false);
    }

    void readConstraintList(const JsonValue& root, const char* key, ConstraintData::Kind kind, bool targetIsSlot) {
        const JsonValue* list = r_.array(root, key);
        if (!list) return;
        for (const JsonValue& item : list->GetArray()) {
            if (!item.IsObject()) { r_.fail(std::string("a '") + key + "' constraint is not an object"); return; }
            ConstraintData cd;
            cd.kind = kind;
            cd.name = r_.string(item, "name");
            cd.order = r_.integer(item, "order", 0);
            // Captures `cd` by reference, so the bones go straight into the constraint being
            // built, and the error text uses the name read just above.
            auto addBone = [&](const std::string& name) {
                int index = data_.boneIndex(name);
                if (index < 0) return r_.fail("constraint '" + cd.name + "' names unknown bone '" + name + "'");
                cd.bones.push_back(index);
                return true;
            };
            if (const JsonValue* bones = r_.array(item, "bones")) {
                for (const JsonValue& b : bones->GetArray()) {
                    if (!b.IsString()) { r_.fail("constraint bone is not a name"); return; }
                    if (!addBone(b.GetString())) return;
                }
            } else if (r_.has(item, "bone")) {
                // Single `bone` (physics, and transform constraints up to 3.3).
                if (!addBone(r_.string(item, "bone"))) return;
            }
            if (r_.has(item, "target")) {
                std::string target = r_.string(item, "target");
                // The same key names a slot for path constraints and a bone otherwise, so the
                // index makes sense only together with `kind`. A constraint without a target keeps
                // -1.
                cd.target = targetIsSlot ? data_.slotIndex(target) : data_.boneIndex(target);
                if (cd.target < 0) { r_.fail("constraint '" + cd.name + "' has unknown target '" + target + "'"); return; }
            }
            cd.skinRequired = r_.boolean(item, "skin", false);
            if (kind == ConstraintData::Kind::Ik) {
                // Past this check an IK constraint has one or two bones and a valid target index,
                // so code that uses it need not test for these again.
                if (cd.bones.empty() || cd.bones.size() > 2 || cd.target < 0) {
                    r_.fail("IK constraint '" + cd.name + "' needs one or two bones and a target");
                    return;
                }
                // With two bones the list must run parent then child. Bones 4 and 5 pass if the
                // parent of bone 5 is 4; the reverse order, or a bone in between, fails the load.
                if (cd.bones.size() == 2 && data_.bones[size_t(cd.bones[1])].parent != cd.bones[0]) {
                    r_.fail("IK constraint '" + cd.name + "': the second bone must be a child of the first");
                    return;
                }
                cd.mix = r_.number(item, "mix", 1);
                // Softness is scaled by the load scale like the bone lengths, while `mix` is taken
                // as it stands.
                cd.softness = r_.number(item, "softness", 0) * c_.options.scale;
                cd.bendPositive = r_.boolean(item, "bendPositive", true);
                cd.compress = r_.boolean(item, "compress", false);
                cd.stretch = r_.boolean(item, "stretch", false);
                cd.uniform = r_.boolean(item, "uniform", false);
                if (cd.softness > 0) data_.noteUnplayed("IK softness");
            } else {
                // The list's own key forms the text, so "path" is noted as "path constraints",
                // once however many there are.
                data_.noteUnplayed(std::string(key) + " constraints");
            }
            if (r_.failed()) return;
            data_.constraints.push_back(std::move(cd));
        }
    }

    // ---- skins
    void readSkins(const JsonValue& root) {
        const JsonValue* skins = r_.member(root, "skins");
        if (!skins) return;
        if (skins->IsObject()) {
            // Up to 3.7: skin name -> slot map.
            for (auto it = skins->MemberBegin(); it != skins->MemberEnd() && !r_.failed(); ++it)
                readSkin(std::string(keyOf(it)), nullptr, &it->value);
        } else if (skins->IsArray()) {
            for (const JsonValue& s : skins->GetArray()) {
                if (!s.IsObject()) { r_.fail("a skin is not an object"); return; }
                readSkin(r_.string(s, "name"), &s, r_.object(s, "attachments"));
                if (r_.failed()) return;
            }
        } else {
            r_.fail("'skins' is neither a list nor an object");
        }
        // Set after the loop so that "default" may stand anywhere in the list. The pointer stays
        // valid when `skins` grows, because the vector holds unique_ptrs and the Skin objects do
        // not move. It is null if no skin has that name.
        data_.setDefaultSkin(data_.findSkin("default"));
    }

    // Builds one skin for either layout. The older object form has no skin object, so `skinObject`
    // is null there and the skin-only bones and constraints are skipped. A null `attachments`
    // gives an empty skin, which is allowed. The skin joins `skins` at the very end, so a failure
    // on the way discards it.
    void readSkin(std::string name, const JsonValue* skinObject, const JsonValue* attachments) {
        if (name.empty()) { r_.fail("a skin has no name"); return; }
        if (data_.findSkin(name)) { r_.fail("duplicate skin '" + name + "'"); return; }
        auto skin = std::make_unique<Skin>(name);
        if (skinObject) {
            if (const JsonValue* bones = r_.array(*skinObject, "bones")) {
                for (const JsonValue& b : bones->GetArray()) {
                    // An entry that is not a string becomes -1 and takes the same error path as an
                    // unknown name.
                    int index = b.IsString() ? data_.boneIndex(b.GetString()) : -1;
                    if (index < 0) { r_.fail("skin '" + name + "' lists an unknown bone"); return; }
                    skin->bones.push_back(index);
                }
            }
        }
        if (skinObject) {
            // Skin-only constraints, by name (any kind).
            for (const char* kind : {"ik", "transform", "path", "physics"}) {
                const JsonValue* list = r_.array(*skinObject, kind);
                if (!list) continue;
                for (const JsonValue& c : list->GetArray()) {
                    auto it = std::find_if(data_.constraints.begin(), data_.constraints.end(),
                                           [&](const ConstraintData& d) { return c.IsString() && d.name == c.GetString(); });
                    if (it == data_.constraints.end()) { r_.fail("skin '" + name + "' lists an unknown constraint"); return; }
                    // The distance from the start of the list is the index; it stays correct
                    // because no constraint is added after this stage.
                    skin->constraints.push_back(int(it - data_.constraints.begin()));
                }
            }
        }
        if (attachments && !attachments->IsObject()) { r_.fail("skin '" + name + "' attachments are not an object"); return; }
        if (attachments) {
            // A slot key may appear twice in real exports; both maps are merged, later entries win.
            for (auto s = attachments->MemberBegin(); s != attachments->MemberEnd(); ++s) {
                std::string slotName(keyOf(s));
                int slot = data_.slotIndex(slotName);
                if (slot < 0) { r_.fail("skin '" + name + "' has unknown slot '" + slotName + "'"); return; }
                if (!s->value.IsObject()) { r_.fail("skin slot '" + slotName + "' is not an object"); return; }
                for (auto a = s->value.MemberBegin(); a != s->value.MemberEnd(); ++a) {
                    std::string key(keyOf(a));
                    auto attachment = readAttachment(a->value, key, slot);
                    if (!attachment) return;
                    // A repeated key replaces the earlier attachment; a linked mesh waiting for its
                    // parent must not outlive it.
                    if (const Attachment* replaced = skin->getAttachment(slot, key)) {
                        // If the new attachment is a linked mesh, readAttachment has already
                        // queued it. Comparing pointers removes the old mesh and keeps the new
                        // one, and it has to happen before setAttachment destroys the old object.
                        std::erase_if(linked_, [&](const PendingLinkedMesh& l) { return l.mesh == replaced; });
                    }
                    skin->setAttachment(slot, key, std::move(attachment));
                }
            }
        }
        data_.skins.push_back(std::move(skin));
    }

    // ---- attachments
    std::unique_ptr<Attachment> readAttachment(const JsonValue& a, const std::string& key, int slot) {
        if (!a.IsObject()) { r_.fail("attachment '" + key + "' is not an object"); return nullptr; }
        std::string type = r_.string(a, "type", "region");
        // Defaults cascade from key to name to path. Key "head" with name "face" and no path looks
        // for the atlas region "face"; with neither given, it looks for "head".
        std::string name = r_.string(a, "name", key);
        std::unique_ptr<Attachment> out;
        if (type == "region") out = readRegion(a, name);
        else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") out = readMesh(a, name);
        else if (type == "linkedmesh" || type == "weightedlinkedmesh") out = readLinkedMesh(a, name, slot);
        else if (type == "boundingbox") out = readVertexOnly<BoundingBoxAttachment>(a, name);
        else if (type == "clipping") out = readClipping(a, name);
        else if (type == "path") out = readPath(a, name);
        else if (type == "point") out = readPoint(a, name);
        else r_.fail("attachment '" + key + "' has unknown type '" + type + "'");
        // Some readers return an object even though one of its fields failed to read, readPoint
        // for one. This check turns each such case into null, so readSkin can rely on the pointer
        // alone.
        if (r_.failed()) return nullptr;
        return out;
    }

    // The atlas region an image attachment draws; with a 4.1 sequence, the frame its setup shows.
    const AtlasRegion* findRegion(const JsonValue& a, const std::string& path, const AtlasPage*& page) {
        std::string regionName = path;
        if (const JsonValue* seq = r_.object(a, "sequence")) {
            int count = r_.integer(*seq, "count", 0), start = r_.integer(*seq, "start", 1);
            int digits = std::clamp(r_.integer(*seq, "digits", 0), 0, 9), setup = r_.integer(*seq, "setup", 0);
            if (count <= 0) { r_.fail("sequence of '" + path + "' has no frames"); return nullptr; }
            // `setup` is clamped to the frames that exist and the number is padded with zeros.
            // Path "run" with start 1, setup 2, count 5 and digits 3 gives 3, then "003", so the
            // region is "run003"; a setup of 9 is clamped to 4 and gives "run005".
            std::string number = std::to_string(start + std::clamp(setup, 0, count - 1));
            if (int(number.size()) < digits) number.insert(0, size_t(digits) - number.size(), '0');
            regionName += number;
        }
        // Cleared first so that a miss leaves both results null. With allowMissingRegions a miss
        // is not an error, so a null return alone does not mean failure: callers check the reader.
        page = nullptr;
        const AtlasRegion* region = c_.atlas ? c_.atlas->findRegion(regionName) : nullptr;
        if (region) {
            // Points into the atlas, which SkeletonData keeps alive through its shared_ptr.
            page = &c_.atlas->pages()[size_t(region->page)];
        } else if (!c_.options.allowMissingRegions) {
            r_.fail("atlas has no region '" + regionName + "'");
        }
        return region;
    }

    std::unique_ptr<Attachment> readRegion(const JsonValue& a, const std::string& name) {
        auto region = std::make_unique<RegionAttachment>();
        region->name = name;
        region->path = r_.string(a, "path", name);
        const float scale = c_.options.scale;
        region->x = r_.number(a, "x", 0) * scale;
        region->y = r_.number(a, "y", 0) * scale;
        region->rotation = r_.number(a, "rotation", 0);
        region->scaleX = r_.number(a, "scaleX", 1);
        region->scaleY = r_.number(a, "scaleY", 1);
        if (!readColor(a, "color", region->color)) return nullptr;
        region->region = findRegion(a, region->path, region->page);
        if (r_.failed()) return nullptr;
        const AtlasRegion* ar = region->region;
        // Without an explicit size the region's original atlas size is used: 128 pixels at a load
        // scale of 0.5 gives a width of 64. If the region is missing as well, the size is 0.
        region->width = r_.number(a, "width", ar ? float(ar->originalWidth) : 0) * scale;
        region->height = r_.number(a, "height", ar ? float(ar->originalHeight) : 0) * scale;
        // Called last, once placement, size and region are all known.
        region->updateQuad();
        return region;
    }

    // Reads `vertices` holding `vertexCount` vertices, weighted or not, into `out`.
    bool readVertices(const JsonValue& a, size_t vertexCount, VertexAttachment& out) {
        const JsonValue* list = r_.array(a, "vertices");
        // No list is fine for an attachment with zero vertices; otherwise it is an error.
        if (!list) return vertexCount == 0 || r_.fail("attachment '" + out.name + "' has no vertices");
        const float scale = c_.options.scale;
        std::vector<float> raw;
        raw.reserve(list->Size());
        for (const JsonValue& v : list->GetArray()) {
            raw.push_back(r_.toNumber(v, "vertices"));
            if (r_.failed()) return false;
        }
        // Counts two floats per finished vertex, whether or not the stored data is weighted.
        out.worldVerticesLength = int(vertexCount * 2);
        // The length tells the two layouts apart. Plain data has 2 floats per vertex and weighted
        // data at least 5, a bone count plus four values, so 4 vertices mean 8 floats against 20
        // or more and the two cannot be confused.
        if (raw.size() == vertexCount * 2) {
            out.vertices = std::move(raw);
            for (float& f : out.vertices) f *= scale;
            return true;
        }
        // Weighted: per vertex a bone count, then (bone index, x, y, weight) per bone.
        size_t i = 0;
        for (size_t vertex = 0; vertex < vertexCount; ++vertex) {
            if (i >= raw.size()) return r_.fail("attachment '" + out.name + "' has too few weighted vertices");
            float countValue = raw[i++];
            // The count arrives as a float, so it must be whole and within range before the cast
            // to int. The upper limit is the number of bones in the skeleton.
            if (countValue < 1 || countValue > float(data_.bones.size()) || countValue != std::floor(countValue))
                return r_.fail("attachment '" + out.name + "' has a bad bone count");
            int count = int(countValue);
            // `i` is at most raw.size() here, so the subtraction cannot wrap. The check covers all
            // four values of each bone, which lets the inner loop read without further tests.
            if (raw.size() - i < size_t(count) * 4) return r_.fail("attachment '" + out.name + "' is truncated");
            // `bones` gets the count followed by the bone indices, `vertices` gets x, y and weight
            // per bone. The input 1, 3, 10, 20, 1 at scale 1 stores 1, 3 in `bones` and 10, 20, 1
            // in `vertices`. The weight is not scaled.
            out.bones.push_back(count);
            for (int j = 0; j < count; ++j, i += 4) {
                float boneValue = raw[i];
                if (boneValue < 0 || boneValue >= float(data_.bones.size()) || boneValue != std::floor(boneValue))
                    return r_.fail("attachment '" + out.name + "' names a bone out of range");
                out.bones.push_back(int(boneValue));
                out.vertices.push_back(raw[i + 1] * scale);
                out.vertices.push_back(raw[i + 2] * scale);
                out.vertices.push_back(raw[i + 3]);
            }
        }
        // Leftover values mean that the counts and the uvs disagree, so the load fails instead of
        // dropping them.
        if (i != raw.size()) return r_.fail("attachment '" + out.name + "' has extra vertex data");
        return true;
    }

    std::vector<float> readFloats(const JsonValue& a, const char* key) {
        std::vector<float> out;
        if (const JsonValue* list = r_.array(a, key)) {
            out.reserve(list->Size());
            for (const JsonValue& v : list->GetArray()) {
                out.push_back(r_.toNumber(v, key));
                // Stops at the first bad value and returns the part read so far; callers must ask
                // the reader whether the list is complete.
                if (r_.failed()) break;
            }
        }
        return out;
    }

    // What plain and linked meshes both carry: name, image path, colour, nominal size.
    std::unique_ptr<MeshAttachment> readMeshLook(const JsonValue& a, const std::string& name) {
        auto mesh = std::make_unique<MeshAttachment>();
        mesh->name = name;
        mesh->path = r_.string(a, "path", name);
        if (!readColor(a, "color", mesh->color)) return nullptr;
        mesh->width = r_.number(a, "width", 0) * c_.options.scale;
        mesh->height = r_.number(a, "height", 0) * c_.options.scale;
        return mesh;
    }

    std::unique_ptr<Attachment> readMesh(const JsonValue& a, const std::string& name) {
        auto mesh = readMeshLook(a, name);
        if (!mesh) return nullptr;
        // The uvs come first because they set the vertex count, which readVertices needs to
        // recognise the layout: 8 uv values mean 4 vertices.
        mesh->regionUVs = readFloats(a, "uvs");
        if (r_.failed()) return nullptr;
        if (mesh->regionUVs.size() % 2 != 0) { r_.fail("mesh '" + name + "' has an odd number of uvs"); return nullptr; }
        const size_t vertexCount = mesh->regionUVs.size() / 2;
        if (vertexCount == 0 || vertexCount > kMaxMeshVertices) { r_.fail("mesh '" + name + "' has a bad vertex count"); return nullptr; }
        if (!readVertices(a, vertexCount, *mesh)) return nullptr;
        const JsonValue* triangles = r_.array(a, "triangles");
        if (!triangles || triangles->Size() % 3 != 0) { r_.fail("mesh '" + name + "' has bad triangles"); return nullptr; }
        for (const JsonValue& t : triangles->GetArray()) {
            float f = r_.toNumber(t, "triangles");
            // Tested before the cast, since narrowing to 16 bits would turn a negative, fractional
            // or too large index into a different one. With the vertex limit above, the largest
            // index is 65534, which fits.
            if (r_.failed() || f < 0 || f >= float(vertexCount) || f != std::floor(f)) {
                r_.fail("mesh '" + name + "' has a vertex index out of range");
                return nullptr;
            }
            mesh->triangles.push_back(uint16_t(f));
        }
        // The export counts hull vertices while hullLength counts floats, so a hull of 4 is stored
        // as 8. Clamping first keeps it within the mesh.
        mesh->hullLength = std::clamp(r_.integer(a, "hull", 0), 0, int(vertexCount)) * 2;
        mesh->region = findRegion(a, mesh->path, mesh->page);
        if (r_.failed()) return nullptr;
        mesh->uvsCoverOriginal = c_.isVersion4();
        mesh->updateUVs();
        return mesh;
    }

    // Reads the look of the mesh and queues the rest. Vertices, uvs and triangles stay empty until
    // resolveLinkedMeshes copies them, which is also why updateUVs is not called here.
    std::unique_ptr<Attachment> readLinkedMesh(const JsonValue& a, const std::string& name, int slot) {
        auto mesh = readMeshLook(a, name);
        if (!mesh) return nullptr;
        mesh->region = findRegion(a, mesh->path, mesh->page);
        mesh->uvsCoverOriginal = c_.isVersion4();
        std::string parent = r_.string(a, "parent");
        if (parent.empty()) { r_.fail("linked mesh '" + name + "' has no parent"); return nullptr; }
        // `timelines` takes precedence over `deform`, and with neither present the mesh inherits
        // deformation.
        bool inherit = r_.boolean(a, "timelines", r_.boolean(a, "deform", true));
        if (r_.failed()) return nullptr;
        // The raw pointer stays good after the return, since the object itself does not move when
        // ownership passes to the skin.
        linked_.push_back({mesh.get(), slot, parent, r_.string(a, "skin"), inherit});
        return mesh;
    }

    // Gives each queued mesh its own copy of the parent's geometry and then computes its uvs, as
    // its atlas region can differ from the parent's. Colour, path and size stay those read from
    // the linked mesh.
    void resolveLinkedMeshes() {
        for (PendingLinkedMesh& link : linked_) {
            const Skin* skin = link.skinName.empty() ? data_.defaultSkin() : data_.findSkin(link.skinName);
            if (!skin) skin = data_.findSkin(link.skinName.empty() ? "default" : link.skinName);
            const Attachment* parent = skin ? skin->getAttachment(link.slot, link.parentKey) : nullptr;
            if (!parent || parent->type != AttachmentType::Mesh) {
                r_.fail("linked mesh '" + link.mesh->name + "' has unknown parent '" + link.parentKey + "'");
                return;
            }
            const auto* source = static_cast<const MeshAttachment*>(parent);
            // Triangles arrive when a link is resolved, so a linked parent that stands earlier in
            // the queue has them by now and passes this test.
            if (source->triangles.empty()) {
                // A linked mesh whose parent is itself linked and not yet resolved.
                r_.fail("linked mesh '" + link.mesh->name + "' links to another linked mesh");
                return;
            }
            MeshAttachment& mesh = *link.mesh;
            mesh.bones = source->bones;
            mesh.vertices = source->vertices;
            mesh.worldVerticesLength = source->worldVerticesLength;
            mesh.regionUVs = source->regionUVs;
            mesh.triangles = source->triangles;
            mesh.hullLength = source->hullLength;
            // Takes the parent's own source rather than the parent, so a mesh linked through
            // another resolved link that inherits ends up with the same source as that link.
            mesh.deformSource = link.inheritDeform ? source->deformSource : &mesh;
            mesh.updateUVs();
        }
    }

    template <class T>
    std::unique_ptr<T> readVertexOnly(const JsonValue& a, const std::string& name) {
        auto out = std::make_unique<T>();
        out->name = name;
        int count = r_.integer(a, "vertexCount", 0);
        if (r_.failed()) return nullptr;
        // The negative test must come first, because the cast to size_t would turn -1 into a huge
        // number. Zero is accepted, unlike for meshes.
        if (count < 0 || size_t(count) > kMaxMeshVertices) { r_.fail("attachment '" + name + "' has a bad vertex count"); return nullptr; }
        if (!readVertices(a, size_t(count), *out)) return nullptr;
        return out;
    }

    std::unique_ptr<Attachment> readClipping(const JsonValue& a, const std::string& name) {
        auto clip = readVertexOnly<ClippingAttachment>(a, name);
        if (!clip) return nullptr;
        data_.noteUnplayed("clipping (drawn unclipped)");
        if (r_.has(a, "end")) {
            std::string end = r_.string(a, "end");
            // Works because all slots are read before any skin, so the end slot may come after the
            // one that holds the clipping attachment.
            clip->endSlot = data_.slotIndex(end);
            if (clip->endSlot < 0) { r_.fail("clipping '" + name + "' ends at unknown slot '" + end + "'"); return nullptr; }
        }
        return clip;
    }

    std::unique_ptr<Attachment> readPath(const JsonValue& a, const std::string& name) {
        auto path = readVertexOnly<PathAttachment>(a, name);
        if (!path) return nullptr;
        path->closed = r_.boolean(a, "closed", false);
        path->constantSpeed = r_.boolean(a, "constantSpeed", true);
        path->lengths = readFloats(a, "lengths");
        // Lengths are distances along the path, so they follow the load scale just as the vertices
        // do.
        for (float& l : path->lengths) l *= c_.options.scale;
        return path;
    }

    std::unique_ptr<Attachment> readPoint(const JsonValue& a, const std::string& name) {
        auto point = std::make_unique<PointAttachment>();
        point->name = name;
        point->x = r_.number(a, "x", 0) * c_.options.scale;
        point->y = r_.number(a, "y", 0) * c_.options.scale;
        point->rotation = r_.number(a, "rotation", 0);
        return point;
    }

    // ---- events
    void readEvents(const JsonValue& root) {
        const JsonValue* events = r_.object(root, "events");
        if (!events) return;
        for (auto it = events->MemberBegin(); it != events->MemberEnd(); ++it) {
            const JsonValue& e = it->value;
            if (!e.IsObject()) { r_.fail("event '" + std::string(keyOf(it)) + "' is not an object"); return; }
            EventData ev;
            ev.name = std::string(keyOf(it));
            // A repeated event name is skipped and the first definition stays, whereas a repeated
            // bone, slot or skin name fails the load.
            if (data_.findEvent(ev.name)) continue;
            ev.intValue = r_.integer(e, "int", 0);
            ev.floatValue = r_.number(e, "float", 0);
            ev.stringValue = r_.string(e, "string");
            ev.audioPath = r_.string(e, "audio");
            ev.volume = r_.number(e, "volume", 1);
            ev.balance = r_.number(e, "balance", 0);
            if (r_.failed()) return;
            data_.events.push_back(std::move(ev));
        }
    }

    LoadContext& c_;
    detail::JsonReader& r_;
    SkeletonData& data_;
    // Filled by readLinkedMesh, pruned by readSkin when an entry is replaced, and worked off by
    // resolveLinkedMeshes.
    std::vector<PendingLinkedMesh> linked_;
};

}  // namespace

// Checks the arguments, parses the text, then reads the structure and the animations into fresh
// data. The result is either complete or null, with the reason written to `error` if the caller
// passed one.
std::shared_ptr<SkeletonData> SkeletonJson::read(std::string_view json, std::shared_ptr<Atlas> atlas,
                                                 const SkeletonJsonOptions& options, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::shared_ptr<SkeletonData>();
    };
    // A null atlas is accepted when missing regions are allowed; findRegion then returns null for
    // each image.
    if (!atlas && !options.allowMissingRegions) return fail("no atlas");
    // Written as a negated comparison so that NaN is rejected too, as every comparison with it is
    // false; isfinite then rules out infinity.
    if (!(options.scale > 0) || !std::isfinite(options.scale)) return fail("bad load scale");
    rapidjson::Document doc;
    std::string why;
    if (!stage::parseJson(json, doc, &why)) return fail("JSON error: " + why);
    if (!doc.IsObject()) return fail("not a skeleton: top level is not an object");

    auto data = std::make_shared<SkeletonData>();
    // `atlas` is empty after this move, so the context below takes its pointer from data->atlas.
    data->atlas = std::move(atlas);
    LoadContext context{{}, *data, options, data->atlas.get()};
    // Animations are read after the structure has succeeded, since `||` stops at the first
    // failure. Both report through the same reader, and on failure the unfinished data is released
    // on return.
    if (!StructureReader(context).read(doc) || !detail::readAnimations(context, doc)) return fail(context.reader.error());
    return data;
}

}  // namespace skel
