// SPDX-License-Identifier: MIT
// The Windows Imaging Component decodes; the frame is converted to 8-bit BGRA
// and its red and blue swapped into place.
#include "SystemPng.h"

#include <windows.h>

#include <wincodec.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>

namespace ulvaren {

namespace {

// A COM interface pointer released when it goes.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    // Release runs once, for a pointer a COM call stored; copying is deleted, so two ComRefs never
    // release the same pointer.
    ~ComRef()
    {
        if (FPointer != nullptr) {
            FPointer->Release();
        }
    }
    // Gives COM out-parameters the address of the held pointer; every call here passes a ComRef
    // that is still empty.
    T** Out() { return &FPointer; }
    T* operator->() const { return FPointer; }
    T* Get() const { return FPointer; }

private:
    T* FPointer = nullptr;
};

// COM for this thread while reading; left as it was when it was already on.
class ComScope {
public:
    // CoInitializeEx returns S_FALSE when COM is already on for this thread; that counts as
    // success and is balanced too. Only a real failure, such as a different apartment model
    // already set, skips CoUninitialize.
    ComScope() : FResult(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope()
    {
        if (SUCCEEDED(FResult)) {
            CoUninitialize();
        }
    }

private:
    HRESULT FResult;
};

// The failing HRESULT itself is dropped; only the text reaches the caller.
void Check(HRESULT result, const char* what)
{
    if (FAILED(result)) {
        throw ESystemPngError(what);
    }
}

bool StartsAsPng(const std::string& fileName)
{
    constexpr std::array<char, 8> Signature{'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    std::array<char, 8> head{};
    std::ifstream in(fileName, std::ios::binary);
    // Used only to word an error. A file shorter than eight bytes makes read fail, and the answer
    // is false.
    return in.read(head.data(), head.size()) && head == Signature;
}

// Whether the frame's pixels carry transparency: an alpha channel, or a
// palette with a transparent entry.
bool FrameHasAlpha(IWICImagingFactory& factory, IWICBitmapFrameDecode& frame)
{
    WICPixelFormatGUID format{};
    Check(frame.GetPixelFormat(&format), "damaged PNG picture (no pixel format)");
    ComRef<IWICComponentInfo> info;
    ComRef<IWICPixelFormatInfo2> formatInfo;
    BOOL transparency = FALSE;
    // If the format's information cannot be had, the frame counts as opaque.
    if (SUCCEEDED(factory.CreateComponentInfo(format, info.Out())) &&
        SUCCEEDED(info->QueryInterface(IID_PPV_ARGS(formatInfo.Out()))) &&
        SUCCEEDED(formatInfo->SupportsTransparency(&transparency)) && transparency != FALSE) {
        UINT bits = 0;
        ComRef<IWICPalette> palette;
        // For formats of 8 bits or fewer a pixel the palette is asked. When it cannot be copied,
        // the format's support for transparency alone decides.
        const bool indexed = SUCCEEDED(formatInfo->GetBitsPerPixel(&bits)) && bits <= 8 &&
                             SUCCEEDED(factory.CreatePalette(palette.Out())) &&
                             SUCCEEDED(frame.CopyPalette(palette.Get()));
        if (!indexed) {
            return true;
        }
        BOOL paletteAlpha = FALSE;
        return SUCCEEDED(palette->HasAlpha(&paletteAlpha)) && paletteAlpha != FALSE;
    }
    return false;
}

// The first frame of decoder's picture, refused when it is no PNG or its size
// is outside the bounds, converted to 8-bit RGBA.
TSystemPng DecodeFrame(IWICImagingFactory& factory, IWICBitmapDecoder& decoder, int maxSide, int64_t maxPixels)
{
    GUID container{};
    Check(decoder.GetContainerFormat(&container), "not a PNG picture");
    if (container != GUID_ContainerFormatPng) {
        throw ESystemPngError("not a PNG picture");
    }
    ComRef<IWICBitmapFrameDecode> frame;
    Check(decoder.GetFrame(0, frame.Out()), "damaged PNG picture (no frame)");
    UINT width = 0;
    UINT height = 0;
    Check(frame->GetSize(&width, &height), "damaged PNG picture (no size)");
    // The product is taken in 64 bits to avoid overflow. For example, 10000 by 10000 is
    // 100,000,000 pixels and is refused against a bound of 2^26.
    if (width == 0 || height == 0 || width > static_cast<UINT>(maxSide) || height > static_cast<UINT>(maxSide) ||
        int64_t{width} * height > maxPixels) {
        throw ESystemPngError("unusable picture size " + std::to_string(width) + "x" + std::to_string(height));
    }

    TSystemPng image;
    image.Width = static_cast<int>(width);
    image.Height = static_cast<int>(height);
    image.HasAlpha = FrameHasAlpha(factory, *frame.Get());
    const uint64_t stride = uint64_t{width} * 4;
    const uint64_t size = stride * height;
    // CopyPixels takes the buffer size as a UINT, so four bytes a pixel must fit it; 8192 by 8192
    // needs 268,435,456 bytes and does.
    if (size > std::numeric_limits<UINT>::max()) {
        throw ESystemPngError("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                              " is too large");
    }
    try {
        image.Rgba.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        // An allocation failure becomes an ESystemPngError, so callers see one kind of fault with
        // the size in it.
        throw ESystemPngError("picture size " + std::to_string(width) + "x" + std::to_string(height) + " needs " +
                              std::to_string(size) + " bytes, more memory than there is");
    }
    ComRef<IWICFormatConverter> converter;
    Check(factory.CreateFormatConverter(converter.Out()), "the system's image converter is not available");
    // Converted without dithering or palette, alpha threshold 0.0, into 32-bit BGRA, whatever the
    // frame's own format.
    Check(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                WICBitmapPaletteTypeCustom),
          "damaged PNG picture (its pixels cannot be converted)");
    Check(converter->CopyPixels(nullptr, static_cast<UINT>(stride), static_cast<UINT>(size), image.Rgba.data()),
          "damaged PNG picture");
    // Turns BGRA into RGBA in place by swapping bytes 0 and 2 of each pixel.
    for (std::size_t i = 0; i < image.Rgba.size(); i += 4) {
        std::swap(image.Rgba[i], image.Rgba[i + 2]);
    }
    return image;
}

void CreateFactory(ComRef<IWICImagingFactory>& factory)
{
    Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Out())),
          "the system's image codecs are not available");
}

}  // namespace

TSystemPng ReadSystemPng(const std::string& fileName, int maxSide, int64_t maxPixels)
{
    std::error_code ec;
    // A missing file gets a plain message before COM is started.
    if (!std::filesystem::is_regular_file(fileName, ec)) {
        throw ESystemPngError("no such file");
    }
    // Declared before the ComRefs so it is destroyed after them; every Release runs while COM is
    // still on for this thread.
    const ComScope com;
    ComRef<IWICImagingFactory> factory;
    CreateFactory(factory);
    ComRef<IWICBitmapDecoder> decoder;
    // The wide-character path lets names outside the current code page reach the decoder.
    const std::wstring wideName = std::filesystem::path(fileName).wstring();
    Check(factory->CreateDecoderFromFilename(wideName.c_str(), nullptr, GENERIC_READ, WICDecodeMetadataCacheOnDemand,
                                             decoder.Out()),
          StartsAsPng(fileName) ? "damaged PNG picture" : "not a PNG picture");
    return DecodeFrame(*factory.Get(), *decoder.Get(), maxSide, maxPixels);
}

TSystemPng ReadSystemPngBytes(std::span<const uint8_t> bytes, int maxSide, int64_t maxPixels)
{
    // InitializeFromMemory takes a DWORD size, so larger spans are refused before the cast.
    if (bytes.size() > std::numeric_limits<DWORD>::max()) {
        throw ESystemPngError("too large to decode");
    }
    const ComScope com;
    ComRef<IWICImagingFactory> factory;
    CreateFactory(factory);
    ComRef<IWICStream> stream;
    Check(factory->CreateStream(stream.Out()), "the system's image codecs are not available");
    // The codecs only read from the bytes, though the call takes them as writable.
    Check(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
          "the system's image codecs are not available");
    ComRef<IWICBitmapDecoder> decoder;
    constexpr std::array<uint8_t, 8> Signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The same signature test as StartsAsPng, made on memory, again only to word the error.
    const bool startsAsPng = bytes.size() >= Signature.size() && std::equal(Signature.begin(), Signature.end(), bytes.begin());
    Check(factory->CreateDecoderFromStream(stream.Get(), nullptr, WICDecodeMetadataCacheOnDemand, decoder.Out()),
          startsAsPng ? "damaged PNG picture" : "not a PNG picture");
    return DecodeFrame(*factory.Get(), *decoder.Get(), maxSide, maxPixels);
}

}  // namespace ulvaren
