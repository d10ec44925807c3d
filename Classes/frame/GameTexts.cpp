/*
 * Turns the JSON text of a game's strings into captions and face placements, handling each key on
 * its own so that one bad value does not cost the others. parse checks once that the root is an
 * object, which both helpers need for their member lookup. A missing key stays silent, while a
 * malformed placement is logged.
 */
#include "Classes/frame/GameTexts.h"

#include <rapidjson/document.h>

#include "engine/base/checked_number.h"
#include "engine/base/json_text.h"
#include "engine/base/log.h"

namespace {

std::string readString(const rapidjson::Value& object, const char* key) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || !it->value.IsString()) return {};
    // The explicit length keeps text that contains a null character whole.
    return {it->value.GetString(), it->value.GetStringLength()};
}

// A placement array holds five numbers and an integer face number; anything else means no face.
FacePlacement readPlacement(const rapidjson::Value& object, const char* key, float visibleHeight) {
    FacePlacement placement;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return placement;
    const auto& array = it->value;
    // The order matters: size and elements may be read only once the value is known to be an array
    // of at least five. Further elements are ignored.
    bool wellFormed = array.IsArray() && array.Size() >= 5 && array[4].IsInt();
    for (rapidjson::SizeType i = 0; wellFormed && i < 4; ++i) wellFormed = array[i].IsNumber();
    if (!wellFormed) {
        stage::logLine("strings.json: \"%s\" is not five numbers; no face there", key);
        return placement;
    }
    // Numbers beyond any screen are bad values: no face rather than an infinite or wrapped one.
    auto x = stage::checkedFloat(array[0].GetDouble()), y = stage::checkedFloat(array[1].GetDouble());
    auto size = stage::checkedInt(array[2].GetDouble()), angle = stage::checkedInt(array[3].GetDouble());
    if (!x || !y || !size || !angle) {
        stage::logLine("strings.json: \"%s\" has a number out of range; no face there", key);
        return placement;
    }
    // Filled in only after every check, so a rejected array never leaves a half-set placement.
    // With a visible height of 320, a file y of 100 becomes 220.
    placement.position = {*x, visibleHeight - *y};
    placement.size = *size;
    placement.angle = *angle;
    placement.faceIndex = array[4].GetInt();
    return placement;
}

}  // namespace

GameTexts GameTexts::parse(const std::string& json, float visibleHeight) {
    GameTexts texts;
    rapidjson::Document document;
    if (!stage::parseJson(json, document) || !document.IsObject()) {
        stage::logLine("strings.json: not a JSON object; captions empty, no faces");
        return texts;
    }
    texts.opText = readString(document, "opText");
    texts.edText = readString(document, "edText");
    texts.opFace = readPlacement(document, "opVal", visibleHeight);
    texts.opSubFace = readPlacement(document, "opSubVal", visibleHeight);
    texts.edFace = readPlacement(document, "edVal", visibleHeight);
    return texts;
}
