#pragma once

// How deep the elements of an XML text nest, measured before the text reaches
// TinyXML: its reader descends one call per open element, so a text of tens of
// thousands of nested elements overflows the stack. The scan follows the
// reader's own steps (tags, quoted attribute values, comments, CDATA, "<!...>"
// and "<?...>", and in UTF-8 text the bytes a lead byte claims), so that no
// text can nest deeper in the reader than it measures here.

#include <cstddef>

// Far beyond any layout, theme, feed or data document, and well inside the
// stack of a sanitizer build.
constexpr size_t kXmlNestingLimit = 512;

// How the reader steps over text and attribute values: as UTF-8 sequences, byte
// by byte, or as the document declares (the reader's own detection: a byte order
// mark or a declaration naming UTF-8, or none, means UTF-8 for what follows).
enum eXmlTextSteps
{
    kXmlStepsUTF8,
    kXmlStepsBytes,
    kXmlStepsDeclared
};

// The deepest nesting in text[0, length), counted up to limit + 1 (the scan ends
// there). An element counts from its '<', whether or not its tag completes.
// Reads nothing past length.
size_t qXmlNestingDepth(const char* text, size_t length, eXmlTextSteps steps,
                        size_t limit = kXmlNestingLimit);

// False when the text nests deeper than limit: refuse it before parsing.
inline bool qXmlNestingWithin(const char* text, size_t length, eXmlTextSteps steps,
                              size_t limit = kXmlNestingLimit)
{
    return qXmlNestingDepth(text, length, steps, limit) <= limit;
}
