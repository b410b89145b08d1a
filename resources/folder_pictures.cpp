#include "bastrel_resources.h"

namespace bastrel {

namespace {

// Yellow folders in the 16-colour palette, outlined in black, on a transparent background.
// The closed one lit from the top left; the open one shows its dark inside above the front.
// One line of text is one row of pixels.
// clang-format off
const char* const closedFolderXpm[] = {
    "16 16 5 1",
    "  c None",
    ". c #000000",
    "@ c #FFFFFF",
    "y c #FFFF00",
    "o c #808000",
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

const char* const openFolderXpm[] = {
    "16 16 5 1",
    "  c None",
    ". c #000000",
    "@ c #FFFFFF",
    "y c #FFFF00",
    "o c #808000",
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
// clang-format on

}  // namespace

QPixmap openFolderPicture() {
    return QPixmap(openFolderXpm);
}

QPixmap closedFolderPicture() {
    return QPixmap(closedFolderXpm);
}

}  // namespace bastrel
