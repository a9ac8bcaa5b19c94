/*
 * Loads a font file into memory and opens the same bytes with both FreeType and HarfBuzz. The load
 * checks its arguments, reads the file within a size limit, opens the FreeType face, and then
 * builds the HarfBuzz blob and face. Each failure sets the error text and returns null, and the
 * half-built object's destructor frees whatever had been opened. The face also shares ownership of
 * the FreeType library, which must outlive it.
 */
#include "text/FontFace.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace engine::text {

namespace {

std::string freeTypeError(FT_Error error) {
    // FreeType returns null here when it was built without error strings, so the number is
    // reported instead.
    const char* message = FT_Error_String(error);
    if (message) return message;
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "FreeType error %d", int(error));
    return buffer;
}

bool readFile(const std::string& path, size_t maxBytes, std::vector<unsigned char>& out, std::string& error) {
    namespace fs = std::filesystem;
    // With an error_code, the filesystem calls report failure through it instead of throwing.
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        error = "no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "not a regular file";
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        error = "can't read its size";
        return false;
    }
    if (size == 0) {
        error = "empty file";
        return false;
    }
    // Checked before the buffer is sized, so an oversized file never causes a large allocation.
    if (size > maxBytes) {
        error = "file too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "can't open";
        return false;
    }
    out.resize(size_t(size));
    in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
    // A short read, for example when the file shrank after its size was taken, is an error rather
    // than a truncated font.
    if (size_t(in.gcount()) != out.size()) {
        error = "read error";
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

FreeTypeLibrary::FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
}

FreeTypeLibrary::~FreeTypeLibrary() {
    if (library) FT_Done_FreeType(library);
}

std::shared_ptr<FontFace> FontFace::load(std::shared_ptr<FreeTypeLibrary> library, const std::string& path,
                                         int faceIndex, size_t maxBytes, std::string& error) {
    if (!library || !library->library) {
        error = "FreeType is not available";
        return nullptr;
    }
    if (faceIndex < 0) {
        error = "negative face index";
        return nullptr;
    }
    std::shared_ptr<FontFace> face(new FontFace());
    face->library_ = std::move(library);
    face->path_ = path;
    face->faceIndex_ = faceIndex;
    if (!readFile(path, maxBytes, face->bytes_, error)) return nullptr;

    // FreeType reads from this buffer without copying it, so bytes_ must not be resized or changed
    // from here on.
    FT_Error ft = FT_New_Memory_Face(face->library_->library, face->bytes_.data(), FT_Long(face->bytes_.size()),
                                     FT_Long(faceIndex), &face->ft_);
    if (ft != 0) {
        face->ft_ = nullptr;
        error = freeTypeError(ft);
        return nullptr;
    }
    if (!FT_IS_SCALABLE(face->ft_)) {
        error = "not a scalable font";
        return nullptr;
    }
    if (face->ft_->num_glyphs <= 0) {
        error = "font has no glyphs";
        return nullptr;
    }

    // Read-only mode with no destroy callback makes the blob borrow the bytes; bytes_ remains
    // their owner.
    face->blob_ = hb_blob_create(reinterpret_cast<const char*>(face->bytes_.data()), unsigned(face->bytes_.size()),
                                 HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    face->hb_ = hb_face_create(face->blob_, unsigned(faceIndex));
    // hb_face_create doesn't return null for bad data but gives an empty face, so the glyph count
    // is what reveals the failure.
    if (hb_face_get_glyph_count(face->hb_) == 0) {
        error = "font tables can't be read";
        return nullptr;
    }
    return face;
}

FontFace::~FontFace() {
    // These are released before the members, so the bytes and the library are still there while
    // the faces close.
    if (hb_) hb_face_destroy(hb_);
    if (blob_) hb_blob_destroy(blob_);
    if (ft_) FT_Done_Face(ft_);
}

}  // namespace engine::text
