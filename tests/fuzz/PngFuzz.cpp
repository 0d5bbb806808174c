// SPDX-License-Identifier: MIT
// The PNG reader of the data tools on any bytes: a fault is a ToolError; a
// picture it reads hands out every pixel once, within its size; and while it
// reads, what it holds stays within a few rows of the declared width, however
// tall the picture claims to be.
//
// The chunk checksums of the input are put right before it is read, so that
// a mutation reaches the chunk it changed instead of the checksum test.
#include "FuzzSupport.h"

#include "PngRead.h"
#include "ToolMain.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using namespace ulvaren;

constexpr std::array<uint32_t, 256> CrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1U) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}();

uint32_t Crc(const uint8_t* data, std::size_t size)
{
    uint32_t c = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i) {
        c = CrcTable[(c ^ data[i]) & 0xFFU] ^ (c >> 8);
    }
    return ~c;
}

// Writes the checksum of every whole chunk after the signature.
void FixChecksums(std::vector<uint8_t>& bytes)
{
    std::size_t at = 8;
    while (at + 12 <= bytes.size()) {
        const std::size_t length = std::size_t{bytes[at]} << 24 | std::size_t{bytes[at + 1]} << 16 |
                                   std::size_t{bytes[at + 2]} << 8 | bytes[at + 3];
        if (length > bytes.size() - at - 12) {
            return;
        }
        const uint32_t crc = Crc(bytes.data() + at + 4, length + 4);
        uint8_t* out = bytes.data() + at + 8 + length;
        out[0] = static_cast<uint8_t>(crc >> 24);
        out[1] = static_cast<uint8_t>(crc >> 16);
        out[2] = static_cast<uint8_t>(crc >> 8);
        out[3] = static_cast<uint8_t>(crc);
        at += 12 + length;
    }
}

// What is held by allocations made while a picture is read. The allocator's
// hooks know no owner: this is the one process-wide record of the harness.
struct Held {
    bool Counting = false;
    std::size_t Now = 0;
    std::size_t Peak = 0;
};
Held held;

void OnMalloc(const volatile void*, std::size_t size)
{
    if (held.Counting) {
        held.Now += size;
        held.Peak = std::max(held.Peak, held.Now);
    }
}

void OnFree(const volatile void* p)
{
    if (held.Counting && p != nullptr) {
        held.Now -= std::min(held.Now, __sanitizer_get_allocated_size(const_cast<const void*>(p)));
    }
}

// libpng's state, zlib's window and a few rows of up to 8 bytes a pixel.
std::size_t Bound(int width) { return std::size_t{256} * 1024 + std::size_t{32} * static_cast<std::size_t>(width); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const int hooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
    (void)hooks;
    std::vector<uint8_t> bytes(data, data + size);
    FixChecksums(bytes);
    int width = 0;
    int height = 0;
    uint64_t pixels = 0;
    tools::PngSink sink;
    sink.Start = [&](int w, int h) {
        width = w;
        height = h;
    };
    sink.Pixels = [&](const tools::PngPixelRun& run) {
        const int64_t last = run.FirstX + static_cast<int64_t>(run.Count - 1) * run.StepX;
        if (run.Y < 0 || run.Y >= height || run.FirstX < 0 || run.Count < 1 || run.StepX < 1 || last >= width) {
            fuzz::Broken("pixels outside the picture");
        }
        pixels += static_cast<uint64_t>(run.Count);
    };
    held = Held{true, 0, 0};
    bool read = true;
    try {
        tools::ReadPngRows(bytes, "in.png", sink);
    } catch (const tools::ToolError&) {
        read = false;
    }
    held.Counting = false;
    if (held.Peak > Bound(width)) {
        fuzz::Broken("the reader held more than a few rows");
    }
    if (read && pixels != static_cast<uint64_t>(width) * static_cast<uint64_t>(height)) {
        fuzz::Broken("a picture read without each of its pixels once");
    }
    return 0;
}
