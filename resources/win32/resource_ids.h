#pragma once

// The numbers of the program file's resources; read by the resource compiler too.
#define BASTREL_ICON 1
#define BASTREL_POINTING_HAND 2
#define BASTREL_LOGO 3
