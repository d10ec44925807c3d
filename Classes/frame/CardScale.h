// Sizes of a reward card by card style: shown big in the popup, in a play-screen slot, and in the
// ending's card row. Style 0 is for games with small card pictures (car, jump), style 1 for the rest.
#pragma once

struct CardScale {
    float popup;
    float slot;
    float endingRow;

    // The scales of `cardStyle`; styles other than 0 use style 1.
    static const CardScale& forStyle(int cardStyle);
};
