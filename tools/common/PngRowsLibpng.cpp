// SPDX-License-Identifier: MIT
// PNG decoding through libpng's row interface: libpng turns every colour type
// and depth into 8-bit RGBA one row at a time, so no picture is ever held
// whole at four bytes a pixel here.
#include "PngRead.h"

#include "PngSize.h"
#include "ToolMain.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

namespace ulvaren::tools {

namespace {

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
    CheckPngSize(state.Bytes, fileName, png_get_image_width(state.Png, state.Info),
                 png_get_image_height(state.Png, state.Info),
                 uint64_t{png_get_channels(state.Png, state.Info)} * png_get_bit_depth(state.Png, state.Info));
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
    const std::string sizeText = PngSizeText(width, height);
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

}  // namespace ulvaren::tools
