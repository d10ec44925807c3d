// The files a parent gives the app with playroom-face (face pictures, the spoken name) lie in the
// writable folder under the names of the shipped ones, and come first: replacing a file there puts
// the child into every game and story that uses it.
#pragma once

#include <string>

class ParentFiles {
public:
    // The writable folder's copy of `name` when one is there, else `name` for the asset search paths.
    static std::string find(const std::string& name);
};
