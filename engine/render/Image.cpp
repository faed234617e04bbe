/*
 * Turns encoded pictures into textures and writes RGBA pixels out as PNG. Both ways of loading
 * meet in Decode, which goes by the leading bytes and not by the file's extension: a PNG is read
 * by libpng, anything else by SDL2_image. Either path ends in tightly packed rows of 8-bit RGBA
 * handed to Texture::FromPixels. libpng reports an error by jumping, so its text is kept in a
 * PngError and the jump lands where the libpng structs can still be freed. A failed load is logged
 * and gives null, a failed save is logged and gives false.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <dlfcn.h>
#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace eng {

namespace {
// libpng's complaint, kept for the log line (libpng reports through a callback, then jumps).
struct PngError {
    char text[160] = "not a readable PNG";
};

// Must not return, as libpng requires of an error handler. The text is copied (cut to fit) before
// the jump, since the message may live in a stack frame that the jump discards.
void OnPngError(png_structp png, png_const_charp message) {
    auto* e = static_cast<PngError*>(png_get_error_ptr(png));
    std::snprintf(e->text, sizeof e->text, "%s", message ? message : "libpng failed");
    png_longjmp(png, 1);
}

// A warning does not stop the decoding; without this handler libpng would print it to stderr.
void OnPngWarning(png_structp, png_const_charp) {}

// A cursor over borrowed bytes, which must outlive the read; at never passes size.
struct PngSource {
    const uint8_t* data;
    size_t size;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Compared with what is left, so no sum can overflow: with size 100 and at 90, a request for
    // 20 exceeds 10 and fails. png_error does not return, so the copy below is not reached.
    if (n > src->size - src->at) png_error(png, "the file ends early");
    std::memcpy(out, src->data + src->at, n);
    src->at += n;
}

// The size is tested first, so a shorter input is never read past its end.
bool IsPng(const uint8_t* data, size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

// Any PNG (palette, grey, 16 bits, interlaced, a transparent colour) as straight RGBA, 8 bits a
// channel, the stored values as they are (no gamma applied).
bool DecodePng(const uint8_t* data, size_t size, std::vector<uint8_t>& rgba, int& w, int& h, std::string& error) {
    PngError err;
    PngSource src{data, size, 0};
    std::vector<png_bytep> rows;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "out of memory";
        return false;
    }
    // Every png_error below, our own included, comes back here with a nonzero value. The objects
    // with destructors are declared above, so the jump skips none of them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = err.text;
        return false;
    }
    png_set_read_fn(png, &src, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &type, nullptr, nullptr, nullptr);
    // Bounds the allocation below: 16384 x 16384 x 4 bytes is 1 GiB at most.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) png_error(png, "the picture is too large");
    // Each step brings one kind of PNG nearer to four 8-bit channels; depth and type stay the
    // file's own values throughout. An 8-bit grey pixel g without transparency ends as g, g, g,
    // 255.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha only where the row has none by then; alpha from the file or from tRNS
    // is kept.
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the requested conversions to info, so the row size checked next is that of the
    // output.
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
    rgba.resize(size_t(width) * height * 4);
    rows.resize(height);
    // Rows point into the one buffer: at width 100, row 2 starts at byte 800.
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = rgba.data() + size_t(y) * width * 4;
    png_read_image(png, rows.data());
    // Reads on to the closing chunk, so a file cut off after its pixels fails too.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    w = static_cast<int>(width);
    h = static_cast<int>(height);
    return true;
}

// Returns false when libpng gave up (its error jumps back here).
bool WritePng(png_structp png, png_infop info, FILE* f, const std::vector<png_const_bytep>& rows, int width, int height) {
    // The jump point must lie in a function still running when libpng fails, so all the writing
    // happens in here; the caller frees the structs and closes the file.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(height));
    png_write_end(png, nullptr);
    return true;
}

// Pictures in other formats (JPG) go through SDL2_image, opened the first time one is loaded:
// its decoders (TIFF, WebP, JPEG ...) would otherwise load with every start of the game.
using LoadRw = SDL_Surface* (*)(SDL_RWops*, int);

LoadRw SdlImageLoader() {
    // Runs once, and a failure is remembered too: the library is not looked for again. It stays
    // open because the returned pointer leads into it.
    static LoadRw load = []() -> LoadRw {
        void* lib = dlopen("libSDL2_image-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            Log::Error(std::string("Image.Load failed, no image library: ") + dlerror());
            return nullptr;
        }
        return reinterpret_cast<LoadRw>(dlsym(lib, "IMG_Load_RW"));
    }();
    return load;
}

// Takes over `loaded` and frees it, also when the conversion fails.
TexturePtr FromSurface(const std::string& name, SDL_Surface* loaded) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        Log::Error("Image.Load failed, " + name + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<uint8_t> px(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    // Copied row by row, as a surface's pitch may be larger than width * 4.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&px[static_cast<size_t>(y) * s->w * 4], static_cast<uint8_t*>(s->pixels) + y * s->pitch, s->w * 4);
    SDL_UnlockSurface(s);
    auto t = Texture::FromPixels(name, s->w, s->h, std::move(px));
    SDL_FreeSurface(s);
    return t;
}

// `label` names the picture in log lines, `name` is the texture's.
TexturePtr Decode(const std::string& label, const std::string& name, const uint8_t* data, size_t size) {
    if (IsPng(data, size)) {
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        std::string error;
        if (!DecodePng(data, size, px, w, h, error)) {
            Log::Error("Image.Load failed, " + label + ": " + error);
            return nullptr;
        }
        return Texture::FromPixels(name, w, h, std::move(px));
    }
    LoadRw load = SdlImageLoader();
    SDL_RWops* rw = load ? SDL_RWFromConstMem(data, static_cast<int>(size)) : nullptr;
    // The 1 makes the loader close rw itself, on failure as well.
    SDL_Surface* loaded = rw ? load(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error("Image.Load failed, " + label + ": " + (load ? SDL_GetError() : "no image library"));
        return nullptr;
    }
    return FromSurface(name, loaded);
}
}  // namespace

TexturePtr Image::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A file that cannot be opened stops here. An empty one goes on to Decode, where it fails as
    // no known picture.
    if (!in && !in.eof()) {
        Log::Error("Image.Load failed, " + file.string() + ": cannot be read");
        return nullptr;
    }
    return Decode(file.string(), file.stem().string(), bytes.data(), bytes.size());
}

TexturePtr Image::LoadFromMemory(const std::string& name, const void* data, size_t size) {
    return Decode(name, name, static_cast<const uint8_t*>(data), size);
}

bool Image::SavePng(const std::filesystem::path& file, const uint8_t* rgba, int width, int height) {
    // Checked before the file is opened, since opening empties a picture already there.
    if (!rgba || width <= 0 || height <= 0) {
        Log::Error("Image.SavePng failed, no pixels for " + file.string());
        return false;
    }
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        Log::Error("Image.SavePng failed, " + file.string() + ": " + std::strerror(errno));
        return false;
    }
    PngError err;
    std::vector<png_const_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) rows[y] = rgba + static_cast<size_t>(y) * width * 4;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &err, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info && WritePng(png, info, f, rows, width, height);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    // Closing flushes the last buffered bytes, so a full disk may show only now.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) {
        Log::Error("Image.SavePng failed, " + file.string() + ": " + err.text);
        std::remove(file.c_str());  // no half-written picture left behind
        return false;
    }
    return true;
}

bool Image::SavePng(const std::filesystem::path& file, Texture& texture) {
    return SavePng(file, texture.Pixels().data(), texture.width(), texture.height());
}

}  // namespace eng
