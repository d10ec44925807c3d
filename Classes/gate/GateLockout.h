// How long the grown-ups' gate stays shut after wrong answers. Three wrong answers in a row (in one
// opening or across several, until one is right) shut it for a minute of the app's time: a child
// mashing keys passes a gate about once in 470 openings, and with a minute's wait after every three
// tries that takes hours, while a parent who mistyped waits only a minute. Times are seconds of the
// app's running time; a time that starts again (a new run) ends the wait.
#pragma once

class GateLockout {
public:
    static constexpr int kWrongInARow = 3;
    static constexpr double kShutSeconds = 60;

    // The lockout every gate of this run shares; a launch starts it afresh (reset).
    static GateLockout& shared();
    void reset() { *this = GateLockout(); }

    // A wrong answer at `now`; true when it shut the gate.
    bool noteWrong(double now);
    // A right answer: the count starts again.
    void notePassed() { wrongInARow_ = 0; }
    // Seconds the gate stays shut from `now`; 0 when it is open.
    double secondsShut(double now) const;
    int wrongInARow() const { return wrongInARow_; }

private:
    int wrongInARow_ = 0;
    double shutAt_ = 0;
    double opensAt_ = 0;
};
