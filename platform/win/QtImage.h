// Private to platform/win and platform/afx: image resources as Qt pixmaps.
#pragma once

#include "win/ImageResource.h"

#include <QPixmap>

// A null pixmap when the id has no image or its data does not parse.
QPixmap LoadImagePixmap(UINT nType, UINT nID);
