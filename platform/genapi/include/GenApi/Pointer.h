/*
 * CPointer: a node pointer cast to one interface, as in
 *     CIntegerPtr pWidth = nodeMap._GetNode("Width");
 *     if (pWidth.IsValid()) pWidth->SetValue(640);
 * The cast fails (IsValid() false) for a null node or a node of another
 * interface; using an invalid pointer throws LogicalErrorException.
 *
 * Threads: a CPointer is a plain value; the node it points to serialises
 * its calls on its node map's lock.
 */
#ifndef GENAPI_POINTER_H
#define GENAPI_POINTER_H

#include <GenApi/IBoolean.h>
#include <GenApi/ICommand.h>
#include <GenApi/IEnumeration.h>
#include <GenApi/IFloat.h>
#include <GenApi/IInteger.h>
#include <GenApi/IRegister.h>
#include <GenApi/IString.h>

namespace GenApi_3_0 {

template <class T>
class CPointer {
public:
    CPointer() = default;
    CPointer(INode *pNode) : m_p(dynamic_cast<T *>(pNode)) {}

    bool IsValid() const { return m_p != nullptr; }
    operator bool() const { return IsValid(); }
    operator T *() const { return m_p; }
    T *operator->() const
    {
        if (!m_p)
            throw GenICam_3_0::LogicalErrorException("Null node pointer dereferenced", "Pointer.h", __LINE__);
        return m_p;
    }

private:
    T *m_p = nullptr;
};

typedef CPointer<INode> CNodePtr;
typedef CPointer<IValue> CValuePtr;
typedef CPointer<IInteger> CIntegerPtr;
typedef CPointer<IFloat> CFloatPtr;
typedef CPointer<IBoolean> CBooleanPtr;
typedef CPointer<ICommand> CCommandPtr;
typedef CPointer<IString> CStringPtr;
typedef CPointer<IRegister> CRegisterPtr;
typedef CPointer<IEnumeration> CEnumerationPtr;
typedef CPointer<IEnumEntry> CEnumEntryPtr;

} // namespace GenApi_3_0

#endif
