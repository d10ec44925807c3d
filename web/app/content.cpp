// The page's content; see content.h. The page script (playroom.js) keeps the index and fetches.
#include "web/app/content.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <utility>

namespace web::content {

namespace {

// Links the app to the page's content index: questions are answered at once by calls into
// Module.playroomContent, while fetching a folder goes on in the background. fetchFolder keeps its
// two callbacks in a shared map under a new id and gives the page only that number. The page
// passes it back to the exported progress and done functions, which find the callbacks by it; the
// done call ends the entry.
struct Request {
    Progress progress;
    Done done;
};

std::map<int, Request>& requests() {
    static std::map<int, Request> all;
    return all;
}

EM_JS(int, js_content_has, (const char* name), { return Module.playroomContent.has(UTF8ToString(name)) ? 1 : 0; });

EM_JS(int, js_content_is_loaded, (const char* folder), {
    return Module.playroomContent.isLoaded(UTF8ToString(folder)) ? 1 : 0;
});

// The names one a line, as a new C string the caller frees.
EM_JS(char*, js_content_fallback_fonts, (), { return playroomNewString(Module.playroomContent.fallbackFonts.join("\n")); });

EM_JS(void, js_content_fetch, (const char* folder, int id), {
    Module.playroomContent.fetchFolder(UTF8ToString(folder), (fraction) => _playroom_content_progress(id, fraction))
        .then((ok) => _playroom_content_done(id, ok ? 1 : 0));
});

}  // namespace

bool has(const std::string& name) { return js_content_has(name.c_str()) != 0; }

std::vector<std::string> fallbackFonts() {
    char* joined = js_content_fallback_fonts();
    std::vector<std::string> names;
    std::istringstream lines(joined);
    // The stream has made its own copy of the text, so the C string can be freed before the lines
    // are read.
    std::free(joined);
    for (std::string name; std::getline(lines, name);) {
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

bool isLoaded(const std::string& folder) { return js_content_is_loaded(folder.c_str()) != 0; }

void fetchFolder(const std::string& folder, Progress progress, Done done) {
    static int lastId = 0;
    int id = ++lastId;
    // Stored before the page is called, so that its first report already finds the entry.
    requests()[id] = {std::move(progress), std::move(done)};
    js_content_fetch(folder.c_str(), id);
}

}  // namespace web::content

extern "C" EMSCRIPTEN_KEEPALIVE void playroom_content_progress(int id, double fraction) {
    auto& all = web::content::requests();
    auto found = all.find(id);
    // Progress that comes after the done call finds no entry and is dropped; an empty callback is
    // skipped.
    if (found != all.end() && found->second.progress) found->second.progress(fraction);
}

extern "C" EMSCRIPTEN_KEEPALIVE void playroom_content_done(int id, int ok) {
    auto& all = web::content::requests();
    auto found = all.find(id);
    if (found == all.end()) return;
    // The callback is moved out and its entry erased before it runs, so it may start another fetch
    // without disturbing this one, and a second done for the same id finds nothing.
    web::content::Done done = std::move(found->second.done);
    all.erase(found);
    if (done) done(ok != 0);
}
