// The base of every class that can receive commands: documents, windows, the application.
#pragma once

#include "core/Object.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;
};
