#include "engine/render/PngWriter.h"

#include <stb_image_write.h>

#include <cstdio>

namespace fc {

namespace {
// The encoder hands the finished file over in one piece; a short write is remembered.
struct PngSink {
    std::FILE* file = nullptr;
    bool ok = true;
};
void WriteToSink(void* context, void* data, int size) {
    auto* sink = static_cast<PngSink*>(context);
    size_t count = static_cast<size_t>(size);
    if (std::fwrite(data, 1, count, sink->file) != count) sink->ok = false;
}
}  // namespace

bool PngWriter::Write(const Image& picture, const std::string& path) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    if (picture.rgba.size() < static_cast<size_t>(picture.width) * picture.height * 4) return false;
    // Not stbi_write_png: it ignores the results of fwrite and fclose, so a
    // full disk would pass as a written picture.
    PngSink sink;
    sink.file = std::fopen(path.c_str(), "wb");
    if (sink.file == nullptr) return false;
    bool encoded = stbi_write_png_to_func(WriteToSink, &sink, picture.width, picture.height, 4,
                                          picture.rgba.data(), picture.width * 4) != 0;
    bool closed = std::fclose(sink.file) == 0;
    return encoded && sink.ok && closed;
}

}  // namespace fc
