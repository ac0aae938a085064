// The reader of saved lists takes any file. This target feeds arbitrary bytes to the two
// loads a file reaches: the document's (what File Open does) and a bare archive reading
// objects of every serializable class the program has. Any crash, leak or sanitizer report is
// a finding; so is a load that puts something into the document's list or that ends in
// anything but an archive or file exception.
//
// Built with clang and -DTWINSCAN_FUZZ=ON as a libFuzzer binary; in every other build the
// same function runs over the checked-in corpus as a test.
#include "core/Archive.h"
#include "core/Exception.h"
#include "core/File.h"
#include "core/ObList.h"
#include "core/StringList.h"
#include "doc/TwinlyDoc.h"
#include "engine/FileInfo.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The bytes as a file the framework can open, without touching the disk.
class CMemoryFd {
public:
    CMemoryFd() : m_hFd(::memfd_create("archive-fuzz", MFD_CLOEXEC)) {
        if (m_hFd < 0)
            std::abort();
        m_strPath = "/proc/self/fd/" + std::to_string(m_hFd);
    }
    const char* Fill(const std::uint8_t* pData, std::size_t nSize) {
        if (::ftruncate(m_hFd, 0) != 0 ||
            ::pwrite(m_hFd, pData, nSize, 0) != static_cast<ssize_t>(nSize))
            std::abort();
        return m_strPath.c_str();
    }

private:
    int m_hFd;
    std::string m_strPath;
};

template <class TLoad> void Load(const char* pszPath, TLoad fnLoad) {
    CFile file;
    if (!file.Open(pszPath, CFile::modeRead))
        std::abort();
    try {
        CArchive ar(&file, CArchive::load);
        fnLoad(ar);
    } catch (const CArchiveException&) {
    } catch (const CFileException&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    static CMemoryFd memory;
    const char* pszPath = memory.Fill(pData, nSize);

    CTwinlyDoc doc;
    CFileInfo record("KEEP.TXT", 0, 0x21, 1, "c:\\", 0);
    doc.m_listDuplicates.AddTail(&record);
    Load(pszPath, [&](CArchive& ar) { doc.Serialize(ar); });
    if (doc.m_listDuplicates.GetCount() != 1 || doc.m_listDuplicates.GetHead() != &record)
        std::abort(); // a load changed the list
    doc.m_listDuplicates.RemoveAll();

    // Lists hold objects they do not own, so only leaf classes are read here; the nesting of
    // lists has its own bound and test.
    Load(pszPath, [](CArchive& ar) {
        ar.SetLoadClasses({RUNTIME_CLASS(CFileInfo), RUNTIME_CLASS(CStringList)});
        for (;;)
            delete ar.ReadObject(nullptr);
    });
    return 0;
}
