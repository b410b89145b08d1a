#include "resources/art/folder_art.h"

#include <array>
#include <string_view>

namespace bastrel::art {

namespace {

// One line of text is one row of pixels: '.' black outline, '@' white highlight, 'y' yellow,
// 'o' olive shadow, ' ' transparent. The closed folder is lit from the top left; the open
// one shows its dark inside above the front.
// clang-format off
constexpr std::array<std::string_view, 16> closed16{
    "                ",
    "                ",
    "  .....         ",
    " .@yyyy.        ",
    ".@yyyyyy......  ",
    ".@@@@@@@@@@@@y. ",
    ".@yyyyyyyyyyyo. ",
    ".@yyyyyyyyyyyo. ",
    ".@yyyyyyyyyyyo. ",
    ".@yyyyyyyyyyyo. ",
    ".@yyyyyyyyyyyo. ",
    ".@yyyyyyyyyyyo. ",
    ".@yyyyyyyyyyyo. ",
    ".ooooooooooooo. ",
    "............... ",
    "                ",
};

constexpr std::array<std::string_view, 16> open16{
    "                ",
    "                ",
    "  .....         ",
    " .yyyyy.        ",
    ".yyyyyyy.....   ",
    ".yooooooooooo.  ",
    ".yooooooooooo.  ",
    ".yooo...........",
    ".yoo.@@@@@@@@@@.",
    ".yoo.yyyyyyyyyo.",
    ".yo.yyyyyyyyyo. ",
    ".yo.yyyyyyyyyo. ",
    ".y.yyyyyyyyyo.  ",
    ".y.yyyyyyyyyo.  ",
    "..ooooooooooo.  ",
    " ............   ",
};

constexpr std::array<std::string_view, 24> closed24{
    "                        ",
    "                        ",
    "                        ",
    "   ......               ",
    "  .@yyyyy.              ",
    " .@yyyyyyy.             ",
    ".@yyyyyyyyy..........   ",
    ".@@@@@@@@@@@@@@@@@@@y.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".@yyyyyyyyyyyyyyyyyyo.  ",
    ".oooooooooooooooooooo.  ",
    "......................  ",
    "                        ",
    "                        ",
};

constexpr std::array<std::string_view, 24> open24{
    "                        ",
    "                        ",
    "                        ",
    "   ......               ",
    "  .yyyyyy.              ",
    " .yyyyyyyy.             ",
    ".yyyyyyyyyy........     ",
    ".yooooooooooooooooo.    ",
    ".yooooooooooooooooo.    ",
    ".yooooooooooooooooo.    ",
    ".yooooo.................",
    ".yoooo.@@@@@@@@@@@@@@@@.",
    ".yoooo.yyyyyyyyyyyyyyyo.",
    ".yooo.yyyyyyyyyyyyyyyo. ",
    ".yooo.yyyyyyyyyyyyyyyo. ",
    ".yoo.yyyyyyyyyyyyyyyo.  ",
    ".yoo.yyyyyyyyyyyyyyyo.  ",
    ".yo.yyyyyyyyyyyyyyyo.   ",
    ".yo.yyyyyyyyyyyyyyyo.   ",
    ".y.yyyyyyyyyyyyyyyo.    ",
    "..oooooooooooooooo.     ",
    " .................      ",
    "                        ",
    "                        ",
};
// clang-format on

constexpr std::uint32_t black = 0xFF000000;
constexpr std::uint32_t white = 0xFFFFFFFF;
constexpr std::uint32_t yellow = 0xFFFFFF00;
constexpr std::uint32_t olive = 0xFF808000;

std::uint32_t colourOf(char pixel) {
    switch (pixel) {
        case '.':
            return black;
        case '@':
            return white;
        case 'y':
            return yellow;
        case 'o':
            return olive;
        default:
            return 0;
    }
}

// The rows drawn, each pixel repeated `repeat` times across and down.
template <std::size_t rowCount>
Pixels pixelsOf(const std::array<std::string_view, rowCount>& rows, int repeat) {
    Pixels pixels;
    pixels.width = static_cast<int>(rows[0].size()) * repeat;
    pixels.height = static_cast<int>(rowCount) * repeat;
    pixels.argb.reserve(static_cast<std::size_t>(pixels.width * pixels.height));
    for (const std::string_view row : rows) {
        for (int down = 0; down < repeat; ++down) {
            for (const char pixel : row) {
                pixels.argb.insert(pixels.argb.end(), static_cast<std::size_t>(repeat),
                                   colourOf(pixel));
            }
        }
    }
    return pixels;
}

}  // namespace

Pixels folderPicture(bool open, PictureScale scale) {
    switch (scale) {
        case PictureScale::oneAndHalf:
            return pixelsOf(open ? open24 : closed24, 1);
        case PictureScale::two:
            return pixelsOf(open ? open16 : closed16, 2);
        case PictureScale::one:
            break;
    }
    return pixelsOf(open ? open16 : closed16, 1);
}

const std::vector<std::uint32_t>& folderColours() {
    static const std::vector<std::uint32_t> colours{black, white, yellow, olive};
    return colours;
}

}  // namespace bastrel::art
