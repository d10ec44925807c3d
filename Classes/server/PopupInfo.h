// One promotion popup of the start-up reply: an app to promote, its picture and a line of text.
#pragma once

#include <string>

struct PopupInfo {
    int viewOrder = 0;      // "view_order" (0 when absent)
    std::string package;    // "package": the promoted app
    std::string appId;      // "apple_id", or "package" when the entry has none
    std::string imgText;    // "img_text"
    std::string imgUrl;     // "img_url": address of the folder holding the picture
    std::string img;        // "img": file name of the picture
    float fixDate = 0;      // "fix_date"
};
