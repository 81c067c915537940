/*
 * Translates failures between the vocabularies the layer meets (Aravis and GLib errors, errno,
 * GVCP acknowledge status, simcam return values) and its own JA_E_* codes. Four functions map
 * inwards by plain switches and keep no state, so they can be called from any thread. One maps
 * outwards, wrapping a JA_E_* code in an Aravis device error so that it can travel through an
 * ArvDevice accessor; jas_result_from_gerror() then recovers the code at the far end. The two
 * directions have to be changed together, or a code that leaves through the port comes back as
 * another one.
 */
#include "internal/result_map.h"

#include "ZiDovuzoRidavaz.h"
#include "internal/gvcp.h"

#include <arv.h>
#include <errno.h>

/* Meant for calls that have already failed: a NULL error gives JA_E_UNKNOW, not JA_OK, so success
   has to be decided before calling. The error is only read and stays the caller's to free. */
int jas_result_from_gerror(const GError *error)
{
    if (error == NULL)
        return JA_E_UNKNOW;
    /* Error codes are unique only within their domain, so the domain is settled first. Domains are
       quarks made at run time, which rules out a switch over them. */
    if (error->domain == ARV_DEVICE_ERROR) {
        switch (error->code) {
        case ARV_DEVICE_ERROR_NOT_CONNECTED:
        case ARV_DEVICE_ERROR_NOT_FOUND:
        case ARV_DEVICE_ERROR_TRANSFER_ERROR:
            return JA_E_NETER;
        case ARV_DEVICE_ERROR_TIMEOUT:
            return JA_E_GC_TIMEOUT;
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR:
            return JA_E_PACKET;
        case ARV_DEVICE_ERROR_INVALID_PARAMETER:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_PARAMETER:
            return JA_E_PARAMETER;
        case ARV_DEVICE_ERROR_GENICAM_NOT_FOUND:
            return JA_E_GC_GENERIC;
        case ARV_DEVICE_ERROR_NO_STREAM_CHANNEL:
        /* Both a missing stream channel and an unimplemented command end here, so a port's refusal
           to create a stream reads as "not implemented" rather than as a connection fault. */
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_NOT_IMPLEMENTED:
            return JA_E_NOT_IMPLEMENTED;
        case ARV_DEVICE_ERROR_NOT_CONTROLLER:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_ACCESS_DENIED:
            return JA_E_ACCESS_DENIED;
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS:
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_BAD_ALIGNMENT:
            return JA_E_INVALID_ADDRESS;
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT:
            return JA_E_WRITE_PROTECT;
        case ARV_DEVICE_ERROR_PROTOCOL_ERROR_BUSY:
            return JA_E_BUSY;
        case ARV_DEVICE_ERROR_WRONG_FEATURE:
            return JA_E_GC_DYNAMICCAST;
        case ARV_DEVICE_ERROR_FEATURE_NOT_FOUND:
            return JA_E_GC_ARGUMENT;
        default:
            return JA_E_UNKNOW;
        }
    }
    if (error->domain == ARV_GC_ERROR) {
        switch (error->code) {
        case ARV_GC_ERROR_OUT_OF_RANGE:
        case ARV_GC_ERROR_INVALID_LENGTH:
        case ARV_GC_ERROR_INVALID_BIT_RANGE:
            return JA_E_GC_RANGE;
        case ARV_GC_ERROR_PROPERTY_NOT_DEFINED:
        case ARV_GC_ERROR_PVALUE_NOT_DEFINED:
        case ARV_GC_ERROR_INVALID_PVALUE:
            return JA_E_GC_PROPERTY;
        case ARV_GC_ERROR_NODE_NOT_FOUND:
        case ARV_GC_ERROR_ENUM_ENTRY_NOT_FOUND:
        case ARV_GC_ERROR_EMPTY_ENUMERATION:
            return JA_E_GC_ARGUMENT;
        case ARV_GC_ERROR_READ_ONLY:
            return JA_E_GC_ACCESS;
        case ARV_GC_ERROR_NO_DEVICE_SET:
            return JA_E_GC_RUNTIME;
        case ARV_GC_ERROR_INVALID_SYNTAX:
            return JA_E_GC_LOGICAL;
        default:
            return JA_E_GC_GENERIC;
        }
    }
    /* Failures of GLib file calls: what points at a bad path or file blames the caller's argument,
       lack of memory is a resource failure, and other codes are not told apart. */
    if (error->domain == G_FILE_ERROR) {
        switch (error->code) {
        case G_FILE_ERROR_NOMEM:
            return JA_E_RESOURCE;
        case G_FILE_ERROR_NOENT:
        case G_FILE_ERROR_ACCES:
        case G_FILE_ERROR_ISDIR:
        case G_FILE_ERROR_INVAL:
        case G_FILE_ERROR_NAMETOOLONG:
        case G_FILE_ERROR_NOTDIR:
            return JA_E_PARAMETER;
        default:
            return JA_E_UNKNOW;
        }
    }
    return JA_E_UNKNOW;
}

/* Unlike the GError mapping this one accepts success: 0 gives JA_OK. Pass a saved errno, since a
   later library call may overwrite it. */
int jas_result_from_errno(int err)
{
    switch (err) {
    case 0:
        return JA_OK;
    case ENOMEM:
    case EMFILE:
    case ENFILE:
    /* EAGAIN is grouped with exhausted memory and descriptors, not with the time-outs. */
    case EAGAIN:
        return JA_E_RESOURCE;
    case ENOENT:
    case EACCES:
    case EISDIR:
    case EFBIG:
    case EINVAL:
    case ENAMETOOLONG:
    case ENOTDIR:
        return JA_E_PARAMETER;
    /* A time-out reported by errno means no data came, while a time-out in an Aravis error becomes
       JA_E_GC_TIMEOUT; callers that test for one will not see the other. */
    case ETIMEDOUT:
        return JA_E_NODATA;
    case ENETUNREACH:
    case EHOSTUNREACH:
    case ENODEV:
        return JA_E_NETER;
    case EBUSY:
        return JA_E_BUSY;
    default:
        return JA_E_UNKNOW;
    }
}

int jas_result_from_gvcp_status(unsigned status)
{
    switch (status) {
    case JAS_GVCP_STATUS_SUCCESS:
        return JA_OK;
    case JAS_GVCP_STATUS_NOT_IMPLEMENTED:
        return JA_E_NOT_IMPLEMENTED;
    case JAS_GVCP_STATUS_INVALID_PARAMETER:
        return JA_E_PARAMETER;
    case JAS_GVCP_STATUS_INVALID_ADDRESS:
    case JAS_GVCP_STATUS_BAD_ALIGNMENT:
        return JA_E_INVALID_ADDRESS;
    case JAS_GVCP_STATUS_WRITE_PROTECT:
        return JA_E_WRITE_PROTECT;
    case JAS_GVCP_STATUS_ACCESS_DENIED:
        return JA_E_ACCESS_DENIED;
    case JAS_GVCP_STATUS_BUSY:
        return JA_E_BUSY;
    /* A status without a case here still came in an acknowledge, so it counts as a packet error
       and not as an unknown failure. */
    default:
        return JA_E_PACKET;
    }
}

/* Example: a write to a read-only register that simcam answers with -2 becomes JA_E_WRITE_PROTECT
   here, and jas_set_gerror_from_result() turns that into Aravis's write-protect error. */
int jas_result_from_simcam(int rc)
{
    switch (rc) {
    case 0:
        return JA_OK;
    case -1:
        return JA_E_INVALID_ADDRESS;
    case -2:
        return JA_E_WRITE_PROTECT;
    default:
        return JA_E_UNKNOW;
    }
}

/* Follows the GError convention: with `error` NULL nothing is reported, otherwise *error must be
   NULL on entry and the caller frees what is set. Call it for failures only, as JA_OK would also
   produce an error, with the unknown code. */
void jas_set_gerror_from_result(GError **error, int result, const char *what)
{
    ArvDeviceError code;
    switch (result) {
    case JA_E_WRITE_PROTECT:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR_WRITE_PROTECT;
        break;
    case JA_E_INVALID_ADDRESS:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_ADDRESS;
        break;
    case JA_E_ACCESS_DENIED:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR_ACCESS_DENIED;
        break;
    case JA_E_BUSY:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR_BUSY;
        break;
    case JA_E_NOT_IMPLEMENTED:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR_NOT_IMPLEMENTED;
        break;
    case JA_E_PARAMETER:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR_INVALID_PARAMETER;
        break;
    case JA_E_NETER:
        code = ARV_DEVICE_ERROR_NOT_CONNECTED;
        break;
    case JA_E_GC_TIMEOUT:
    /* Two results share one Aravis code, so the way back is not exact: JA_E_NODATA goes out as a
       time-out and returns as JA_E_GC_TIMEOUT. */
    case JA_E_NODATA:
        code = ARV_DEVICE_ERROR_TIMEOUT;
        break;
    case JA_E_PACKET:
        code = ARV_DEVICE_ERROR_PROTOCOL_ERROR;
        break;
    default:
        code = ARV_DEVICE_ERROR_UNKNOWN;
        break;
    }
    /* The original result is kept in the message in hexadecimal, which is the only trace of it
       when the code above fell to the default. */
    g_set_error(error, ARV_DEVICE_ERROR, code, "[%s] refused (0x%08x)", what ? what : "?",
                (unsigned)result);
}
