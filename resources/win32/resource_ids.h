#pragma once

// The numbers of the program file's resources; read by the resource compiler too.
#define BASTREL_ICON 1
#define BASTREL_POINTING_HAND 2
#define BASTREL_LOGO 3
// The logo drawn for 1.5x and 2x screens (144 and 192 dots per inch).
#define BASTREL_LOGO_150 4
#define BASTREL_LOGO_200 5
