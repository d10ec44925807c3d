// A stand-in for the random source in rules tests: hands out the given draws in order, then
// `fallback` for ever, so a case says exactly which numbers the rules see.
#pragma once

#include <deque>
#include <initializer_list>

namespace app_testing {

class ScriptedRandom {
public:
    explicit ScriptedRandom(std::initializer_list<int> draws = {}, int fallback = 0) : draws_(draws), fallback_(fallback) {}

    // Appends draws after those not yet handed out.
    void then(std::initializer_list<int> draws) { draws_.insert(draws_.end(), draws); }
    int operator()() {
        if (draws_.empty()) return fallback_;
        int value = draws_.front();
        draws_.pop_front();
        return value;
    }
    bool usedUp() const { return draws_.empty(); }

private:
    std::deque<int> draws_;
    int fallback_;
};

}  // namespace app_testing
