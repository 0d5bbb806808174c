// SPDX-License-Identifier: MIT
// PNG reading through libpng's row interface: libpng turns every colour type
// and depth into 8-bit RGBA one row at a time, so no picture is ever held
// whole at four bytes a pixel here.
#include "PngRead.h"

#include "ToolMain.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace ulvaren::tools {

namespace {

// Guards against pictures whose pixel buffer alone would not fit in memory.
constexpr png_uint_32 MaxSide = 65535;

// Deflate expands a byte to at most 1032: a picture whose rows take more
// than that for each byte of its picture data cannot be in the file,
// whatever its header says.
constexpr uint64_t MaxInflation = 1032;

constexpr std::size_t SignatureSize = 8;

uint32_t BigEndian32(std::span<const uint8_t> bytes, std::size_t at)
{
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// The bytes of compressed picture data (the IDAT chunks) as far as the
// chunks can be walked; libpng says what is wrong with a file that cannot.
uint64_t PictureDataBytes(std::span<const uint8_t> bytes)
{
    uint64_t total = 0;
    std::size_t at = SignatureSize;
    while (at + 12 <= bytes.size()) {
        const uint32_t length = BigEndian32(bytes, at);
        const std::size_t left = bytes.size() - at - 12;
        if (std::memcmp(bytes.data() + at + 4, "IDAT", 4) == 0) {
            total += std::min<uint64_t>(length, left);
        }
        if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0 || length > left) {
            break;
        }
        at += 12 + std::size_t{length};
    }
    return total;
}

// What libpng reads from, and the message of its last error.
struct PngState {
    std::span<const uint8_t> Bytes;
    std::size_t At = 0;
    std::array<char, 160> Error{};
    png_structp Png = nullptr;
    png_infop Info = nullptr;

    PngState() = default;
    PngState(const PngState&) = delete;
    PngState& operator=(const PngState&) = delete;
    ~PngState() { png_destroy_read_struct(&Png, Info != nullptr ? &Info : nullptr, nullptr); }
};

void OnError(png_structp png, png_const_charp message)
{
    auto& state = *static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state.Error.data(), state.Error.size(), "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t count)
{
    auto& state = *static_cast<PngState*>(png_get_io_ptr(png));
    if (state.Bytes.size() - state.At < count) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, state.Bytes.data() + state.At, count);
    state.At += count;
}

// Runs step, a call into libpng that holds nothing to destroy, under libpng's
// error jump: false when libpng gave up, its message in state.Error.
template <class Step>
bool Guarded(PngState& state, const Step& step)
{
    if (setjmp(png_jmpbuf(state.Png)) != 0) {
        return false;
    }
    step();
    return true;
}

std::string SizeText(png_uint_32 width, png_uint_32 height)
{
    return "picture size " + std::to_string(width) + "x" + std::to_string(height);
}

// Refuses a declared size before anything of it is allocated.
void CheckSize(const PngState& state, const std::string& fileName)
{
    const png_uint_32 width = png_get_image_width(state.Png, state.Info);
    const png_uint_32 height = png_get_image_height(state.Png, state.Info);
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) {
        throw ToolError(fileName + ": " + SizeText(width, height) + " is outside 1 to 65535");
    }
    const uint64_t bits = uint64_t{png_get_channels(state.Png, state.Info)} * png_get_bit_depth(state.Png, state.Info);
    const uint64_t rowBytes = uint64_t{height} * (1 + (width * bits + 7) / 8);
    const uint64_t data = PictureDataBytes(state.Bytes);
    if (rowBytes > MaxInflation * data) {
        throw ToolError(fileName + ": " + SizeText(width, height) + " is more than its " + std::to_string(data) +
                        " bytes of picture data can hold");
    }
}

}  // namespace

void ReadPngRows(std::span<const uint8_t> bytes, const std::string& fileName, const PngSink& sink)
{
    PngState state;
    state.Bytes = bytes;
    state.Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnError, OnWarning);
    state.Info = state.Png != nullptr ? png_create_info_struct(state.Png) : nullptr;
    if (state.Info == nullptr) {
        throw ToolError(fileName + ": not enough memory to read a PNG picture");
    }
    png_set_read_fn(state.Png, &state, OnRead);
    // Of the chunks that may come before the picture data, only the palette
    // and the transparency count here: the rest are passed over unread,
    // compressed text and colour profiles among them.
    static constexpr png_byte Ignored[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0"
                                          "sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
    png_set_keep_unknown_chunks(state.Png, PNG_HANDLE_CHUNK_NEVER, Ignored, static_cast<int>(sizeof Ignored / 5));
    const auto failure = [&](const std::string& what) {
        return ToolError(fileName + ": " + what + " (" + state.Error.data() + ")");
    };
    if (!Guarded(state, [&state] { png_read_info(state.Png, state.Info); })) {
        throw failure("not a PNG picture");
    }
    CheckSize(state, fileName);
    const png_uint_32 width = png_get_image_width(state.Png, state.Info);
    const png_uint_32 height = png_get_image_height(state.Png, state.Info);
    const bool interlaced = png_get_interlace_type(state.Png, state.Info) == PNG_INTERLACE_ADAM7;
    const auto toRgba = [&state] {
        png_set_expand(state.Png);
        png_set_strip_16(state.Png);
        png_set_gray_to_rgb(state.Png);
        png_set_add_alpha(state.Png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(state.Png, state.Info);
    };
    if (!Guarded(state, toRgba)) {
        throw failure("damaged PNG picture");
    }
    const std::string sizeText = SizeText(width, height);
    std::vector<uint8_t> row;
    try {
        row.resize(png_get_rowbytes(state.Png, state.Info));
        sink.Start(static_cast<int>(width), static_cast<int>(height));
    } catch (const std::bad_alloc&) {
        throw ToolError(fileName + ": " + sizeText + " needs more memory than there is");
    }
    // An interlaced picture comes in seven passes, each a smaller picture of
    // its own whose pixels stand apart in the whole; libpng is left to hand
    // them out as they are, so that no pass waits for the whole picture.
    const int passes = interlaced ? PNG_INTERLACE_ADAM7_PASSES : 1;
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (columns == 0 || rows == 0) {
            continue;
        }
        for (png_uint_32 r = 0; r < rows; ++r) {
            uint8_t* const into = row.data();
            if (!Guarded(state, [&state, into] { png_read_row(state.Png, into, nullptr); })) {
                const bool memory = std::strstr(state.Error.data(), "memory") != nullptr;
                throw failure(memory ? sizeText + " needs more memory than there is" : "damaged PNG picture");
            }
            PngPixelRun run;
            run.Y = static_cast<int>(interlaced ? PNG_ROW_FROM_PASS_ROW(r, pass) : r);
            run.FirstX = static_cast<int>(interlaced ? PNG_COL_FROM_PASS_COL(0, pass) : 0);
            run.StepX = interlaced ? 1 << PNG_PASS_COL_SHIFT(pass) : 1;
            run.Count = static_cast<int>(columns);
            run.Rgba = row.data();
            sink.Pixels(run);
        }
    }
}

std::vector<uint8_t> ReadPngFile(const std::string& fileName)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        throw ToolError(fileName + ": no such file");
    }
    const uintmax_t size = std::filesystem::file_size(fileName, ec);
    std::ifstream in(fileName, std::ios::binary);
    if (ec || !in) {
        throw ToolError(fileName + ": cannot be read");
    }
    std::vector<uint8_t> bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        throw ToolError(fileName + ": its " + std::to_string(size) + " bytes need more memory than there is");
    }
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        throw ToolError(fileName + ": cannot be read to its end");
    }
    return bytes;
}

RgbaImage ReadPngBytes(std::span<const uint8_t> bytes, const std::string& fileName)
{
    RgbaImage image;
    PngSink sink;
    sink.Start = [&image](int width, int height) {
        image.Width = width;
        image.Height = height;
        image.Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    };
    sink.Pixels = [&image](const PngPixelRun& run) {
        uint8_t* const rowStart = image.Pixels.data() + static_cast<std::size_t>(run.Y) * image.Width * 4;
        for (int i = 0; i < run.Count; ++i) {
            std::memcpy(rowStart + static_cast<std::size_t>(run.FirstX + i * run.StepX) * 4, run.Rgba + 4 * i, 4);
        }
    };
    ReadPngRows(bytes, fileName, sink);
    return image;
}

RgbaImage ReadPng(const std::string& fileName) { return ReadPngBytes(ReadPngFile(fileName), fileName); }

}  // namespace ulvaren::tools
