#include "win/QtImage.h"

#include "win/ImageResource.h"

QPixmap LoadImagePixmap(UINT nID) {
    const char* const* ppXpm = FindImageResource(nID);
    return ppXpm ? QPixmap(ppXpm) : QPixmap();
}
