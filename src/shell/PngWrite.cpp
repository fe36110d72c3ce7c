/*
 * Both entry points lead to one libpng writer that takes tightly packed rows of 8-bit samples: the
 * palette form passes one byte a pixel and a 256-colour table, the RGB form three bytes a pixel
 * and no table. A false result can leave a partial file at the path, since nothing here removes
 * it.
 */
#include "shell/PngWrite.h"

#include "video/Screen.h"

#include <png.h>

#include <cstdio>

namespace wob {

namespace {

bool WritePng(const std::string& path, int width, int height, int colourType, const png_color* palette,
              const uint8_t* rows, int rowBytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    // libpng reports an error by jumping back to this point, so a failure in the calls below ends
    // in this cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (palette)
        png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows + static_cast<size_t>(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a disk that fills up only now still gives false.
    return std::fclose(f) == 0;
}

} // namespace

bool WritePalettePng(const std::string& path, const uint8_t* pixels, int width, int height,
                     const ColourTableEntry* colours)
{
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {colours[i].r, colours[i].g, colours[i].b};
    return WritePng(path, width, height, PNG_COLOR_TYPE_PALETTE, palette, pixels, width);
}

bool WriteRgbPng(const std::string& path, const uint8_t* rgb, int width, int height)
{
    return WritePng(path, width, height, PNG_COLOR_TYPE_RGB, nullptr, rgb, width * 3);
}

} // namespace wob
