// The page tests' view of the running app (probe.cpp exports it to the page).
#pragma once

namespace web {

class BrowserLoop;

// The loop the probe steps and asks.
void setProbedLoop(BrowserLoop* loop);

}  // namespace web
