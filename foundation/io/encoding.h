// Byte encoders between data and text or data: Base64 text, gzip members and form-style URL
// encoding. Each answers a new value for the caller.
#pragma once

#include "foundation/values/value.h"

RY_API [[nodiscard]] bool RyEncodingBase64Encode(RyDataRef data, RyStringRef &r_string);
RY_API [[nodiscard]] bool RyEncodingBase64Decode(RyStringRef string, RyDataRef &r_data);

RY_API [[nodiscard]] bool RyEncodingGzipCompress(RyDataRef data, RyDataRef &r_compressed);
RY_API [[nodiscard]] bool RyEncodingIsGzip(RyDataRef data);
RY_API [[nodiscard]] bool RyEncodingGzipDecompress(RyDataRef data, RyDataRef &r_decompressed);

RY_API [[nodiscard]] bool RyEncodingUrlEncode(RyStringRef string, RyStringRef &r_encoded);
RY_API [[nodiscard]] bool RyEncodingUrlDecode(RyStringRef string, RyStringRef &r_decoded);
