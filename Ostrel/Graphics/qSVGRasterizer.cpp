/*
 * Rasterises an SVG document with librsvg and cairo, whose functions are bound late through
 * tLateLibrary, into a new engine image. The bytes become a GLib memory stream, and the stream
 * becomes an rsvg handle that resolves references against basePath. The handle's size chooses the
 * size of a cairo ARGB32 surface; the document is rendered and flushed into it, then copied into
 * the image's rows with alpha no longer multiplied in. The GLib objects and the surface are
 * released by unique_ptr deleters on every return path.
 */
#include "Graphics/qSVGRasterizer.h"

#include "Image/tImage.h"
#include "SystemInterface/tLateLibrary.h"

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

// The rasteriser's library (with cairo and GLib, which it needs) is opened at
// the first picture: most runs never meet one.
// clang-format off
#define OSTREL_SVG_CALLS(call)                                                         \
    call(g_memory_input_stream_new_from_data) call(g_file_new_for_path)                \
    call(g_object_unref) call(g_error_free)                                            \
    call(rsvg_handle_new_from_stream_sync) call(rsvg_handle_set_dpi)                   \
    call(rsvg_handle_get_intrinsic_size_in_pixels)                                     \
    call(rsvg_handle_get_intrinsic_dimensions) call(rsvg_handle_render_document)       \
    call(cairo_image_surface_create) call(cairo_surface_status)                        \
    call(cairo_surface_destroy) call(cairo_create) call(cairo_status)                  \
    call(cairo_destroy) call(cairo_surface_flush)                                      \
    call(cairo_image_surface_get_data) call(cairo_image_surface_get_stride)
// clang-format on

OSTREL_LATE_CALLS(tSVGCalls, "librsvg-2.so.2", OSTREL_SVG_CALLS);

// The single table of late-bound functions, used by the deleters and by the rasteriser.
const tSVGCalls& SVG()
{
    return tSVGCalls::mGet();
}

// unique_ptr deleter for GLib objects: it drops one reference with g_object_unref.
struct tGObjectDeleter
{
    void operator()(gpointer object) const { SVG().g_object_unref(object); }
};
template <class T>
using tGObject = std::unique_ptr<T, tGObjectDeleter>;

struct tSurfaceDeleter
{
    void operator()(cairo_surface_t* surface) const { SVG().cairo_surface_destroy(surface); }
};

// Frees any GError left by an rsvg call and resets the pointer, so the same variable can be passed
// to the next call.
void ClearError(GError*& error)
{
    if (error != nullptr)
        SVG().g_error_free(error);
    error = nullptr;
}

// The size to rasterise at: the document's absolute size, else its view box.
bool DocumentSize(RsvgHandle* handle, long& width, long& height)
{
    const tSVGCalls& svg = SVG();
    double w = 0, h = 0;
    // This call fails when the document's own width and height cannot be turned into pixels; the
    // view box then gives the size.
    if (!svg.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
    {
        gboolean hasWidth = FALSE, hasHeight = FALSE, hasViewBox = FALSE;
        RsvgLength lengthW, lengthH;
        RsvgRectangle viewBox{};
        svg.rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &lengthW, &hasHeight,
                                                 &lengthH, &hasViewBox, &viewBox);
        if (!hasViewBox)
            return false;
        w = viewBox.width;
        h = viewBox.height;
    }
    // The negated test also rejects NaN. A side of 0.4 would round to 0 and is refused, while
    // 1000.5 rounds to 1001.
    if (!(w >= 0.5 && h >= 0.5 && w <= double(kMaxSVGSide) && h <= double(kMaxSVGSide)))
        return false;
    width = long(std::lround(w));
    height = long(std::lround(h));
    return true;
}

// Cairo keeps colours multiplied by alpha; the engine keeps them straight.
void CopyUnpremultiplied(const unsigned char* source, long sourceStride, long width, long height,
                         unsigned char* target, long targetStride)
{
    for (long y = 0; y < height; ++y)
    {
        const auto* in = reinterpret_cast<const uint32_t*>(source + y * sourceStride);
        unsigned char* out = target + y * targetStride;
        for (long x = 0; x < width; ++x, out += 4)
        {
            // Cairo's ARGB32 pixels are native 32-bit words with alpha in the top byte, so they
            // are read as words rather than as bytes.
            const uint32_t p = in[x];
            const uint32_t a = p >> 24;
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a == 0)
                r = g = b = 0;
            else if (a < 255)
            {
                // Divides alpha back out, with rounding: r 100 at a 128 gives (25500 + 64) / 128 =
                // 199. The min keeps a channel that is larger than its alpha at 255.
                r = std::min<uint32_t>(255, (r * 255 + a / 2) / a);
                g = std::min<uint32_t>(255, (g * 255 + a / 2) / a);
                b = std::min<uint32_t>(255, (b * 255 + a / 2) / a);
            }
            // The bytes are written as blue, green, red, alpha, the engine's order, whatever the
            // byte order of the host.
            out[0] = uint8_t(b);
            out[1] = uint8_t(g);
            out[2] = uint8_t(r);
            out[3] = uint8_t(a);
        }
    }
}

} // namespace

tImage* qRasterizeSVG(const void* data, unsigned long length, const tString& basePath)
{
    // The length must fit gssize, the signed size that the GLib stream takes.
    if (data == nullptr || length == 0 || length > static_cast<unsigned long>(G_MAXSSIZE))
        return nullptr;
    const tSVGCalls& svg = SVG();
    // fReady is false when the library or one of its functions could not be bound.
    if (!svg.fReady)
        return nullptr;
    tGObject<GInputStream> stream(
        svg.g_memory_input_stream_new_from_data(data, gssize(length), nullptr));
    tGObject<GFile> base;
    if (!basePath.mIsEmpty())
        base.reset(svg.g_file_new_for_path(reinterpret_cast<const char*>(basePath.mUTF8Str())));
    GError* error = nullptr;
    tGObject<RsvgHandle> handle(svg.rsvg_handle_new_from_stream_sync(
        stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &error));
    // Any error is only freed here; whether the handle is null alone decides failure.
    ClearError(error);
    if (!handle)
        return nullptr;
    // At 96 dots per inch, physical units such as millimetres become pixels.
    svg.rsvg_handle_set_dpi(handle.get(), 96.0);

    long width = 0, height = 0;
    if (!DocumentSize(handle.get(), width, height))
        return nullptr;
    std::unique_ptr<cairo_surface_t, tSurfaceDeleter> surface(
        svg.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height)));
    // Cairo gives an error surface rather than null when creation fails, so the status is checked;
    // the deleter still destroys that surface.
    if (svg.cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t* cairo = svg.cairo_create(surface.get());
    // The viewport covers the whole surface, so the document is scaled to its rounded size.
    const RsvgRectangle viewport{0, 0, double(width), double(height)};
    const bool rendered =
        svg.rsvg_handle_render_document(handle.get(), cairo, &viewport, &error) == TRUE;
    ClearError(error);
    // The context's status is read before it is destroyed, because a failed drawing operation
    // leaves the context in an error state.
    const bool drawn = svg.cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
    svg.cairo_destroy(cairo);
    if (!rendered || !drawn)
        return nullptr;
    // Pending drawing is flushed before the surface's memory is read directly.
    svg.cairo_surface_flush(surface.get());

    auto* image =
        new tImage(static_cast<unsigned long>(width), static_cast<unsigned long>(height), 32);
    // The copy uses the image's own row stride, which need not equal cairo's stride.
    const long rowBytes = long(image->mGetRowWidthInBytes());
    auto* pixels = new unsigned char[size_t(rowBytes) * size_t(height)];
    CopyUnpremultiplied(svg.cairo_image_surface_get_data(surface.get()),
                        svg.cairo_image_surface_get_stride(surface.get()), width, height, pixels,
                        rowBytes);
    // The image takes the pixels and frees them itself.
    image->mSetFullImage(pixels);
    image->mSetDeleteFullImageDataOnExit(true);
    image->m32BitImageContainsAlphaMask(true);
    image->mSetTopDown(true);
    return image;
}
