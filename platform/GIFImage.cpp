#include "GIFImage.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct MemoryInput {
  const std::string& bytes;
  size_t pos = 0;
};

int ReadInput(GifFileType* gif, GifByteType* buffer, int count) {
  auto* in = static_cast<MemoryInput*>(gif->UserData);
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), in->bytes.size() - in->pos);
  std::memcpy(buffer, in->bytes.data() + in->pos, n);
  in->pos += n;
  return static_cast<int>(n);
}

struct CloseGif {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};
using GifHandle = std::unique_ptr<GifFileType, CloseGif>;

[[noreturn]] void Fail(int error) {
  const char* text = GifErrorString(error);
  throw GIFException(AnsiString("GIF error: ") + (text ? text : "unknown"));
}

void Check(int result, const GifFileType* gif) {
  if (result == GIF_ERROR) Fail(gif->Error);
}

// Reads the frame's rows, in the order of the four passes when it is interlaced.
std::vector<GifByteType> ReadRaster(GifFileType* gif) {
  const GifImageDesc& d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0) return {};
  std::vector<GifByteType> raster(static_cast<size_t>(d.Width) * d.Height);
  auto readRow = [&](int y) { Check(DGifGetLine(gif, &raster[static_cast<size_t>(y) * d.Width], d.Width), gif); };
  if (d.Interlace) {
    constexpr int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = offsets[pass]; y < d.Height; y += steps[pass]) readRow(y);
  } else {
    for (int y = 0; y < d.Height; ++y) readRow(y);
  }
  return raster;
}

void DrawFrame(const GifFileType* gif, const std::vector<GifByteType>& raster, int transparent, TBitmap& out) {
  const GifImageDesc& d = gif->Image;
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (!map) throw GIFException("GIF error: no colour map");
  for (int y = 0; y < d.Height; ++y) {
    const int sy = d.Top + y;
    if (sy >= out.Height()) break;
    uint8_t* row = out.ScanLine(sy);
    for (int x = 0; x < d.Width; ++x) {
      const int sx = d.Left + x;
      if (sx >= out.Width()) break;
      const int index = raster[static_cast<size_t>(y) * d.Width + x];
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      row[sx * 3] = c.Blue;
      row[sx * 3 + 1] = c.Green;
      row[sx * 3 + 2] = c.Red;
    }
  }
}

}  // namespace

void TGIFImage::LoadFromFile(const AnsiString& path) {
  const std::string bytes = ReadFileBytes(path);
  MemoryInput input{bytes};
  int error = 0;
  GifHandle gif(DGifOpen(&input, ReadInput, &error));
  if (!gif) Fail(error);

  // The extensions before the first frame may carry its transparent colour; nothing after that frame is read.
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    Check(DGifGetRecordType(gif.get(), &type), gif.get());
    if (type == TERMINATE_RECORD_TYPE) throw GIFException("GIF error: no frame");
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      Check(DGifGetExtension(gif.get(), &code, &block), gif.get());
      GraphicsControlBlock gcb;
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4 && DGifExtensionToGCB(4, block + 1, &gcb) == GIF_OK)
        transparent = gcb.TransparentColor;
      while (block) Check(DGifGetExtensionNext(gif.get(), &block), gif.get());
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      Check(DGifGetImageDesc(gif.get()), gif.get());
      break;
    }
  }
  const std::vector<GifByteType> raster = ReadRaster(gif.get());
  TBitmap frame;
  frame.SetSize(gif->SWidth, gif->SHeight);
  DrawFrame(gif.get(), raster, transparent, frame);
  bitmap_ = frame;
}
