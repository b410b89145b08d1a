#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// Encodes images of at most 16 opaque colours, each pixel either opaque or transparent, as a
// Windows icon file with one 4-bit entry (colour bits plus transparency mask) per image.
// Returns an empty array and sets *error when an image does not fit that form.
QByteArray encodeSixteenColourIco(const QList<QImage>& images, QString* error);
