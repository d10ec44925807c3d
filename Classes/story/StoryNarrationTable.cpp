#include "Classes/story/StoryNarrationTable.h"

#include <algorithm>
#include <limits>

#include "Classes/story/StoryPageFile.h"
#include "engine/base/log.h"

namespace {

// Fills the table in playing order; a page that would need more than its 20 entries is outside the
// format, so what does not fit is dropped and the last entry ends the narration.
class TableWriter {
public:
    explicit TableWriter(StoryNarrationTable& table) : table_(table) {}

    bool set(int index, float kind) {
        if (index >= StoryNarrationTable::kEntries) {
            if (!overflowed_) stage::logLine("story page: narration needs more than %d segments; the rest is left out",
                                             StoryNarrationTable::kEntries);
            overflowed_ = true;
            table_.entries[StoryNarrationTable::kEntries - 1] = {0, StoryNarrationTable::kEnd};
            return false;
        }
        table_.entries[index].kind = kind;
        return true;
    }

    // The n-th name insert goes at `index`; false when it does not fit.
    bool setName(int index, int insert, const StoryPageFile& page, const std::array<std::string, 2>& names) {
        int form = page.nameForm(insert);
        if (form == 0 || form == 1) table_.text += names[form];
        if (!set(index, float(form))) return false;
        if (form == 0 || form == 1) table_.entries[index].time = 0;
        stage::logLine("textType == %d", form);
        return true;
    }

private:
    StoryNarrationTable& table_;
    bool overflowed_ = false;
};

}  // namespace

StoryNarrationEntry StoryNarrationTable::at(int index) const {
    if (index < 0 || index >= kEntries) return {0, kEnd};
    return entries[index];
}

bool StoryNarrationTable::continues(float kind) {
    // Kinds that truncate to 0, 1 or 2; compared as floats, since a name form read from the file may
    // lie far outside the int range.
    return kind > -1 && kind < 3;
}

int StoryNarrationTable::kindAsInt(float kind) {
    constexpr double lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    return int(std::clamp(double(kind), lowest, highest));
}

StoryNarrationTable StoryNarrationTable::build(const StoryPageFile& page, const std::function<bool(int)>& fileExists,
                                               const std::array<std::string, 2>& names) {
    StoryNarrationTable table;
    table.entries[0] = {page.narrTime, kStart};
    TableWriter writer(table);
    int a = 1, inserts = 0;
    for (int k = 0; k < kMostFiles; ++k) {
        if (fileExists(k)) {
            if (!writer.set(a, kNarration)) break;
            table.text += page.text(k + 1);
            // Asked as the page always has; the answer is not used.
            fileExists(k + 1);
            if (page.text(k + 2).empty()) {
                writer.set(a + 1, kEnd);
                stage::logLine("textStr === %s", table.text.c_str());
                break;
            }
            if (!writer.setName(a + 1, inserts++, page, names)) break;
            a += 2;
        } else if (k == 0) {
            // The page begins with the child's name.
            if (!writer.setName(a, inserts++, page, names)) break;
            a += 1;
        } else {
            table.text += page.text(k + 1);
            writer.set(a, kEnd);
            break;
        }
    }
    stage::logLine("textStr == %s", table.text.c_str());
    return table;
}
