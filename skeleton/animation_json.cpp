// Skeleton JSON loading, second half: animations. Reads each timeline's keys, then its curves
// (3.x: one normalised Bezier per key; 4.x: absolute control points per value), converting all of
// them into the absolute form KeyFrames evaluates.
#include <algorithm>
#include <cmath>
#include <functional>

#include "skeleton/json_loader.h"

namespace skel::detail {
namespace {

using ValueReader = std::function<bool(const JsonValue& key, float* out)>;

// How a 4.x curve array's control values are given.
enum class CurveValues : uint8_t { Absolute, Fraction };

// Turns the "animations" object into Animation entries of the skeleton data. Each section reader
// looks up its targets by name in data_, checks them, and adds finished timelines to timelines_,
// which readAnimation then moves into the new entry. Problems go through fail, which returns false
// so that every caller can pass the failure straight up; features that cannot be played are only
// noted and loading goes on.
class AnimationReader {
public:
    explicit AnimationReader(LoadContext& c) : c_(c), r_(c.reader), data_(c.data) {}

    bool read(const JsonValue& root) {
        const JsonValue* animations = r_.object(root, "animations");
        // A null section is either absent, which is fine, or of the wrong type, which the reader
        // has recorded as a failure. The section readers below use the same test.
        if (!animations) return !r_.failed();
        for (auto it = animations->MemberBegin(); it != animations->MemberEnd(); ++it) {
            std::string name(keyOf(it));
            // The first animation of a name wins; later ones, and names already in the data, are
            // skipped without being checked.
            if (data_.findAnimation(name)) continue;
            if (!it->value.IsObject()) return r_.fail("animation '" + name + "' is not an object");
            if (!readAnimation(name, it->value)) return false;
        }
        return true;
    }

private:
    bool readAnimation(const std::string& name, const JsonValue& a) {
        // The lists are members shared by the section readers, so what the previous animation left
        // in them must go first.
        timelines_.clear();
        events_.clear();
        animation_ = name;
        if (!readBones(a) || !readSlots(a) || !readIk(a) || !readDeforms(a) || !readDrawOrder(a) || !readEvents(a)) return false;
        // Noted rather than refused: the rest of the animation still loads and plays without these
        // constraints' keys.
        for (const char* kind : {"transform", "path", "physics"}) {
            if (r_.has(a, kind)) data_.noteUnplayed(std::string(kind) + " constraint timelines");
        }
        data_.animations.emplace_back(name, std::move(timelines_), std::move(events_));
        return true;
    }

    bool fail(const std::string& why) { return r_.fail("animation '" + animation_ + "': " + why); }

    // ---- keys and curves
    bool readKeys(const JsonValue& list, const ValueReader& values, float valueScale,
                  CurveValues curveValues, KeyFrames& out, const std::function<void(KeyFrames&)>& adjust = {}) {
        // Works in three passes: add a frame per key, let adjust rewrite the values, then read the
        // curves. Curves come last because they need the next key's time and value, and normalised
        // ones are computed from the final, adjusted values.
        if (!list.IsArray()) return fail("a timeline is not a list of keys");
        // Must hold the widest key a reader writes: two-colour slots fill seven places, four for
        // light and three for dark.
        float v[8] = {};
        for (const JsonValue& key : list.GetArray()) {
            if (!key.IsObject()) return fail("a key is not an object");
            float time = r_.number(key, "time", 0);
            if (r_.failed()) return false;
            // Equal times are allowed, so two keys may share a moment; only going backwards is
            // refused. A missing time counts as 0, so it passes only while the keys so far are at
            // 0.
            if (time < 0 || (!out.empty() && time < out.lastTime())) return fail("keys out of time order");
            if (!values(key, v) || r_.failed()) return false;
            out.addFrame(time, v);
        }
        if (adjust) adjust(out);
        // A curve describes the segment from its key to the next, so the last key's curve is not
        // read. List index and frame index agree because every key added exactly one frame.
        for (size_t i = 0; i + 1 < out.size(); ++i) {
            if (!readCurve(list[rapidjson::SizeType(i)], i, valueScale, curveValues, out)) return false;
        }
        return true;
    }

    bool readCurve(const JsonValue& key, size_t frame, float valueScale, CurveValues curveValues, KeyFrames& keys) {
        const JsonValue* curve = r_.member(key, "curve");
        // Without a curve the segment stays as addFrame left it.
        if (!curve) return true;
        const int channels = keys.channels();
        const float t1 = keys.time(frame), t2 = keys.time(frame + 1);
        // Maps control points from the unit square onto the segment, once per channel. For times 1
        // to 3 and values 10 to 20, the points (0.25, 0) and (0.75, 1) become (1.5, 10) and (2.5,
        // 20). The key values are already scaled, so valueScale must not be applied here as well.
        auto normalised = [&](float cx1, float cy1, float cx2, float cy2) {
            for (int c = 0; c < channels; ++c) {
                float v1 = keys.values(frame)[c], v2 = keys.values(frame + 1)[c];
                keys.setBezier(frame, c, t1 + cx1 * (t2 - t1), v1 + cy1 * (v2 - v1), t1 + cx2 * (t2 - t1), v1 + cy2 * (v2 - v1));
            }
            return true;
        };
        if (curve->IsString()) {
            if (std::string_view(curve->GetString()) != "stepped") return fail("unknown curve '" + std::string(curve->GetString()) + "'");
            keys.setStepped(frame);
            return true;
        }
        if (curve->IsNumber()) {
            // 3.8: curve = cx1, c2 = cy1, c3 = cx2, c4 = cy2, normalised to the segment.
            float cx1 = r_.toNumber(*curve, "curve");
            // Left-out numbers default to 0, 1 and 1, so a key may give the first number alone.
            float cy1 = r_.number(key, "c2", 0), cx2 = r_.number(key, "c3", 1), cy2 = r_.number(key, "c4", 1);
            return !r_.failed() && normalised(cx1, cy1, cx2, cy2);
        }
        if (!curve->IsArray()) return fail("a curve is neither a name, a number nor a list");
        std::vector<float> n;
        for (const JsonValue& v : curve->GetArray()) {
            n.push_back(r_.toNumber(v, "curve"));
            if (r_.failed()) return false;
        }
        // The older list form has four normalised numbers that serve all channels alike.
        if (!c_.isVersion4()) {
            if (n.size() < 4) return fail("a curve list is too short");
            return normalised(n[0], n[1], n[2], n[3]);
        }
        // Here every channel has its own four numbers: time and value of the first control point,
        // then of the second. A two-channel timeline needs eight, and its second channel starts at
        // index 4.
        if (n.size() < size_t(channels) * 4) return fail("a curve list is too short");
        for (int c = 0; c < channels; ++c) {
            const float* p = &n[size_t(c) * 4];
            float v1 = keys.values(frame)[c], v2 = keys.values(frame + 1)[c];
            // An absolute value comes from the file unscaled, so it needs the scale that the value
            // reader gave the keys. A fraction is measured along the step between the two key
            // values: 0.25 between 1 and 2 gives 1.25. Times are absolute in both cases.
            float cy1 = curveValues == CurveValues::Fraction ? v1 + p[1] * (v2 - v1) : p[1] * valueScale;
            float cy2 = curveValues == CurveValues::Fraction ? v1 + p[3] * (v2 - v1) : p[3] * valueScale;
            keys.setBezier(frame, c, p[0], cy1, p[2], cy2);
        }
        return true;
    }

    // ---- bones and slots: "<section>": { "<target>": { "<timeline type>": [keys] } }
    template <class IndexOf, class ReadTimeline>
    bool readTargets(const JsonValue& a, const char* section, IndexOf indexOf, ReadTimeline readTimeline) {
        // Walks the two levels shared by bones and slots and leaves the differences to the
        // callbacks: indexOf returns a negative number for an unknown name, and readTimeline
        // handles one list of keys. An unknown target fails the load, whereas the callbacks let an
        // unknown timeline type pass with a note.
        const JsonValue* targets = r_.object(a, section);
        if (!targets) return !r_.failed();
        for (auto t = targets->MemberBegin(); t != targets->MemberEnd(); ++t) {
            std::string name(keyOf(t));
            int index = indexOf(name);
            if (index < 0) return fail(std::string("unknown ") + section + " entry '" + name + "'");
            if (!t->value.IsObject()) return fail("timelines of '" + name + "' are not an object");
            for (auto k = t->value.MemberBegin(); k != t->value.MemberEnd(); ++k) {
                if (!readTimeline(index, keyOf(k), k->value)) return false;
            }
        }
        return true;
    }

    bool readBones(const JsonValue& a) {
        return readTargets(a, "bones", [&](const std::string& n) { return data_.boneIndex(n); },
                           [&](int bone, std::string_view type, const JsonValue& list) { return readBoneTimeline(bone, type, list); });
    }

    bool readBoneTimeline(int bone, std::string_view type, const JsonValue& list) {
        using Kind = BoneTimeline::Kind;
        // The fallback is the value of a component left out of a key: 1 for scales, which are
        // factors, and 0 for the others. Only translations are lengths, so only they take the load
        // scale.
        struct TimelineType { const char* name; Kind kind; float fallback; bool scaled; };
        static const TimelineType kTimelineTypes[] = {
            {"rotate", Kind::Rotate, 0, false},         {"translate", Kind::Translate, 0, true},
            {"translatex", Kind::TranslateX, 0, true},  {"translatey", Kind::TranslateY, 0, true},
            {"scale", Kind::Scale, 1, false},           {"scalex", Kind::ScaleX, 1, false},
            {"scaley", Kind::ScaleY, 1, false},         {"shear", Kind::Shear, 0, false},
            {"shearx", Kind::ShearX, 0, false},         {"sheary", Kind::ShearY, 0, false},
        };
        const TimelineType* known = nullptr;
        for (const TimelineType& s : kTimelineTypes) if (type == s.name) known = &s;
        // The keys of an unknown type are not looked at, so mistakes in them do not fail the load.
        if (!known) {
            data_.noteUnplayed("bone '" + std::string(type) + "' timelines");
            return true;
        }
        const float scale = known->scaled ? c_.options.scale : 1;
        const int channels = BoneTimeline::channelsOf(known->kind);
        ValueReader values = [&](const JsonValue& key, float* out) {
            if (known->kind == Kind::Rotate) {
                // Rotation keys carry their angle as "value" or as "angle"; "value" is used if
                // both are there.
                out[0] = r_.has(key, "value") ? r_.number(key, "value", 0) : r_.number(key, "angle", 0);
            } else if (channels == 2) {
                out[0] = r_.number(key, "x", known->fallback) * scale;
                out[1] = r_.number(key, "y", known->fallback) * scale;
            } else {
                out[0] = r_.number(key, "value", known->fallback) * scale;
            }
            return true;
        };
        // 3.x rotations turn the short way between keys; unwrapping the angles once here lets
        // every version interpolate the same plain way.
        auto unwrap = [&](KeyFrames& keys) {
            // Version 4 angles are kept as written, so a turn of more than half a circle between
            // two keys survives.
            if (known->kind != Kind::Rotate || c_.isVersion4()) return;
            for (size_t i = 1; i < keys.size(); ++i) {
                float previous = keys.values(i - 1)[0];
                float delta = keys.values(i)[0] - previous;
                // Brings the step into the range from -180 up to but not including 180. From 170
                // to -170 the raw step is -340; floor(-160 / 360) is -1, so the step becomes 20
                // and the key is stored as 190.
                delta -= 360 * std::floor((delta + 180) / 360);
                // Written back at once, because the next key is measured from the unwrapped value;
                // angles may therefore grow past a full turn.
                keys.values(i)[0] = previous + delta;
            }
        };
        KeyFrames keys(channels);
        if (!readKeys(list, values, scale, CurveValues::Absolute, keys, unwrap)) return false;
        // An empty key list is accepted but adds no timeline, here and in the other readers.
        if (!keys.empty()) timelines_.push_back(std::make_unique<BoneTimeline>(known->kind, bone, std::move(keys)));
        return true;
    }

    bool readSlots(const JsonValue& a) {
        return readTargets(a, "slots", [&](const std::string& n) { return data_.slotIndex(n); },
                           [&](int slot, std::string_view type, const JsonValue& list) {
                               return type == "attachment" ? readAttachmentTimeline(slot, list) : readColorTimeline(slot, type, list);
                           });
    }

    // Attachment keys hold names, not numbers, so they bypass readKeys and repeat its time checks.
    // The times and names lists run in parallel: each key adds one entry to both.
    bool readAttachmentTimeline(int slot, const JsonValue& list) {
        if (!list.IsArray()) return fail("attachment timeline is not a list");
        std::vector<float> times;
        std::vector<std::optional<std::string>> names;
        for (const JsonValue& key : list.GetArray()) {
            if (!key.IsObject()) return fail("a key is not an object");
            float time = r_.number(key, "time", 0);
            if (r_.failed()) return false;
            if (time < 0 || (!times.empty() && time < times.back())) return fail("keys out of time order");
            times.push_back(time);
            if (r_.has(key, "name")) names.emplace_back(r_.string(key, "name"));
            else names.emplace_back(std::nullopt);
            if (r_.failed()) return false;
        }
        if (!times.empty()) timelines_.push_back(std::make_unique<AttachmentTimeline>(slot, std::move(times), std::move(names)));
        return true;
    }

    bool readColorTimeline(int slot, std::string_view type, const JsonValue& list) {
        using Kind = SlotColorTimeline::Kind;
        Kind kind;
        // Older and newer files name the same timelines differently; both spellings lead to one
        // kind.
        if (type == "color" || type == "rgba") kind = Kind::Rgba;
        else if (type == "rgb") kind = Kind::Rgb;
        else if (type == "alpha") kind = Kind::Alpha;
        else if (type == "twoColor" || type == "rgba2") kind = Kind::Rgba2;
        else if (type == "rgb2") kind = Kind::Rgb2;
        else {
            data_.noteUnplayed("slot '" + std::string(type) + "' timelines");
            return true;
        }
        // Parses one colour field and writes its first count channels in the order r, g, b, a. A
        // count of 3 drops the alpha, so a kind without alpha does not drive it.
        auto hex = [&](const JsonValue& key, const char* field, float* out, int count) {
            std::string text = r_.string(key, field);
            Color c;
            if (r_.failed() || !Color::parseHex(text, c)) return fail("bad colour '" + text + "'");
            const float channels[4] = {c.r, c.g, c.b, c.a};
            std::copy(channels, channels + count, out);
            return true;
        };
        ValueReader values = [&](const JsonValue& key, float* out) {
            switch (kind) {
            case Kind::Rgba: return hex(key, "color", out, 4);
            case Kind::Rgb: return hex(key, "color", out, 3);
            case Kind::Alpha: out[0] = r_.number(key, "value", 0); return true;
            // The dark colour has no alpha and follows the light one directly: from index 4 here,
            // but from index 3 for Rgb2, whose light colour has only three channels.
            case Kind::Rgba2: return hex(key, "light", out, 4) && hex(key, "dark", out + 4, 3);
            case Kind::Rgb2: return hex(key, "light", out, 3) && hex(key, "dark", out + 3, 3);
            }
            return false;
        };
        KeyFrames keys(SlotColorTimeline::channelsOf(kind));
        if (!readKeys(list, values, 1, CurveValues::Absolute, keys)) return false;
        if (!keys.empty()) timelines_.push_back(std::make_unique<SlotColorTimeline>(kind, slot, std::move(keys)));
        return true;
    }

    // ---- IK constraints: "ik": { "<constraint>": [keys] }
    int ikIndex(const std::string& name) const {
        // The index returned counts constraints of all kinds, not just IK ones, because IkTimeline
        // is given a position in the full list. The kind is compared too, so another constraint of
        // the same name is not picked.
        for (size_t i = 0; i < data_.constraints.size(); ++i) {
            const ConstraintData& c = data_.constraints[i];
            if (c.kind == ConstraintData::Kind::Ik && c.name == name) return int(i);
        }
        return -1;
    }

    bool readIk(const JsonValue& a) {
        const JsonValue* list = r_.object(a, "ik");
        if (!list) return !r_.failed();
        for (auto it = list->MemberBegin(); it != list->MemberEnd(); ++it) {
            std::string name(keyOf(it));
            const int index = ikIndex(name);
            if (index < 0) return fail("unknown IK constraint '" + name + "'");
            const ConstraintData& setup = data_.constraints[size_t(index)];
            // Holds the on/off settings of each key, which cannot be interpolated and so stay out
            // of the frames. The value reader runs once per key in order, so switches[i] belongs
            // to frame i.
            std::vector<IkTimeline::Switches> switches;
            ValueReader values = [&](const JsonValue& key, float* out) {
                out[0] = r_.number(key, "mix", 1);
                out[1] = r_.number(key, "softness", 0) * c_.options.scale;
                // A key that leaves out compress or stretch takes the constraint's setup value,
                // while bendPositive falls back to true.
                switches.push_back({r_.boolean(key, "bendPositive", true), r_.boolean(key, "compress", setup.compress),
                                    r_.boolean(key, "stretch", setup.stretch)});
                return true;
            };
            KeyFrames keys(2);
            if (!readKeys(it->value, values, 1, CurveValues::Absolute, keys)) return false;
            if (!keys.empty()) timelines_.push_back(std::make_unique<IkTimeline>(index, std::move(keys), std::move(switches)));
        }
        return true;
    }

    // ---- deform: `deform` / `ffd` (skin > slot > key > keys), 4.1+ `attachments` (... > key > deform)
    bool readDeforms(const JsonValue& a) {
        // Goes through all the section names, and a missing one is simply passed over. Only
        // "attachments" has one more level, where the keys sit under "deform".
        for (const char* section : {"deform", "ffd", "attachments"}) {
            const JsonValue* skins = r_.object(a, section);
            if (!skins) {
                if (r_.failed()) return false;
                continue;
            }
            const bool nested = std::string_view(section) == "attachments";
            for (auto sk = skins->MemberBegin(); sk != skins->MemberEnd(); ++sk) {
                std::string skinName(keyOf(sk));
                const Skin* skin = data_.findSkin(skinName);
                if (!skin) return fail("deform of unknown skin '" + skinName + "'");
                if (!sk->value.IsObject()) return fail("deform skin is not an object");
                for (auto sl = sk->value.MemberBegin(); sl != sk->value.MemberEnd(); ++sl) {
                    std::string slotName(keyOf(sl));
                    int slot = data_.slotIndex(slotName);
                    if (slot < 0) return fail("deform of unknown slot '" + slotName + "'");
                    if (!sl->value.IsObject()) return fail("deform slot is not an object");
                    for (auto at = sl->value.MemberBegin(); at != sl->value.MemberEnd(); ++at) {
                        const JsonValue* keys = &at->value;
                        if (nested) {
                            if (r_.has(at->value, "sequence")) data_.noteUnplayed("sequence timelines");
                            keys = r_.member(at->value, "deform");
                            // An attachment entry without deform keys is legal, for instance when
                            // it has only a sequence.
                            if (!keys) continue;
                        }
                        if (!readDeform(*skin, slot, std::string(keyOf(at)), *keys)) return false;
                    }
                }
            }
        }
        return true;
    }

    bool readDeform(const Skin& skin, int slot, const std::string& key, const JsonValue& list) {
        const Attachment* attachment = skin.getAttachment(slot, key);
        // Regions and points are ruled out before the cast below, which is unchecked and needs a
        // vertex attachment.
        if (!attachment || attachment->type == AttachmentType::Region || attachment->type == AttachmentType::Point)
            return fail("deform of unknown vertex attachment '" + key + "'");
        const auto* target = static_cast<const VertexAttachment*>(attachment);
        // Every key is expanded to this full length, so all entries of offsets have the same size.
        const size_t length = target->deformLength();
        const float scale = c_.options.scale;
        std::vector<std::vector<float>> offsets;
        ValueReader values = [&](const JsonValue& k, float* out) {
            // Keys store only the run of numbers that differs from zero, starting at "offset". The
            // rest stays 0, and a key without vertices is all zeros.
            std::vector<float> deform(length, 0.0f);
            int offset = r_.integer(k, "offset", 0);
            if (const JsonValue* vertices = r_.array(k, "vertices")) {
                // The offset is checked first, because the unsigned subtraction would wrap if it
                // were larger than length. With length 10 and offset 6, up to four numbers fit.
                if (offset < 0 || size_t(offset) > length || vertices->Size() > length - size_t(offset))
                    return fail("deform of '" + key + "' reaches past its vertices");
                size_t i = size_t(offset);
                for (const JsonValue& v : vertices->GetArray()) {
                    deform[i++] = r_.toNumber(v, "vertices") * scale;
                    if (r_.failed()) return false;
                }
            }
            // The frame's single value is the key's own index, 0, 1, 2 and so on, while the vertex
            // numbers stay in offsets. Taken before the push, it points at the entry about to be
            // added. Neighbouring keys differ by 1, which is why the curves are read as fractions.
            out[0] = float(offsets.size());
            offsets.push_back(std::move(deform));
            return !r_.failed();
        };
        KeyFrames keys(1);
        if (!readKeys(list, values, 1, CurveValues::Fraction, keys)) return false;
        if (!keys.empty())
            timelines_.push_back(std::make_unique<DeformTimeline>(slot, target, std::move(keys), std::move(offsets)));
        return true;
    }

    // ---- draw order
    bool readDrawOrder(const JsonValue& a) {
        const JsonValue* list = r_.array(a, "drawOrder");
        // Both spellings of the section name are accepted; the second is tried only when the first
        // gives no list.
        if (!list) list = r_.array(a, "draworder");
        if (!list) return !r_.failed();
        const size_t n = data_.slots.size();
        std::vector<float> times;
        std::vector<std::vector<int>> orders;
        for (const JsonValue& key : list->GetArray()) {
            if (!key.IsObject()) return fail("a draw order key is not an object");
            float time = r_.number(key, "time", 0);
            if (r_.failed()) return false;
            if (time < 0 || (!times.empty() && time < times.back())) return fail("keys out of time order");
            times.push_back(time);
            // Stays empty for a key without offsets, while decodeDrawOrder fills it with one slot
            // index per place. The entry is stored either way, to keep orders in step with times.
            std::vector<int> order;
            if (const JsonValue* offsets = r_.array(key, "offsets")) {
                if (!decodeDrawOrder(*offsets, n, order)) return false;
            }
            if (r_.failed()) return false;
            orders.push_back(std::move(order));
        }
        if (!times.empty()) timelines_.push_back(std::make_unique<DrawOrderTimeline>(std::move(times), std::move(orders)));
        return true;
    }

    // Offsets list ascending setup slot indices with how far each moves; the untouched slots fill
    // the remaining places in setup order.
    bool decodeDrawOrder(const JsonValue& offsets, size_t n, std::vector<int>& order) {
        // -1 marks a free place. original is the next setup slot not yet dealt with; each slot
        // goes either to its new place or into rest. With four slots and slot 0 moved by 2, place
        // 2 gets slot 0, rest is 1, 2, 3, and the result is 1, 2, 0, 3.
        order.assign(n, -1);
        std::vector<int> rest;
        size_t original = 0;
        for (const JsonValue& entry : offsets.GetArray()) {
            if (!entry.IsObject()) return fail("a draw order offset is not an object");
            std::string slotName = r_.string(entry, "slot");
            int slot = data_.slotIndex(slotName);
            int offset = r_.integer(entry, "offset", 0);
            if (r_.failed()) return false;
            if (slot < 0) return fail("draw order names unknown slot '" + slotName + "'");
            // original has already passed every slot listed so far, so this refuses a slot named
            // twice as well as one out of order.
            if (size_t(slot) < original) return fail("draw order offsets are not in slot order");
            while (original != size_t(slot)) rest.push_back(int(original++));
            // Signed and wide, so that a move before the start shows as a negative place: slot 1
            // moved by -2 gives -1 and is refused. Two slots sent to the same place are refused as
            // well.
            long long place = (long long)original + offset;
            if (place < 0 || place >= (long long)n || order[size_t(place)] != -1) return fail("draw order offset out of range");
            order[size_t(place)] = int(original++);
        }
        while (original < n) rest.push_back(int(original++));
        // Filling from the last place while taking from the back of rest keeps the unmoved slots
        // in setup order.
        for (size_t i = n; i-- > 0;) {
            if (order[i] != -1) continue;
            if (rest.empty()) return fail("inconsistent draw order");
            order[i] = rest.back();
            rest.pop_back();
        }
        return true;
    }

    // ---- events
    bool readEvents(const JsonValue& a) {
        const JsonValue* list = r_.array(a, "events");
        if (!list) return !r_.failed();
        // Starting at 0 and comparing with the previous key refuses negative and backward times;
        // equal times pass, so several events may fire at one moment.
        float last = 0;
        for (const JsonValue& key : list->GetArray()) {
            if (!key.IsObject()) return fail("an event key is not an object");
            std::string name = r_.string(key, "name");
            const EventData* def = data_.findEvent(name);
            // An event must be declared in the skeleton data, since the key points at that
            // definition and takes its defaults from it.
            if (!def) return fail("unknown event '" + name + "'");
            Event e;
            e.data = def;
            e.time = r_.number(key, "time", 0);
            if (e.time < 0 || e.time < last) return fail("event keys out of time order");
            last = e.time;
            // Each payload field a key leaves out takes the value from the event's definition.
            e.intValue = r_.integer(key, "int", def->intValue);
            e.floatValue = r_.number(key, "float", def->floatValue);
            e.stringValue = r_.string(key, "string", def->stringValue);
            e.volume = r_.number(key, "volume", def->volume);
            e.balance = r_.number(key, "balance", def->balance);
            if (r_.failed()) return false;
            events_.push_back(std::move(e));
        }
        return true;
    }

    LoadContext& c_;
    JsonReader& r_;
    SkeletonData& data_;
    // Name of the animation being read, kept for the messages that fail builds.
    std::string animation_;
    std::vector<std::unique_ptr<Timeline>> timelines_;
    std::vector<Event> events_;
};

}  // namespace

// Bones, slots, skins, constraints and event definitions must be loaded before this call, since
// the animations refer to them by name and an unknown name fails. On failure, animations read
// before the faulty one stay in the data.
bool readAnimations(LoadContext& context, const JsonValue& root) {
    return AnimationReader(context).read(root);
}

}  // namespace skel::detail
