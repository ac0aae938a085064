/*
 * Turns an image resource's XPM data into a Qt pixmap.
 */
#include "QtImage.h"

QPixmap LoadImagePixmap(UINT nType, UINT nID) {
    const char* const* ppXpm = FindImageResource(nType, nID);
    return ppXpm ? QPixmap(ppXpm) : QPixmap();
}
