#pragma once
// Writes 8-bit RGB pictures as PNG through libpng, for the data viewers.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace wobtools {

// pixels holds width x height pixels of `channels` bytes (3: RGB, 4: RGBA),
// row by row.
inline bool WritePixelPng(const std::string& path, int width, int height, int channels,
                          const std::vector<uint8_t>& pixels)
{
    if (width <= 0 || height <= 0 || (channels != 3 && channels != 4) ||
        pixels.size() < static_cast<size_t>(width) * height * channels)
        return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(pixels.data() + static_cast<size_t>(y) * width * channels));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

// rgb holds width x height pixels of 3 bytes, row by row.
inline bool WriteRgbPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    return WritePixelPng(path, width, height, 3, rgb);
}

// A 6-bit palette component shown as 8 bits (0..63 spread over 0..255).
inline uint8_t Expand6(uint8_t c) { return static_cast<uint8_t>((c & 63) * 255 / 63); }

} // namespace wobtools
