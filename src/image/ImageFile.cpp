// SPDX-License-Identifier: MIT
// Binary PPM by hand, PNG through libpng's simplified interface, which keeps
// libpng's long jumps inside the library, or written by hand without it (and
// then read with the system's codecs on Windows).
#include "ImageFile.h"

#include "platform/Bitmap.h"
#include "platform/FileReplace.h"

#ifdef ULVAREN_NO_PNG
#include "PngStore.h"
#else
#include <png.h>
#endif
#ifdef ULVAREN_SYSTEM_PNG
#include "SystemPng.h"
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace ulvaren {

namespace {

// Both writing and reading refuse pictures with more pixels than this, 2^26. For example, 8192 by
// 8192 is exactly 67,108,864 pixels and still passes, because every test below is a strict
// greater-than.
constexpr int64_t MaxPixels = MaxImagePixels;

// Lets a FilePtr close its file when it goes out of scope, so each Fail thrown while reading still
// closes it. A unique_ptr calls this only for a pointer that is not null.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Every fault message starts with the file name, as in "shot.png: damaged PPM header".
[[noreturn]] void Fail(const std::string& fileName, const std::string& fault)
{
    throw EImageFileError(fileName + ": " + fault);
}

// Reads errno, so it must run straight after the failing C library call, before another call can
// change it.
std::string SystemFault()
{
    return std::strerror(errno);
}

// Characters go through unsigned char before tolower, which is undefined for negative values other
// than EOF. With this, "SHOT.PNG" matches ".png".
bool EndsWithNoCase(std::string_view text, std::string_view ending)
{
    if (text.size() < ending.size()) {
        return false;
    }
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

void CheckShape(const std::string& fileName, const TRgbImage& image)
{
    const int64_t pixels = int64_t{image.Width} * image.Height;
    if (image.Width <= 0 || image.Height <= 0 || pixels > MaxPixels) {
        Fail(fileName, "picture size " + std::to_string(image.Width) + "x" + std::to_string(image.Height) +
                           " cannot be written");
    }
    // Pixels must hold three bytes a pixel and Alpha, when present, one; a 2 by 3 picture needs 18
    // and 6.
    if (image.Pixels.size() != static_cast<std::size_t>(pixels) * 3 ||
        (!image.Alpha.empty() && image.Alpha.size() != static_cast<std::size_t>(pixels))) {
        Fail(fileName, "picture data does not match its size");
    }
}

std::string PpmBytes(const TRgbImage& image)
{
    // For a 2 by 1 picture the header is "P6\n2 1\n255\n", followed by its 6 pixel bytes.
    std::string bytes = "P6\n" + std::to_string(image.Width) + " " + std::to_string(image.Height) + "\n255\n";
    bytes.append(image.Pixels.begin(), image.Pixels.end());
    return bytes;
}

#ifdef ULVAREN_NO_PNG
// Builds without libpng (the browser's, Windows') write PNG uncompressed and
// read only PPM.
std::string PngBytes(const std::string& /*fileName*/, const TRgbImage& image)
{
    // Returned as a string so that both branches of WriteImage's choice have the same type.
    const std::vector<uint8_t> bytes = StoredPng(image);
    return {bytes.begin(), bytes.end()};
}
#else
std::string PngBytes(const std::string& fileName, const TRgbImage& image)
{
    // libpng's writer wants the colour and alpha interleaved.
    std::vector<uint8_t> interleaved;
    // Without alpha the RGB pixels are handed to libpng as they stand, so image must outlive both
    // writes.
    const uint8_t* rows = image.Pixels.data();
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.Width);
    png.height = static_cast<png_uint_32>(image.Height);
    png.format = PNG_FORMAT_RGB;
    if (!image.Alpha.empty()) {
        png.format = PNG_FORMAT_RGBA;
        // Four bytes a pixel: pixel 1 copies Pixels[3..5] into interleaved[4..6] and Alpha[1] into
        // interleaved[7].
        interleaved.resize(image.Alpha.size() * 4);
        for (std::size_t i = 0; i < image.Alpha.size(); ++i) {
            std::memcpy(&interleaved[4 * i], &image.Pixels[3 * i], 3);
            interleaved[4 * i + 3] = image.Alpha[i];
        }
        rows = interleaved.data();
    }
    // Measured first, then written into a buffer of that size.
    png_alloc_size_t size = 0;
    std::string bytes;
    // A row stride of 0 tells libpng the rows are packed without padding. The first call, with no
    // buffer, only sets size.
    if (png_image_write_to_memory(&png, nullptr, &size, 0, rows, 0, nullptr) != 0) {
        bytes.resize(size);
        if (png_image_write_to_memory(&png, bytes.data(), &size, 0, rows, 0, nullptr) != 0) {
            bytes.resize(size);
            return bytes;
        }
    }
    // Reached when either call fails; libpng's message is copied out before the struct is freed
    // and the throw.
    const std::string fault = png.message;
    png_image_free(&png);
    Fail(fileName, "cannot be written: " + fault);
}
#endif

// Skips blanks and comment lines between the fields of a PPM header.
void SkipPpmSpace(std::FILE* file)
{
    // A '#' skips to the end of its line, and the scan goes on after the newline. The first
    // character that is neither blank nor in a comment is pushed back for the number reader; at
    // end of file nothing is pushed back.
    int c = std::fgetc(file);
    while (c != EOF) {
        if (c == '#') {
            while (c != EOF && c != '\n') {
                c = std::fgetc(file);
            }
        } else if (!std::isspace(c)) {
            std::ungetc(c, file);
            return;
        }
        c = std::fgetc(file);
    }
}

bool ReadPpmNumber(std::FILE* file, int& value)
{
    SkipPpmSpace(file);
    value = 0;
    int digits = 0;
    int c = std::fgetc(file);
    // At most nine digits are taken, so value stays at or below 999,999,999 and fits an int. A
    // tenth digit leaves c a digit and the result false, so "1234567890" is a damaged header, not
    // a wrapped number.
    while (c != EOF && std::isdigit(c) && digits < 9) {
        value = value * 10 + (c - '0');
        ++digits;
        c = std::fgetc(file);
    }
    if (c != EOF) {
        std::ungetc(c, file);
    }
    // True only when a digit was read and the number ended at a non-digit or end of file, so "-5"
    // or "x" fail.
    return digits > 0 && (c == EOF || !std::isdigit(c));
}

TRgbImage ReadPpm(const std::string& fileName, std::FILE* file)
{
    TRgbImage image;
    int maxValue = 0;
    // ReadImage pushed the 'P' back, so the whole signature is checked here before width, height
    // and greatest value are read in that order.
    if (std::fgetc(file) != 'P' || std::fgetc(file) != '6' || !ReadPpmNumber(file, image.Width) ||
        !ReadPpmNumber(file, image.Height) || !ReadPpmNumber(file, maxValue)) {
        Fail(fileName, "damaged PPM header");
    }
    if (maxValue != 255) {
        Fail(fileName, "only PPM files with 255 as greatest value are read");
    }
    // Exactly one blank separates the header from the pixels.
    if (!std::isspace(std::fgetc(file))) {
        Fail(fileName, "damaged PPM header");
    }
    const int64_t pixels = int64_t{image.Width} * image.Height;
    // The numbers carry no sign, so zero is the only too-small size left to refuse.
    if (image.Width == 0 || image.Height == 0 || pixels > MaxPixels) {
        Fail(fileName, "unusable picture size " + std::to_string(image.Width) + "x" + std::to_string(image.Height));
    }
    image.Pixels.resize(static_cast<std::size_t>(pixels) * 3);
    // Exactly width times height times three bytes are read; anything after them in the file is
    // ignored.
    if (std::fread(image.Pixels.data(), 1, image.Pixels.size(), file) != image.Pixels.size()) {
        Fail(fileName, "the pixel data is cut short");
    }
    return image;
}

#if defined(ULVAREN_SYSTEM_PNG)
// Windows reads PNG with its own codecs.
TRgbImage ReadPng(const std::string& fileName)
{
    TSystemPng png;
    try {
        // The side bound is the largest int, so only the pixel bound limits the size.
        // ESystemPngError is rethrown as EImageFileError naming the file.
        png = ReadSystemPng(fileName, std::numeric_limits<int>::max(), MaxPixels);
    } catch (const ESystemPngError& error) {
        Fail(fileName, std::string("cannot be read: ") + error.what());
    }
    TRgbImage image;
    image.Width = png.Width;
    image.Height = png.Height;
    // The system reader gives four bytes a pixel; colour is split from alpha, and alpha is dropped
    // when the frame has none.
    const auto count = static_cast<std::size_t>(int64_t{png.Width} * png.Height);
    image.Pixels.resize(count * 3);
    if (png.HasAlpha) {
        image.Alpha.resize(count);
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(&image.Pixels[3 * i], &png.Rgba[4 * i], 3);
        if (png.HasAlpha) {
            image.Alpha[i] = png.Rgba[4 * i + 3];
        }
    }
    return image;
}
#elif defined(ULVAREN_NO_PNG)
[[noreturn]] TRgbImage ReadPng(const std::string& fileName)
{
    Fail(fileName, "PNG is not available in this build; use .ppm");
}
#else
TRgbImage ReadPng(const std::string& fileName)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, fileName.c_str()) == 0) {
        const std::string fault = png.message;
        png_image_free(&png);
        Fail(fileName, "cannot be read: " + fault);
    }
    TRgbImage image;
    // Clamped to the largest int so the casts are defined; the pixel check that follows then
    // refuses any such size.
    image.Width = static_cast<int>(std::min<png_uint_32>(png.width, 0x7FFFFFFF));
    image.Height = static_cast<int>(std::min<png_uint_32>(png.height, 0x7FFFFFFF));
    const int64_t pixels = int64_t{image.Width} * image.Height;
    if (pixels > MaxPixels) {
        png_image_free(&png);
        Fail(fileName, "unusable picture size " + std::to_string(png.width) + "x" + std::to_string(png.height));
    }
    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    // Asking for RGB or RGBA makes the simplified reader bring grey, palette and 16-bit pictures
    // to 8-bit channels. A file whose format has the alpha flag keeps an alpha channel.
    png.format = hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // PNG_IMAGE_SIZE reads the format just set, so the buffer fits packed rows of 3 or 4 bytes a
    // pixel.
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr) == 0) {
        const std::string fault = png.message;
        png_image_free(&png);
        Fail(fileName, "cannot be read: " + fault);
    }
    if (!hasAlpha) {
        // Without alpha the buffer already has TRgbImage's packed RGB layout, so it is moved in
        // without copying.
        image.Pixels = std::move(buffer);
        return image;
    }
    const auto count = static_cast<std::size_t>(pixels);
    image.Pixels.resize(count * 3);
    image.Alpha.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(&image.Pixels[3 * i], &buffer[4 * i], 3);
        image.Alpha[i] = buffer[4 * i + 3];
    }
    return image;
}
#endif

}  // namespace

std::optional<TImageFormat> ImageFormatOf(std::string_view fileName)
{
    if (EndsWithNoCase(fileName, ".ppm")) {
        return TImageFormat::Ppm;
    }
    if (EndsWithNoCase(fileName, ".png")) {
        return TImageFormat::Png;
    }
    return std::nullopt;
}

TRgbImage RgbImageOf(const TBitmap& bitmap)
{
    TRgbImage image;
    image.Width = bitmap.Width();
    image.Height = bitmap.Height();
    image.Pixels = bitmap.Pixels();
    // Swaps the first and third byte of each triple, so blue, green, red 10, 20, 30 becomes 30,
    // 20, 10.
    for (std::size_t i = 0; i + 2 < image.Pixels.size(); i += 3) {
        std::swap(image.Pixels[i], image.Pixels[i + 2]);
    }
    return image;
}

void WriteImage(const std::string& fileName, const TRgbImage& image)
{
    const std::optional<TImageFormat> format = ImageFormatOf(fileName);
    if (!format) {
        Fail(fileName, "the name must end in .ppm or .png");
    }
    CheckShape(fileName, image);
    // Through a temporary file: a full disk leaves an older picture whole.
    try {
        // The whole file is built before ReplaceFile runs, so a PNG encoding failure leaves the
        // old file untouched.
        ReplaceFile(fileName, *format == TImageFormat::Ppm ? PpmBytes(image) : PngBytes(fileName, image));
    } catch (const std::runtime_error& error) {
        // EImageFileError is itself a runtime_error, so failures from ReplaceFile and from
        // PngBytes both leave as EImageFileError with the same message.
        throw EImageFileError(error.what());
    }
}

void WriteImage(const std::string& fileName, const TBitmap& bitmap)
{
    WriteImage(fileName, RgbImageOf(bitmap));
}

TRgbImage ReadImage(const std::string& fileName)
{
    FilePtr file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        Fail(fileName, "cannot be read: " + SystemFault());
    }
    // The first byte alone picks the reader: 'P' for PPM, or 0x89, the first byte of the PNG
    // signature. The readers check the rest.
    const int first = std::fgetc(file.get());
    if (first == 'P') {
        std::ungetc(first, file.get());
        return ReadPpm(fileName, file.get());
    }
    if (first == 0x89) {
        // Closed here because the PNG readers open the file again by name.
        file.reset();
        return ReadPng(fileName);
    }
    Fail(fileName, "neither a binary PPM nor a PNG file");
}

}  // namespace ulvaren
