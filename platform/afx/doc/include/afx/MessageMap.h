// Message maps: each command target class lists the commands and window messages it handles
// in a table of entries, and each table links to its base class's, so a lookup walks from the
// object's own class towards CCmdTarget and the first entry that matches wins.
//
//     class CMyView : public CView {
//         ...
//         DECLARE_MESSAGE_MAP()       // leaves the access at protected
//     };
//     BEGIN_MESSAGE_MAP(CMyView, CView)
//         ON_COMMAND(ID_FILE_SEARCH, OnFileSearch)
//         ON_UPDATE_COMMAND_UI(ID_FILE_SEARCH, OnUpdateFileSearch)
//         ON_WM_KEYDOWN()
//         ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
//     END_MESSAGE_MAP()
//
// Each macro converts the member to the exact member-pointer type of its signature, so a
// handler with another signature does not compile. The entry keeps the signature's tag and a
// small function that calls the member on the object; dispatch decodes the message for that
// signature only.
//
// Here are the command entries, which documents use too; the window messages' entries and
// their signatures are the window part's (afx/WndMessageMap.h).
#pragma once

#include "core/Types.h"

#include <type_traits>

class CCmdTarget;
class CCmdUI;

// The notification codes a command travels with through OnCmdMsg.
enum : int { CN_COMMAND = 0, CN_UPDATE_COMMAND_UI = -1 };

// The number command entries carry as their message: the window system's WM_COMMAND, which
// the window part holds this to.
inline constexpr UINT AFX_WM_COMMAND = 0x0111;

// Every signature of an entry; the last four are window messages', whose types the window
// part gives.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,     // void ()
    AfxSig_vw,     // void (UINT nID)                           command ranges
    AfxSig_vCmdUI, // void (CCmdUI*)
    AfxSig_is,     // int (LPCREATESTRUCT)
    AfxSig_vwww,   // void (UINT nChar, UINT nRepCnt, UINT nFlags)
    AfxSig_vwp,    // void (UINT nFlags, CPoint point)
    AfxSig_lwl,    // LRESULT (WPARAM, LPARAM)
};

// The stored form of every entry's function; CAfxSig below gives each tag its real type.
using AFX_PMSG = void (*)();

template <AfxSig nSig> struct CAfxSig;

// Gives a signature's tag its types; the window part defines its signatures with it too.
#define AFX_DEFINE_SIG(sig, result, params, args)                                                  \
    template <> struct CAfxSig<sig> {                                                              \
        using PFN = result(*) params;                                                              \
        template <class T> using PMF = result(T::*) args;                                          \
    }
AFX_DEFINE_SIG(AfxSig_vv, void, (CCmdTarget*), ());
AFX_DEFINE_SIG(AfxSig_vw, void, (CCmdTarget*, UINT), (UINT));
AFX_DEFINE_SIG(AfxSig_vCmdUI, void, (CCmdTarget*, CCmdUI*), (CCmdUI*));

// Calls pmf on the object that the map belongs to: the map is only ever searched for objects
// of its own class or a class derived from it.
template <class T, auto pmf, class TResult, class... TArgs>
TResult AfxCallMember(CCmdTarget* pTarget, TArgs... args) {
    return (static_cast<T*>(pTarget)->*pmf)(args...);
}

// Converting a function pointer to AFX_PMSG and back to its own type gives it back unchanged.
template <AfxSig nSig> AFX_PMSG AfxStoreFxn(typename CAfxSig<nSig>::PFN pfn) {
    return reinterpret_cast<AFX_PMSG>(pfn);
}
template <AfxSig nSig> typename CAfxSig<nSig>::PFN AfxLoadFxn(AFX_PMSG pfn) {
    return reinterpret_cast<typename CAfxSig<nSig>::PFN>(pfn);
}

// The calling function for member pmf of T, of the stored type TPfn of its signature.
template <class T, auto pmf, class TPfn> struct CAfxThunkFor;
template <class T, auto pmf, class TResult, class... TArgs>
struct CAfxThunkFor<T, pmf, TResult (*)(CCmdTarget*, TArgs...)> {
    static constexpr auto pfn = &AfxCallMember<T, pmf, TResult, TArgs...>;
};

// Gives a handler back unchanged, as a template argument must be, once it is known to have the
// signature's type as a member of T or of one of T's bases.
template <class T, AfxSig nSig, class TPmf> constexpr TPmf AfxCheckedMember(TPmf pmf) {
    static_assert(std::is_convertible_v<TPmf, typename CAfxSig<nSig>::template PMF<T>>,
                  "the handler's signature is not the one its entry calls for");
    return pmf;
}

// The stored function of an entry of signature sig calling memberFxn of ThisClass.
#define AFX_MSG_FXN(sig, memberFxn)                                                                \
    AfxStoreFxn<sig>(                                                                              \
        CAfxThunkFor<ThisClass, AfxCheckedMember<ThisClass, sig>(&ThisClass::memberFxn),           \
                     CAfxSig<sig>::PFN>::pfn)

struct AFX_MSGMAP_ENTRY {
    UINT nMessage; // AFX_WM_COMMAND for command and command-enabling entries
    int nCode;     // CN_COMMAND, CN_UPDATE_COMMAND_UI or a control's notification code
    UINT nID;      // the first and last command id of the entry
    UINT nLastID;
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)(); // nullptr for CCmdTarget's, the root
    const AFX_MSGMAP_ENTRY* lpEntries;    // ends with an AfxSig_end entry
};

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

// The two macros open and close one definition between them.
// clang-format off
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }             \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        using ThisClass = theClass;                                                                \
        using TheBaseClass = baseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
            {0, 0, 0, 0, AfxSig_end, nullptr}};                                                    \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>, "a map links to a base's map");  \
        static const AFX_MSGMAP messageMap{&TheBaseClass::GetThisMessageMap, _messageEntries};     \
        return &messageMap;                                                                        \
    }
// clang-format on

#define AFX_COMMAND_ENTRY(code, id, lastId, sig, memberFxn)                                        \
    {AFX_WM_COMMAND,                                                                               \
     code,                                                                                         \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(lastId),                                                                    \
     sig,                                                                                          \
     AFX_MSG_FXN(sig, memberFxn)},

#define ON_COMMAND(id, memberFxn) AFX_COMMAND_ENTRY(CN_COMMAND, id, id, AfxSig_vv, memberFxn)
// memberFxn receives the id of the command that arrived.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                    \
    AFX_COMMAND_ENTRY(CN_COMMAND, id, idLast, AfxSig_vw, memberFxn)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                        \
    AFX_COMMAND_ENTRY(CN_UPDATE_COMMAND_UI, id, id, AfxSig_vCmdUI, memberFxn)
// A control's notification: WM_COMMAND with the control's id and that code.
#define ON_CONTROL(code, id, memberFxn) AFX_COMMAND_ENTRY(code, id, id, AfxSig_vv, memberFxn)
