// The face finder on OpenCV's frontal-face cascade; the cascade file's path comes from the build.
#include <algorithm>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include "tools/playroom-face/face_finder.h"

namespace face_tool {

namespace {

// The cascade's box runs from the brows to the mouth; the picture should hold hair and chin too.
constexpr float kHeadScale = 1.4f;
constexpr float kHeadRaise = 0.1f;
// Faces smaller than this share of the photo's shorter side are taken for noise.
constexpr float kSmallestShare = 0.08f;

// The photo as one grey channel, transparent parts as white.
cv::Mat greyOf(const content::Canvas& photo) {
    cv::Mat grey(photo.height(), photo.width(), CV_8UC1);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            content::Rgba p = photo.at(x, y);
            float a = p.a / 255.f;
            float luma = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
            grey.at<uint8_t>(y, x) = uint8_t(luma * a + 255 * (1 - a));
        }
    }
    cv::equalizeHist(grey, grey);
    return grey;
}

}  // namespace

bool hasFaceDetector() { return true; }

std::optional<FaceBox> findFace(const content::Canvas& photo, std::string& note) {
    cv::CascadeClassifier cascade;
    if (!cascade.load(PLAYROOM_FACE_CASCADE)) {
        note = std::string("the face detector's data is missing (") + PLAYROOM_FACE_CASCADE + ")";
        return std::nullopt;
    }
    int smallest = std::max(kSmallestFace / 2, int(std::min(photo.width(), photo.height()) * kSmallestShare));
    std::vector<cv::Rect> faces;
    cascade.detectMultiScale(greyOf(photo), faces, 1.1, 4, 0, cv::Size(smallest, smallest));
    if (faces.empty()) {
        note = "no face found";
        return std::nullopt;
    }
    auto largest = std::max_element(faces.begin(), faces.end(),
                                    [](const cv::Rect& a, const cv::Rect& b) { return a.area() < b.area(); });
    int side = int(largest->width * kHeadScale);
    int centreX = largest->x + largest->width / 2;
    int centreY = largest->y + largest->height / 2 - int(largest->height * kHeadRaise);
    FaceBox head{centreX - side / 2, centreY - side / 2, side, side};
    note = "found " + std::to_string(faces.size()) + (faces.size() == 1 ? " face" : " faces, took the largest") +
           " at " + FaceBox{largest->x, largest->y, largest->width, largest->height}.text();
    return head;
}

}  // namespace face_tool
