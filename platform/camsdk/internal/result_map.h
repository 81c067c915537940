/* Internal failures (GError, errno, simcam results) to the layer's
 * JA_E_* codes and back. The only place where that mapping is made. */
#ifndef JAS_RESULT_MAP_H
#define JAS_RESULT_MAP_H

#include <glib.h>

int jas_result_from_gerror(const GError *error);
int jas_result_from_errno(int err);
/* simcam_read / simcam_write results: 0, -1 unmapped, -2 refused. */
int jas_result_from_simcam(int rc);
/* The status word of a GVCP acknowledge. */
int jas_result_from_gvcp_status(unsigned status);
/* A GError in Aravis's device domain that carries `result`, for failures
 * that leave the layer through the transport-layer port. */
void jas_set_gerror_from_result(GError **error, int result, const char *what);

#endif
