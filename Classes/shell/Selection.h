// The subjects and the face set the content of the chosen game or story comes from. The logo and
// the story shelf set them; games and stories read them. The game or story itself is handed to
// the scene that opens it. The values last across scenes for the whole process; only the main
// thread touches them.
#pragma once

struct Selection {
    // Subject of the chosen game: the first number of its folder "game%d_%d_en/" (the second is
    // the game's index).
    int gameSubject = 0;
    // Subject of the chosen story: the first number of its folder "story%d_%d_en/".
    int storySubject = 0;
    // Profile number: the first number of the face pictures "face%d_%d.png".
    int faceId = 0;

    // The selection of this process.
    static Selection& current();
};
