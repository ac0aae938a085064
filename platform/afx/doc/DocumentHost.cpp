#include "afx/DocumentHost.h"

namespace {

CDocumentHost* g_pHost = nullptr;

} // namespace

void AfxSetDocumentHost(CDocumentHost* pHost) {
    g_pHost = pHost;
}

CDocumentHost* AfxGetDocumentHost() {
    return g_pHost;
}
