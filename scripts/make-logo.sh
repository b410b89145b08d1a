#!/usr/bin/env bash
# Draws the About window's logo at the three scales that the program shows it at:
# resources/images/logo.jpg (100 x 41 pixels), logo-150.jpg (150 x 62, for 1.5x screens) and
# logo-200.jpg (200 x 82, for 2x): the product's name on a blue gradient, each drawn at its
# own size rather than scaled from another, as baseline JFIF files of a few KB. The pictures
# are kept in the repository; run this only to redraw them. Needs ImageMagick and the DejaVu
# fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

# draw FILE WIDTH HEIGHT POINTS SHADOW_OFFSET
draw() {
    convert -size "$2x$3" gradient:'#14508c-#2fa3c6' \
        -font DejaVu-Sans-Bold -pointsize "$4" -gravity center \
        -fill '#0a2a48' -annotate "+$5+$5" 'Bastrel' \
        -fill '#ffffff' -annotate +0+0 'Bastrel' \
        -strip -interlace none -sampling-factor 1x1 -quality 90 \
        "JPEG:$1"
}

draw resources/images/logo.jpg 100 41 21 1
draw resources/images/logo-150.jpg 150 62 31.5 1.5
draw resources/images/logo-200.jpg 200 82 42 2
