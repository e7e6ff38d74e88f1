#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Image.h"

namespace tarn::test {

// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("tarn-") + (info ? info->name() : "test") + "-" + std::to_string(::getpid());
        _path = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    std::string File(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

inline void WriteText(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// 4x4 pixels in four 2x2 quadrants: red top left, green top right, blue bottom left, white
// bottom right. Swapped channels or flipped UVs show up as a wrong quadrant colour.
inline std::string WriteQuadrantPng(const TempDir& dir, const std::string& name = "quadrants.png") {
    Image image(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            bool right = x >= 2, bottom = y >= 2;
            Rgba8 c = !bottom ? (right ? Rgba8{0, 255, 0, 255} : Rgba8{255, 0, 0, 255})
                              : (right ? Rgba8{255, 255, 255, 255} : Rgba8{0, 0, 255, 255});
            image.Set(x, y, c);
        }
    }
    std::string path = dir.File(name);
    std::string error;
    EXPECT_TRUE(image.SavePng(path, &error)) << error;
    return path;
}

}  // namespace tarn::test
