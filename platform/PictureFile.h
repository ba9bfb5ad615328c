#pragma once
// A picture holder's load from a file: the kind of graphic is chosen by the file's own extension.
#include "Graphics.h"

enum class TGraphicKind { None, Bitmap, Icon, Metafile, JPEG, GIF };

// The kind registered for the text after the last dot of the path's last name, compared without regard to case:
// bmp, ico, wmf, emf, jpg, jpeg, gif; None for any other extension or none at all.
TGraphicKind GraphicKindOf(const AnsiString& path);

// Loads the file as a graphic of its extension's kind and gives it as a bitmap; an icon's transparent pixels become
// white. Raises EInvalidGraphic for an extension of no registered kind, for every metafile (this platform draws none),
// for data that the kind cannot decode, for a picture over the budget and for a bitmap whose pixel data is cut short,
// EFOpenError for a file that cannot be read, and the decoders' own errors (EJPEG, GIFException).
TBitmap LoadGraphicFile(const AnsiString& path);
