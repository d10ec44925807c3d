// Fuzz target: the XML string tables, read by the app's StringTable and by content-check. Both must
// agree on which keys a table holds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Classes/shell/StringTable.h"
#include "fuzz/fuzz_support.h"
#include "tools/content-check/check/tree_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string xml(reinterpret_cast<const char*>(bytes), size);
    StringTable table = StringTable::parse(xml);
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string error;
    if (!contentcheck::readStringTable(xml, pairs, error)) return 0;
    for (const auto& pair : pairs) fuzz::require(table.has(pair.first), "the app reads every key content-check reads");
    return 0;
}
