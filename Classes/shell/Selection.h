// What the child chose last: the game or story and the subjects and face set their content comes
// from. The menu, the shelf and continuous play write it; the scene that opens reads it. It keeps its
// values across scenes for the whole process. Only the main thread touches it.
#pragma once

struct Selection {
    // Subject of the chosen game: the first number of its folder "game%d_%d_en/" (the second is gameIndex).
    int gameSubject = 0;
    // The chosen game, 0–9.
    int gameIndex = 0;
    // Subject of the chosen story: the first number of its folder "story%d_%d_en/".
    int storySubject = 0;
    int storyIndex = 0;
    // Profile number: the first number of the face pictures "face%d_%d.png".
    int faceId = 0;

    // The selection of this process.
    static Selection& current();
};
