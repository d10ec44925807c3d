// The way into a game or a story whose folder the page has not fetched yet: a quiet dark scene that
// fetches the folder and then replaces itself with the real scene; when the fetch takes longer than a
// moment it shows a progress bar. A folder already there opens at once, with no extra scene.
#pragma once

#include <functional>
#include <string>

namespace stage {
class Scene;
}

namespace web {

using SceneMaker = std::function<stage::Scene*()>;

// The scene to show for `folder`: `make()` when it is loaded, else an opening scene that fetches it and
// then shows `make()`, or `home()` when the fetch fails (e.g. offline, never fetched).
stage::Scene* openWhenLoaded(const std::string& folder, SceneMaker make, SceneMaker home);

}  // namespace web
