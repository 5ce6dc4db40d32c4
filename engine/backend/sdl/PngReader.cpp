#include "engine/backend/sdl/PngReader.h"

#include <libdeflate.h>
#include <png.h>
#include <zlib.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr int kMaxSide = 16384;
// Deflate inflates a byte to at most 1032: a header that claims more pixels than the file can
// hold is refused before anything that large is allocated.
constexpr size_t kMaxInflation = 1100;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// --- The fast path: 8-bit RGBA, not interlaced. ---

// Paeth over a row of 4-byte pixels after the first: the pixel to the left is the previous
// result, so pixels go one at a time, a pixel's four channels in 16-bit lanes.
void paethRow(uint8_t* __restrict row, const uint8_t* __restrict prior, size_t bytes) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    auto load = [&](const uint8_t* p) {
        int v;
        std::memcpy(&v, p, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero);
    };
    auto absolute = [&](__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(zero, x)); };
    auto choose = [](__m128i mask, __m128i yes, __m128i no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    };
    __m128i a = load(row), c = load(prior);
    for (size_t i = 4; i + 4 <= bytes; i += 4) {
        const __m128i b = load(prior + i), d = load(row + i);
        const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
        const __m128i pa = absolute(p), pb = absolute(q), pc = absolute(_mm_add_epi16(p, q));
        const __m128i least = _mm_min_epi16(pa, _mm_min_epi16(pb, pc));
        // Ties go to a, then b, then c.
        __m128i nearest = choose(_mm_cmpeq_epi16(least, pb), b, c);
        nearest = choose(_mm_cmpeq_epi16(least, pa), a, nearest);
        a = _mm_and_si128(_mm_add_epi16(d, nearest), _mm_set1_epi16(0xff));
        const int v = _mm_cvtsi128_si32(_mm_packus_epi16(a, a));
        std::memcpy(row + i, &v, 4);
        c = b;
    }
#else
    // Branch-free: which predictor wins depends on the pixels, so branches would mispredict half
    // the time.
    auto paeth = [](int a, int b, int c) {
        const int p = b - c, q = a - c;
        const int pa = p < 0 ? -p : p, pb = q < 0 ? -q : q, pc = p + q < 0 ? -(p + q) : p + q;
        const int bc = pb <= pc ? b : c;
        return pa <= pb && pa <= pc ? a : bc;
    };
    for (size_t i = 4; i + 4 <= bytes; i += 4)
        for (size_t k = 0; k < 4; ++k)
            row[i + k] =
                static_cast<uint8_t>(row[i + k] + paeth(row[i + k - 4], prior[i + k], prior[i + k - 4]));
#endif
}

// One row of 4-byte pixels in place; `prior` is the row above, already unfiltered (null for the
// first). False for a filter type PNG does not have.
bool unfilterRow(int type, uint8_t* __restrict row, const uint8_t* __restrict prior, size_t bytes) {
    switch (type) {
        case 0:
            return true;
        case 1:
            for (size_t i = 4; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - 4]);
            return true;
        case 2:
            if (prior)
                for (size_t i = 0; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            return true;
        case 3:
            if (!prior) {
                for (size_t i = 4; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + (row[i - 4] >> 1));
                return true;
            }
            for (size_t i = 0; i < 4 && i < bytes; ++i)
                row[i] = static_cast<uint8_t>(row[i] + (prior[i] >> 1));
            for (size_t i = 4; i < bytes; ++i)
                row[i] = static_cast<uint8_t>(row[i] + ((row[i - 4] + prior[i]) >> 1));
            return true;
        case 4:
            if (!prior) {  // with no row above, Paeth is Sub
                for (size_t i = 4; i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - 4]);
                return true;
            }
            for (size_t i = 0; i < 4 && i < bytes; ++i) row[i] = static_cast<uint8_t>(row[i] + prior[i]);
            paethRow(row, prior, bytes);
            return true;
        default:
            return false;
    }
}

// True with `out` filled when the file is of the common kind and decodes cleanly; false leaves
// the file to libpng (which may still decode it, or say what is wrong).
bool decodeFast(const uint8_t* data, size_t size, ImageData& out) {
    size_t at = sizeof kSignature;
    uint32_t width = 0, height = 0;
    std::vector<std::pair<const uint8_t*, size_t>> parts;  // the image data's chunks
    size_t compressed = 0;
    bool header = false, ended = false, afterData = false;
    while (!ended) {
        if (size - at < 12) return false;
        const uint32_t length = bigEndian(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = type + 4;
        // A damaged chunk of any kind is libpng's to judge.
        if (static_cast<uint32_t>(crc32(0, type, length + 4)) != bigEndian(body + length)) return false;
        const bool critical = (type[0] & 0x20) == 0;
        if (!header) {
            // IHDR first: 8-bit RGBA, standard compression and filters, not interlaced.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
            width = bigEndian(body);
            height = bigEndian(body + 4);
            if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
            if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) return false;
            header = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (afterData) return false;  // the image data must be one run of chunks
            parts.emplace_back(body, length);
            compressed += length;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        } else if (critical) {
            return false;  // PLTE on RGBA, or one we do not know
        } else if (!parts.empty()) {
            afterData = true;
        }
        at += 12 + static_cast<size_t>(length);
    }
    if (!header || parts.empty()) return false;
    const size_t stride = static_cast<size_t>(width) * 4;
    const size_t filtered = (stride + 1) * height;
    if (filtered / kMaxInflation > compressed) return false;
    // The inflater wants the stream in one piece; sheets are a few hundred kilobytes of it.
    std::vector<uint8_t> joined;
    const uint8_t* stream = parts.front().first;
    if (parts.size() > 1) {
        joined.reserve(compressed);
        for (const auto& [part, length] : parts) joined.insert(joined.end(), part, part + length);
        stream = joined.data();
    }
    // Inflated into the picture's own buffer, one filter byte a row longer; rows then move up in
    // place as they are unfiltered, and the buffer is cut to size.
    std::vector<uint8_t> pixels(filtered);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return false;
    size_t inflated = 0;
    const libdeflate_result r =
        libdeflate_zlib_decompress(inflater, stream, compressed, pixels.data(), filtered, &inflated);
    libdeflate_free_decompressor(inflater);
    if (r != LIBDEFLATE_SUCCESS || inflated != filtered) return false;
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels.data() + stride * y;
        const uint8_t* source = pixels.data() + (stride + 1) * y;
        const int type = source[0];
        std::memmove(row, source + 1, stride);
        if (!unfilterRow(type, row, y ? row - stride : nullptr, stride)) return false;
    }
    pixels.resize(stride * height);
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.rgba = std::move(pixels);
    out.prepared = false;
    return true;
}

// --- libpng, for every kind. ---

struct Fault {
    char message[200] = {};
};

struct Source {
    const uint8_t* data;
    size_t size;
    size_t at;
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* fault = static_cast<Fault*>(png_get_error_ptr(png));
    std::snprintf(fault->message, sizeof fault->message, "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

// Warnings (an odd colour profile, a bad text chunk) leave a picture that draws.
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep to, png_size_t n) {
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (n > s->size - s->at) png_error(png, "the file ends too soon");
    std::memcpy(to, s->data + s->at, n);
    s->at += n;
}

// libpng leaves through longjmp on a fault, so nothing in this frame has a destructor; the
// buffers belong to the caller.
bool decodeLibpng(png_structp png, png_infop info, Source& source, std::vector<uint8_t>& pixels,
                  std::vector<png_bytep>& rows, int& width, int& height, Fault& fault) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &source, readBytes);
    png_set_sig_bytes(png, static_cast<int>(source.at));
    // Every chunk's CRC is still checked, the pixel data's included; zlib's own sum over the
    // inflated rows (a twelfth of a large sheet's decode) adds nothing to that.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    png_read_info(png, info);
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        std::snprintf(fault.message, sizeof fault.message, "a %u x %u picture is beyond %d x %d",
                      static_cast<unsigned>(w), static_cast<unsigned>(h), kMaxSide, kMaxSide);
        return false;
    }
    if ((png_get_rowbytes(png, info) + 1) * h / kMaxInflation > source.size - source.at) {
        std::snprintf(fault.message, sizeof fault.message, "a %u x %u picture in %zu bytes cannot be whole",
                      static_cast<unsigned>(w), static_cast<unsigned>(h), source.size);
        return false;
    }
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !transparency) png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) {
        std::snprintf(fault.message, sizeof fault.message, "rows of %zu bytes, not RGBA",
                      static_cast<size_t>(png_get_rowbytes(png, info)));
        return false;
    }
    pixels.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<size_t>(w) * 4 * y;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

PngReader::Result PngReader::decode(const uint8_t* data, size_t size, ImageData& out, std::string& error,
                                    bool libpngOnly) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return Result::NotPng;
    if (!libpngOnly && decodeFast(data, size, out)) return Result::Decoded;
    Fault fault;
    Source source{data, size, sizeof kSignature};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &fault, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint8_t> pixels;
    std::vector<png_bytep> rows;
    int width = 0, height = 0;
    const bool ok = info && decodeLibpng(png, info, source, pixels, rows, width, height, fault);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!ok) {
        error = fault.message[0] ? fault.message : "libpng could not start";
        return Result::Failed;
    }
    out.width = width;
    out.height = height;
    out.rgba = std::move(pixels);
    out.prepared = false;
    return Result::Decoded;
}

PngReader::Result PngReader::read(const std::string& path, ImageData& out, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return Result::NotPng;
    std::vector<uint8_t> bytes(sizeof kSignature);
    bool whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size() &&
                 std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
    // The rest only once it is known to be a PNG.
    if (whole && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        whole = size >= static_cast<long>(sizeof kSignature) && std::fseek(file, 0, SEEK_SET) == 0;
        if (whole) {
            bytes.resize(static_cast<size_t>(size));
            whole = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
        }
    }
    std::fclose(file);
    if (!whole) return Result::NotPng;
    return decode(bytes.data(), bytes.size(), out, error);
}

}  // namespace engine
