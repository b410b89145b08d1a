#pragma once

#include <cstdint>
#include <vector>

#include "resources/art/picture_scale.h"

// The folder list's pictures of an open folder and a closed one, drawn by the program itself
// in the 16-colour palette: drawn at 16 and 24 pixels, and at 32 as the 16-pixel picture with
// each pixel doubled.
namespace bastrel::art {

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // row by row from the top; alpha 0 or 255

    std::uint32_t at(int x, int y) const {
        return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)];
    }
};

Pixels folderPicture(bool open, PictureScale scale);

// The colours that the folder pictures are drawn in, opaque.
const std::vector<std::uint32_t>& folderColours();

}  // namespace bastrel::art
