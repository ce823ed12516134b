// Delta encoding: the header checks and one zstd decompression with the old bytes as its prefix.
#include "core/io/delta_encoding.h"

#include "core/os/error_macros.h"
#include "core/variant/variant_format.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <cstring>

namespace {

String delta_zstd_report(const char *p_reason, size_t p_result) {
	return vformat("%s Zstandard reported error code %d: \"%s\".", p_reason, int(ZSTD_getErrorCode(p_result)),
			ZSTD_getErrorString(ZSTD_getErrorCode(p_result)));
}

} // namespace

Error decode_delta(const uint8_t *p_old_data, int64_t p_old_size, const uint8_t *p_delta, int64_t p_delta_size,
		Vector<uint8_t> &r_new_data) {
	ERR_FAIL_COND_V_MSG(p_delta_size < DELTA_HEADER_SIZE, ERR_INVALID_DATA,
			vformat("Failed to decode delta. File size (%d) is too small.", p_delta_size));
	ERR_FAIL_COND_V_MSG(std::memcmp(p_delta, DELTA_MAGIC, 4) != 0, ERR_FILE_CORRUPT,
			"Failed to decode delta. Header is invalid.");
	const uint8_t version = p_delta[4];
	ERR_FAIL_COND_V_MSG(version != DELTA_VERSION_NUMBER, ERR_FILE_UNRECOGNIZED,
			vformat("Failed to decode delta. Expected version %d but found %d.", DELTA_VERSION_NUMBER, version));

	const uint8_t *payload = p_delta + DELTA_HEADER_SIZE;
	const size_t payload_size = size_t(p_delta_size - DELTA_HEADER_SIZE);
	size_t zstd_result = ZSTD_getFrameContentSize(payload, payload_size);
	ERR_FAIL_COND_V_MSG(ZSTD_isError(zstd_result) || zstd_result == ZSTD_CONTENTSIZE_UNKNOWN, FAILED,
			delta_zstd_report("Failed to decode delta. Unable to find decompressed size.", zstd_result));
	// The size comes from the input: a size that cannot be held is refused, not trusted.
	ERR_FAIL_COND_V(zstd_result > size_t(INT64_MAX) || r_new_data.resize(int64_t(zstd_result)) != OK,
			ERR_OUT_OF_MEMORY);

	ZSTD_DCtx *context = ZSTD_createDCtx();
	zstd_result = ZSTD_DCtx_refPrefix(context, p_old_data, size_t(p_old_size));
	if (ZSTD_isError(zstd_result)) {
		ZSTD_freeDCtx(context);
		ERR_FAIL_V_MSG(FAILED, delta_zstd_report("Failed to decode delta. Setting prefix dictionary failed.", zstd_result));
	}
	zstd_result = ZSTD_decompressDCtx(context, r_new_data.ptrw(), size_t(r_new_data.size()), payload, payload_size);
	ZSTD_freeDCtx(context);
	ERR_FAIL_COND_V_MSG(ZSTD_isError(zstd_result), FAILED,
			delta_zstd_report("Failed to decode delta. Decompression failed.", zstd_result));
	ERR_FAIL_COND_V(zstd_result != (size_t)r_new_data.size(), ERR_FILE_CORRUPT);
	return OK;
}
