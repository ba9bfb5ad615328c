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

// Reads the frame's rows, in the order of the four passes when it is interlaced, and draws each as it comes at the
// frame's place on out. Only the part of the frame that lies on the logical screen is drawn; the rest is still read,
// so that a damaged frame fails wherever the damage lies.
void DrawFrame(GifFileType* gif, int transparent, TBitmap& out) {
  const GifImageDesc& d = gif->Image;
  if (d.Width <= 0 || d.Height <= 0) return;
  const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
  if (!map) throw GIFException("GIF error: no colour map");
  const int left = std::min(d.Left, out.Width()), right = std::min(d.Left + d.Width, out.Width());
  std::vector<GifByteType> line(static_cast<size_t>(d.Width));
  auto readRow = [&](int y) {
    Check(DGifGetLine(gif, line.data(), d.Width), gif);
    const int sy = d.Top + y;
    if (sy >= out.Height() || left >= right) return;
    uint8_t* row = out.ScanLine(sy);
    for (int sx = left; sx < right; ++sx) {
      const int index = line[sx - d.Left];
      if (index == transparent || index >= map->ColorCount) continue;
      const GifColorType& c = map->Colors[index];
      row[sx * 3] = c.Blue;
      row[sx * 3 + 1] = c.Green;
      row[sx * 3 + 2] = c.Red;
    }
  };
  if (d.Interlace) {
    constexpr int offsets[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = offsets[pass]; y < d.Height; y += steps[pass]) readRow(y);
  } else {
    for (int y = 0; y < d.Height; ++y) readRow(y);
  }
}

}  // namespace

void TGIFImage::LoadFromFile(const AnsiString& path) {
  const std::string bytes = ReadFileBytes(path);
  MemoryInput input{bytes};
  int error = 0;
  GifHandle gif(DGifOpen(&input, ReadInput, &error));
  if (!gif) Fail(error);
  if (!WithinPictureBudget(gif->SWidth, gif->SHeight)) throw GIFException("GIF error: logical screen too large");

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
  TBitmap frame;
  frame.SetSize(gif->SWidth, gif->SHeight);
  DrawFrame(gif.get(), transparent, frame);
  bitmap_ = std::move(frame);
}
