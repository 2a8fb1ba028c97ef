// image: the game's TGA and PCX pictures from the command line.

#include <cstdio>
#include <cstring>
#include <utility>

#include "images/bitmap.h"
#include "tools/commands.h"

namespace {

int printInfo(ToolArgs args) {
    if (args.count != 2) return usageError("image info PATH");
    mountGameData();
    BitmapPtr bitmap(LoadBitmap(args[1]));
    std::printf("%d %d %s\n", bitmap->w, bitmap->h, bitmapFormatName(bitmap->format));
    return 0;
}

// PCX keeps 24-bit colour as red, green and blue planes: a TGA's blue-green-red pixels swap.
void turnBgrIntoRgb(Bitmap* bitmap) {
    if (bitmap->format != kBitmapB8G8R8) return;
    size_t count = size_t(bitmap->w) * size_t(bitmap->h);
    for (uint8_t* pixel = bitmap->pixels; count--; pixel += 3) std::swap(pixel[0], pixel[2]);
    bitmap->format = kBitmapR8G8B8;
}

int convertToPcx(ToolArgs args) {
    if (args.count != 3) return usageError("image topcx PATH OUT.pcx");
    mountGameData();
    BitmapPtr bitmap(LoadBitmap(args[1]));
    turnBgrIntoRgb(bitmap.get());
    SaveBitmapPCX(bitmap.get(), args[2]);
    return 0;
}

}  // namespace

int cmdImage(ToolArgs args) {
    const char* verb = args[0];
    if (verb && std::strcmp(verb, "info") == 0) return printInfo(args);
    if (verb && std::strcmp(verb, "topcx") == 0) return convertToPcx(args);
    return usageError("image info PATH | image topcx PATH OUT.pcx");
}
