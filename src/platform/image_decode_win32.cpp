// The system's image decoder (WIC) on Windows: the whole image decoded from memory, every
// row inflated and unfiltered, as the host's texture loader will decode the file.
//
// Reached through CoCreateInstance alone, with the GUIDs written out below, so the plugin
// imports ole32.dll and nothing more (no windowscodecs.dll, no uuid library).
#include "platform/platform.h"

#include <wincodec.h>
#include <windows.h>

#include <new>

// CLSID_WICImagingFactory1: the factory every Windows since 7 registers, as does Wine.
static const GUID imagingFactoryClass = {
    0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
static const GUID imagingFactoryInterface = {
    0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
static const GUID pixelFormatRgba32 = {
    0xf5c7ad2d, 0x6a8d, 0x43dd, {0xa7, 0xa8, 0xa2, 0x99, 0x35, 0x26, 0x1a, 0xe9}};

// The pixels are copied out a strip at a time into this much memory, so an image of 8192
// pixels a side takes 1 MiB of ours rather than 256 MiB (the decoder keeps its own).
constexpr size_t stripBytes = 1u << 20;

ImageDecoder openImageDecoder() {
    ImageDecoder d;
    // The script's thread may already be in an apartment of its own (another plugin, the
    // game): then it is used as it is and left so. Otherwise it joins the multithreaded one
    // until the images are done.
    const HRESULT joined = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (joined == S_OK || joined == S_FALSE) {
        d.leaveCom = true;
    } else if (joined != RPC_E_CHANGED_MODE) {
        d.error = static_cast<uint32_t>(joined);
        return d;
    }
    IWICImagingFactory* factory = nullptr;
    const HRESULT made =
        CoCreateInstance(imagingFactoryClass, nullptr, CLSCTX_INPROC_SERVER,
                         imagingFactoryInterface, reinterpret_cast<void**>(&factory));
    d.strip = new (std::nothrow) unsigned char[stripBytes];
    if (FAILED(made) || !d.strip) {
        d.error = FAILED(made) ? static_cast<uint32_t>(made) : static_cast<uint32_t>(E_OUTOFMEMORY);
        if (factory) factory->Release();
        closeImageDecoder(d);
        return d;
    }
    d.factory = factory;
    return d;
}

void closeImageDecoder(ImageDecoder& d) {
    if (d.factory) static_cast<IWICImagingFactory*>(d.factory)->Release();
    d.factory = nullptr;
    delete[] d.strip;
    d.strip = nullptr;
    if (d.leaveCom) CoUninitialize();
    d.leaveCom = false;
}

// Frame 0 through a converter to 32-bit RGBA, a strip of rows after another: the converter
// asks the decoder for every row, so nothing of the image is left undecoded.
static HRESULT copyAllPixels(IWICImagingFactory* factory, IWICStream* stream,
                             unsigned char* buffer) {
    IWICBitmapDecoder* decoder = nullptr;
    IWICBitmapFrameDecode* frame = nullptr;
    IWICFormatConverter* converter = nullptr;
    HRESULT hr =
        factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (SUCCEEDED(hr)) hr = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
        hr = converter->Initialize(frame, pixelFormatRgba32, WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom);
    UINT width = 0, height = 0;
    if (SUCCEEDED(hr)) hr = converter->GetSize(&width, &height);
    // A row must fit the buffer; the image check allows 8192 pixels a side, 32 KiB a row.
    if (SUCCEEDED(hr) && (width == 0 || height == 0 || width > stripBytes / 4)) hr = E_FAIL;
    if (SUCCEEDED(hr)) {
        const UINT stride = width * 4;
        const UINT rows = static_cast<UINT>(stripBytes / stride);
        for (UINT y = 0; y < height && SUCCEEDED(hr); y += rows) {
            const UINT n = height - y < rows ? height - y : rows;
            const WICRect part{0, static_cast<INT>(y), static_cast<INT>(width),
                               static_cast<INT>(n)};
            hr = converter->CopyPixels(&part, stride, stride * n, buffer);
        }
    }
    if (converter) converter->Release();
    if (frame) frame->Release();
    if (decoder) decoder->Release();
    return hr;
}

uint32_t decodeImage(ImageDecoder& d, const void* data, size_t size) {
    if (!d.factory) return d.error ? d.error : static_cast<uint32_t>(E_FAIL);
    if (size > 0xFFFFFFFFu) return static_cast<uint32_t>(E_INVALIDARG);
    auto* factory = static_cast<IWICImagingFactory*>(d.factory);
    IWICStream* stream = nullptr;
    HRESULT hr = factory->CreateStream(&stream);
    // The stream reads the caller's bytes in place: what is decoded is what was checked.
    if (SUCCEEDED(hr))
        hr = stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)),
                                          static_cast<DWORD>(size));
    if (SUCCEEDED(hr)) hr = copyAllPixels(factory, stream, d.strip);
    if (stream) stream->Release();
    return SUCCEEDED(hr) ? 0 : static_cast<uint32_t>(hr);
}
