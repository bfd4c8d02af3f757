#pragma once

// The two checks of a web-service reply. Neither keeps state, logs or shows
// anything; the caller decides what a failure means. Both always overwrite every
// out argument they own. Any thread, any number at once.
//
// Order of use: open the stream, run the header check (it waits for the headers),
// and only when it passes read the body, whole or its first part, and run the
// content check over the bytes read.

#include "StringsAndText/tString.h"

class tIOCurlWebFile;

// True when the reply is not a success: the status of the last response block
// (interim replies before it do not count) is outside 200 to 299, 0 when there is
// no readable header. reason is that block's reason phrase; isText whether its last
// Content-Type line names a text type.
bool gConnectionHeaderError(tIOCurlWebFile& stream, bool& isText, unsigned long& code,
                            tString& reason);
// The same over raw header text as the stream hands it out (null: no headers).
bool gConnectionHeaderError(const char* headers, unsigned long long length, bool& isText,
                            unsigned long& code, tString& reason);

// Largest body, and deepest nesting, read as a possible error page: more is ordinary
// content. Error pages are small, and the limits keep the XML reader's recursion
// and its copy of the data bounded on a worker's stack and heap.
constexpr unsigned long long kErrorPageMaxBytes = 64 * 1024;
constexpr unsigned long kErrorPageMaxNesting = 64;

// True when the data is an HTML error page yielding both a code and a message: its
// title reads "<code> <reason>" and its body's first text, reached through first
// children while stepping over heading-like elements (names holding 'h'), is the
// message. Data that is no well-formed XML gives false with code 0 and reason and
// message empty. A NUL byte ends the text.
bool gConnectionContentError(const unsigned char* data, unsigned long long length,
                             unsigned long& code, tString& reason, tString& message);
