// What the app asks of the page around it: its address's settings, the browser's back and page
// visibility (handed to the loop), and word of each frame drawn (the page's first-frame mark and the
// tests' frame counter).
#pragma once

#include <cstdint>
#include <string>

namespace web {

class BrowserLoop;

namespace page {

// The value of `name` in the page address's query ("?seed=1&stepped=1"); empty when absent.
std::string queryParameter(const std::string& name);
// The page's origin ("http://127.0.0.1:8080").
std::string origin();
// Hands the browser's back (history) and page visibility to `loop` from now on. The back gesture
// stays on the page: each one is taken back by a new history entry.
void watch(BrowserLoop* loop);
void frameDrawn(uint64_t frameCount);

}  // namespace page

}  // namespace web
