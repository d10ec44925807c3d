// Pairs are taken strictly by position: after the first "key" element every element is read
// alternately as a key and as a value, whatever its name. Tables written by older tools rely on that,
// so a stray element between pairs shifts the pairing instead of being skipped.
#include "Classes/shell/StringTable.h"

#include <pugixml.hpp>

#include "engine/assets/assets.h"
#include "engine/assets/file_system.h"
#include "engine/base/log.h"

namespace {
const std::string kNoText;
}

StringTable StringTable::parse(const std::string& xml) {
    StringTable table;
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer(xml.data(), xml.size());
    if (!result) {
        stage::logLine("StringTable: not a valid XML document (%s at offset %td)", result.description(),
                       result.offset);
        return table;
    }
    pugi::xml_node node = doc.child("dict").child("key");
    while (node) {
        std::string key = node.text().get();
        node = node.next_sibling();
        std::string value = node.text().get();
        node = node.next_sibling();
        table.texts_[key] = std::move(value);
    }
    return table;
}

StringTable StringTable::loadFile(const stage::FileSystem& files, const std::string& filename) {
    std::string path = files.fullPathForFilename(filename);
    if (path.empty()) {
        stage::logLine("StringTable: %s not found, the texts stay empty", filename.c_str());
        return {};
    }
    StringTable table = parse(files.getStringFromFile(path));
    if (table.empty()) stage::logLine("StringTable: %s holds no texts", filename.c_str());
    return table;
}

StringTable StringTable::load(const std::string& filename) {
    stage::Assets* assets = stage::Assets::current();
    if (!assets) {
        stage::logLine("StringTable: no assets installed, %s not read", filename.c_str());
        return {};
    }
    return loadFile(assets->files(), filename);
}

std::string StringTable::gameTableName(const std::string& languageSuffix) {
    return "strings_game" + languageSuffix + ".xml";
}

const std::string& StringTable::get(const std::string& key) const {
    auto it = texts_.find(key);
    return it == texts_.end() ? kNoText : it->second;
}
