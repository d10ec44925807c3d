// What a picture file claims about itself, read from its header alone: format and size. Decoding
// a picture costs memory in proportion to the size its header claims, whatever the file's own
// length, so every picture (shipped or downloaded) is measured here first and refused when it
// claims more than any picture of the app needs, or when it is plainly cut short.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stage {

// Well above the largest picture of the app (a 2048-wide sheet page), and the textures' limit.
constexpr int kMaxPictureSide = 4096;

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0, height = 0;
};

// The format and size `bytes` claim; nullopt when they are neither a PNG nor a JPEG, or their
// header is cut before the size.
std::optional<PictureHeader> readPictureHeader(const std::vector<uint8_t>& bytes);

// True when `bytes` are a PNG or JPEG of at most kMaxPictureSide a side that is not cut short (a PNG
// reaches its end chunk, a JPEG its end marker); false with `why` otherwise.
bool isShowablePicture(const std::vector<uint8_t>& bytes, std::string* why = nullptr);

}  // namespace stage
