#!/usr/bin/env bash
# Draws the About window's logo, resources/images/logo.jpg: 100 x 41 pixels, the product's
# name on a blue gradient, as a baseline JFIF of about 2 KB. The picture is kept in the
# repository; run this only to redraw it. Needs ImageMagick and the DejaVu fonts.
set -euo pipefail
cd "$(dirname "$0")/.."

convert -size 100x41 gradient:'#14508c-#2fa3c6' \
    -font DejaVu-Sans-Bold -pointsize 21 -gravity center \
    -fill '#0a2a48' -annotate +1+1 'Bastrel' \
    -fill '#ffffff' -annotate +0+0 'Bastrel' \
    -strip -interlace none -sampling-factor 1x1 -quality 90 \
    JPEG:resources/images/logo.jpg
