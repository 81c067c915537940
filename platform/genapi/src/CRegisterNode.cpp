/*
 * Reads and writes camera registers as blocks of bytes through the Aravis interpreter. The
 * CRegisterNode methods take the node's lock and pass themselves to the CRegisterAccess functions,
 * which do the work for string registers too. Those functions take no lock, so their caller has to
 * hold it across the whole sequence of length query, check and transfer.
 */
#include "internal/CRegisterNode.h"

#include <cinttypes>
#include <cstring>
#include <vector>

namespace GenApi_3_0 {
namespace Internal {

namespace {

// 64 MiB, or 67108864 bytes.
const int64_t kMaxRegisterLength = 64 * 1024 * 1024;

// Runs before the block is allocated. With a 64-byte register, lengths 1 to 64 pass and 0 or 65
// throw. A register length that turned negative in the cast to int64_t is refused as well, because
// a Length of at least 1 exceeds it.
void CheckLength(const char *name, const void *pBuffer, int64_t Length, int64_t registerLength)
{
    if (!pBuffer)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': null buffer", name);
    if (Length < 1 || Length > registerLength)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': length %" PRId64 " is outside 1..%" PRId64, name,
                     Length, registerLength);
    // The length comes from the description; a register larger than any
    // a camera has is refused rather than allocated.
    if (registerLength > kMaxRegisterLength)
        GENAPI_THROW(InvalidArgumentException, "Feature '%s': register length %" PRId64 " is implausible", name,
                     registerLength);
}

} // namespace

int64_t CRegisterAccess::GetLength(const CNodeBase &node, const char *name)
{
    node.RequireDevice();
    GError *error = nullptr;
    const guint64 length = arv_gc_register_get_length(ARV_GC_REGISTER(node.ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, name);
    return int64_t(length);
}

int64_t CRegisterAccess::GetAddress(const CNodeBase &node, const char *name)
{
    node.RequireDevice();
    GError *error = nullptr;
    const guint64 address = arv_gc_register_get_address(ARV_GC_REGISTER(node.ArvNode()), &error);
    GENAPI_CHECK_GERROR(error, name);
    return int64_t(address);
}

void CRegisterAccess::Get(const CNodeBase &node, const char *name, uint8_t *pBuffer, int64_t Length)
{
    node.CheckReadable();
    const int64_t registerLength = GetLength(node, name);
    CheckLength(name, pBuffer, Length, registerLength);
    // The whole register is read; a shorter buffer receives its first bytes.
    std::vector<uint8_t> block(size_t(registerLength), 0);
    GError *error = nullptr;
    arv_gc_register_get(ARV_GC_REGISTER(node.ArvNode()), block.data(), guint64(registerLength), &error);
    // A failed read throws here, before the copy, so the caller's buffer keeps its old content.
    GENAPI_CHECK_GERROR(error, name);
    std::memcpy(pBuffer, block.data(), size_t(Length));
}

// Writes without reading the register first: 5 bytes sent to a 16-byte register set bytes 0 to 4
// and clear bytes 5 to 15.
void CRegisterAccess::Set(const CNodeBase &node, const char *name, const uint8_t *pBuffer, int64_t Length)
{
    node.CheckWritable();
    const int64_t registerLength = GetLength(node, name);
    CheckLength(name, pBuffer, Length, registerLength);
    // The register is always written whole: a shorter buffer is padded with
    // zeros, so no old content stays behind its end.
    std::vector<uint8_t> block(size_t(registerLength), 0);
    std::memcpy(block.data(), pBuffer, size_t(Length));
    GError *error = nullptr;
    arv_gc_register_set(ARV_GC_REGISTER(node.ArvNode()), block.data(), guint64(registerLength), &error);
    GENAPI_CHECK_GERROR(error, name);
}

// The unnamed flags here and in Get are ignored; each call goes to the interpreter.
void CRegisterNode::Set(const uint8_t *pBuffer, int64_t Length, bool)
{
    AutoLock lock(Lock());
    CRegisterAccess::Set(*this, Name(), pBuffer, Length);
}

void CRegisterNode::Get(uint8_t *pBuffer, int64_t Length, bool, bool)
{
    AutoLock lock(Lock());
    CRegisterAccess::Get(*this, Name(), pBuffer, Length);
}

int64_t CRegisterNode::GetLength()
{
    AutoLock lock(Lock());
    return CRegisterAccess::GetLength(*this, Name());
}

int64_t CRegisterNode::GetAddress()
{
    AutoLock lock(Lock());
    return CRegisterAccess::GetAddress(*this, Name());
}

} // namespace Internal
} // namespace GenApi_3_0
