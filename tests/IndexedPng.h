/*
 * Decodes a PNG with libpng into one row-major buffer of a byte per pixel, and answers true only
 * for a palette image that was read.
 */
#pragma once
// The palette indices of a snapshot the runner wrote (an 8-bit palette PNG).
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace wobtest {

inline bool ReadIndexedPng(const std::filesystem::path& file, std::vector<uint8_t>& pixels, int& width, int& height)
{
    FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    bool ok = false;
    // libpng reports a read error by jumping back here with a non-zero value, which skips the
    // block and goes on to the clean-up.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, in);
        // Packing spreads indices of under 8 bits to a whole byte each, which the row copy below
        // relies on.
        png_read_png(png, info, PNG_TRANSFORM_PACKING, nullptr);
        width = static_cast<int>(png_get_image_width(png, info));
        height = static_cast<int>(png_get_image_height(png, info));
        ok = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
        png_bytepp rows = png_get_rows(png, info);
        pixels.resize(static_cast<size_t>(width) * height);
        for (int y = 0; ok && y < height; ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * width], rows[y], width);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(in);
    return ok;
}

} // namespace wobtest
