#pragma once
// How the web service's requests are written: their addresses, and the forms in which names take part in them.
#include <initializer_list>
#include <utility>

#include "IdHTTP.h"
#include "SysUtils.h"

// A name or title as the service knows it: typed blanks become "_".
AnsiString ServiceName(const AnsiString& typed);

// The address of a request to the web service, the values' bytes percent-encoded so that the service gets exactly
// what was given, a "&", "#", "+" or "%" in a name included.
AnsiString ServiceRequestUrl(const AnsiString& base, const char* script,
                             std::initializer_list<std::pair<const char*, AnsiString>> values);

// The headers every publishing request carries, in place of whatever the request held before.
void SetUploadHeaders(TIdHTTPRequest& request);
