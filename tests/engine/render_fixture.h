// Shared by the render and asset tests: a software target with the real picture codec and fonts, a
// temporary asset folder to write pictures and sheets into, and helpers to draw a node and read pixels.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/ref.h"
#include "engine/render/render_backend.h"
#include "engine/scene/node.h"
#include "engine/sdl/graphics.h"

namespace stage::testing {

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("render-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
        Graphics::Options options;
        graphics_ = Graphics::create(options);
        ASSERT_TRUE(graphics_);
        assets().files().setSearchPaths({dir_.string()});
        setLogObserver([this](const std::string& line) { log_.push_back(line); });
        setLogToStderr(false);
    }

    void TearDown() override {
        ReleasePool::shared().drain();
        setLogObserver({});
        setLogToStderr(true);
        graphics_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    Assets& assets() { return graphics_->assets(); }
    Renderer& renderer() { return graphics_->renderer(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    void writePicture(const std::string& name, const Image& image) {
        ASSERT_TRUE(graphics_->codec().savePng(image, path(name)));
    }

    // Draws `node` alone on a transparent target and reads the pixels back (y from the top).
    PixelBuffer drawAlone(Node* node, Color4B clear = {0, 0, 0, 0}) {
        renderer().beginFrame(clear);
        node->visit(renderer(), AffineTransform::identity(), true);
        renderer().endFrame();
        return graphics_->backend().readPixels();
    }

    bool logged(const std::string& part) const { return loggedCount(part) > 0; }
    int loggedCount(const std::string& part) const {
        int count = 0;
        for (const auto& line : log_) count += line.find(part) != std::string::npos;
        return count;
    }

    std::filesystem::path dir_;
    std::unique_ptr<Graphics> graphics_;
    std::vector<std::string> log_;
    static inline int counter_ = 0;
};

// A picture whose every pixel differs from its neighbours, so misplaced or turned copies show.
inline Image patternPicture(int width, int height, uint8_t seed) {
    Image image = Image::filled(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, {uint8_t(x * 6 + seed), uint8_t(y * 4 + seed), uint8_t((x * 7 + y * 13) ^ seed), 255});
    }
    return image;
}

// Copies the `w` x `h` block at (sx, sy) of `from` into `to` at (dx, dy), turned 90 degrees
// clockwise when `rotate` (as sheet packers store rotated frames).
inline void blit(const Image& from, int sx, int sy, int w, int h, Image& to, int dx, int dy, bool rotate) {
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = from.pixel(sx + x, sy + y);
            if (rotate) to.setPixel(dx + (h - 1 - y), dy + x, c);
            else to.setPixel(dx + x, dy + y, c);
        }
    }
}

}  // namespace stage::testing
