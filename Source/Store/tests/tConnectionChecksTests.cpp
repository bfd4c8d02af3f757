/*
 * Tests the two checks from qConnectionChecks.h against tables of inputs. gConnectionHeaderError
 * reads a raw HTTP header block into a status code, a reason phrase and whether the content type
 * is text, and reports an error for anything but a final 2xx status. gConnectionContentError reads
 * a body as XML and reports whether it is an HTML error page, giving the code and reason from its
 * title and a message from its body. Every output is seeded with a stale value before each call,
 * so an expected zero or empty result shows that the call overwrote it.
 */
#include "Source/Store/qConnectionChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Turns a tString into a std::string; a null UTF-8 pointer becomes an empty string, so cleared
// reasons compare equal to "".
std::string Str(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? reinterpret_cast<const char*>(bytes) : std::string();
}

// Builds a minimal well-formed HTML page; nothing is escaped, so callers may pass markup as the
// body.
std::string Page(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

// The four outputs of one gConnectionContentError call, compared field by field.
struct tContent
{
    bool fError = false;
    unsigned long fCode = 0;
    std::string fReason;
    std::string fMessage;
};

// Code 77 and the "stale" strings are what every expected 0 or "" is checked against. The length
// is data.size(), so NULs inside data are among the given bytes.
tContent Check(const std::string& data)
{
    tContent out;
    tString reason("stale");
    tString message("stale");
    out.fCode = 77;
    out.fError = gConnectionContentError(reinterpret_cast<const unsigned char*>(data.data()),
                                         data.size(), out.fCode, reason, message);
    out.fReason = Str(reason);
    out.fMessage = Str(message);
    return out;
}

} // namespace

TEST(ConnectionHeaderCheck, OnlyAFinalStatusFrom200To299Passes)
{
    struct tCase
    {
        std::string fHeaders;
        bool fError;
        unsigned long fCode;
        std::string fReason;
        bool fText;
    };
    const std::string ok = "HTTP/1.1 200 OK\r\n";
    // Each case gives the header block, the expected error, code, reason and text flag. Only 200
    // to 299 pass, yet 199, 300 and 404 still report their code and reason. A status line without
    // a reason gives "", HTTP/2 is read, and text/html and text/plain count as text in any case
    // and with parameters. When there are two Content-Type lines the last one wins: text/html then
    // application/octet-stream gives false. An unreadable status line or no input gives code 0.
    const tCase cases[] = {
        {ok + "Content-Type: text/html\r\n\r\n", false, 200, "OK", true},
        {"HTTP/1.1 204 No Content\r\n\r\n", false, 204, "No Content", false},
        {"HTTP/1.1 299 Odd\r\n\r\n", false, 299, "Odd", false},
        {"HTTP/1.1 199 Odd\r\n\r\n", true, 199, "Odd", false},
        {"HTTP/1.1 300 Multiple Choices\r\n\r\n", true, 300, "Multiple Choices", false},
        {"HTTP/1.1 302 Found\r\nLocation: http://elsewhere.invalid/\r\n\r\n", true, 302, "Found",
         false},
        {"HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n\r\n", true, 404, "Not Found", true},
        {"HTTP/1.1 200\r\n\r\n", false, 200, "", false},
        {"HTTP/2 200\r\ncontent-type: text/plain\r\n\r\n", false, 200, "", true},
        // Only the last block counts, for the code and the content type alike.
        {"HTTP/1.1 100 Continue\r\nContent-Type: text/html\r\n\r\n"
         "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n",
         true, 404, "Not Found", false},
        {ok + "Content-Type: text/html\r\nContent-Type: application/octet-stream\r\n\r\n", false,
         200, "OK", false},
        {ok + "CONTENT-TYPE: TEXT/HTML\r\n\r\n", false, 200, "OK", true},
        {ok + "Content-Type: text/plain; charset=utf-8\r\n\r\n", false, 200, "OK", true},
        {ok + "Content-Type: application/zip\r\n\r\n", false, 200, "OK", false},
        {ok + "Content-Length: 3\r\n\r\n", false, 200, "OK", false},
        // A byte that is no UTF-8 in a value does not cut the header short.
        {ok + "Content-Disposition: attachment; filename=\xe9t\xe9.zip\r\n"
              "Content-Type: text/plain\r\n\r\n",
         false, 200, "OK", true},
        {"Garbage\r\n\r\n", true, 0, "", false},
        {"", true, 0, "", false},
    };
    for (const tCase& c : cases)
    {
        // Seeded to the opposite of the expected flag, so each call must set it.
        bool text = !c.fText;
        unsigned long code = 77;
        tString reason("stale");
        EXPECT_EQ(gConnectionHeaderError(c.fHeaders.data(), c.fHeaders.size(), text, code, reason),
                  c.fError)
            << c.fHeaders;
        EXPECT_EQ(code, c.fCode) << c.fHeaders;
        EXPECT_EQ(Str(reason), c.fReason) << c.fHeaders;
        EXPECT_EQ(text, c.fText) << c.fHeaders;
    }

    // A null pointer with length zero counts as an error and clears every output.
    bool text = true;
    unsigned long code = 77;
    tString reason("stale");
    EXPECT_TRUE(gConnectionHeaderError(nullptr, 0, text, code, reason));
    EXPECT_FALSE(text);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(Str(reason), "");
}

TEST(ConnectionContentCheck, AnErrorPageGivesItsTitleAndFirstText)
{
    struct tCase
    {
        std::string fData;
        tContent fExpected;
    };
    // The title's leading number becomes the code and the rest, with blanks collapsed, becomes the
    // reason: "  403   Forbidden " gives 403 and "Forbidden", and entities are decoded ("&amp;"
    // gives "&"). There is no error without a code or a message. A title not starting with digits,
    // or one whose number is too large, gives code 0. Without a matching first paragraph the
    // message is empty. A root other than html, markup that is not well-formed, or a page cut
    // short gives nothing at all.
    const tCase cases[] = {
        {Page("404 Not Found", "<h1>Not Found</h1><p>The page is gone.</p>"),
         {true, 404, "Not Found", "The page is gone."}},
        {"<HTML><HEAD><TITLE>500 Internal Server Error</TITLE></HEAD><BODY><H1>Oops</H1>"
         "<P>Try later.</P></BODY></HTML>",
         {true, 500, "Internal Server Error", "Try later."}},
        {"<?xml version=\"1.0\"?>\n<html>\n <head>\n  <title>  403   Forbidden </title>\n </head>\n"
         " <body><hr/><div><p>No &amp; never.</p></div></body>\n</html>\n",
         {true, 403, "Forbidden", "No & never."}},
        {Page("404", "<p>Gone.</p>"), {true, 404, "", "Gone."}},
        {Page("Error 500", "<p>Broken.</p>"), {false, 0, "500", "Broken."}},
        {Page("99999999999 Big", "<p>Broken.</p>"), {false, 0, "Big", "Broken."}},
        {Page("404 Not Found", "<h2>Only a heading</h2>"), {false, 404, "Not Found", ""}},
        {Page("404 Not Found", "<br/><p>After a break.</p>"), {false, 404, "Not Found", ""}},
        {Page("404 Not Found", "<!-- note --><p>After a comment.</p>"),
         {false, 404, "Not Found", ""}},
        {Page("404 Not Found", ""), {false, 404, "Not Found", ""}},
        {"<html><body><p>No title.</p></body></html>", {false, 0, "", "No title."}},
        {"<page><title>404 Not Found</title></page>", {false, 0, "", ""}},
        // Not well-formed: ordinary content.
        {Page("404 Not Found", "<p>Lost<br></p>"), {false, 0, "", ""}},
        {"<html><head><title>404 Not Found</title>", {false, 0, "", ""}},
        {"OK", {false, 0, "", ""}},
        {"1234-5678-9012-3456", {false, 0, "", ""}},
        {std::string("PK\x03\x04\x14\0\0\0\x08\0", 10) + "\xff\xfe<html>", {false, 0, "", ""}},
        {"", {false, 0, "", ""}},
    };
    for (const tCase& c : cases)
    {
        const tContent got = Check(c.fData);
        EXPECT_EQ(got.fError, c.fExpected.fError) << c.fData;
        EXPECT_EQ(got.fCode, c.fExpected.fCode) << c.fData;
        EXPECT_EQ(got.fReason, c.fExpected.fReason) << c.fData;
        EXPECT_EQ(got.fMessage, c.fExpected.fMessage) << c.fData;
    }
}

TEST(ConnectionContentCheck, OnlyTheGivenBytesUpToANulAreRead)
{
    const std::string page = Page("404 Not Found", "<p>Gone.</p>");
    // Bytes past the length are not looked at, so the data needs no terminator.
    std::vector<unsigned char> bytes(page.begin(), page.end());
    // Three bytes past the stated length that would break the XML if they were read.
    bytes.insert(bytes.end(), {'<', '<', 0xff});
    unsigned long code = 0;
    tString reason;
    tString message;
    EXPECT_TRUE(gConnectionContentError(bytes.data(), page.size(), code, reason, message));
    EXPECT_EQ(Str(message), "Gone.");
    // Taking off seven bytes drops "</html>", which leaves the document not well-formed.
    EXPECT_FALSE(gConnectionContentError(bytes.data(), page.size() - 7, code, reason, message));
    EXPECT_FALSE(gConnectionContentError(bytes.data(), 0, code, reason, message));
    EXPECT_FALSE(gConnectionContentError(nullptr, 10, code, reason, message));

    // Reading stops at the NUL, so the garbage after it does not spoil the page before it.
    EXPECT_TRUE(Check(page + std::string(1, '\0') + "<<garbage").fError);
    // The NUL comes right after the 12 bytes of "<html><head>", so only an unclosed fragment is
    // read.
    EXPECT_FALSE(Check(std::string("<html><head>\0", 13) + page.substr(12)).fError);
}

TEST(ConnectionContentCheck, DeepOrLargeDataIsNoErrorPage)
{
    // Nested beyond the limit: refused before the XML reader recurses into it.
    std::string deep;
    // 100000 unclosed divs, which must be refused by depth rather than parsed.
    for (int i = 0; i < 100000; ++i)
        deep += "<div>";
    EXPECT_FALSE(Check(Page("404 Not Found", deep)).fError);

    std::string open;
    std::string close;
    // With html and body counted, 56 divs put the p at depth 59, which is within the limit.
    // Doubling them to 112 goes beyond it.
    for (int i = 0; i < 56; ++i)
    {
        open += "<div>";
        close += "</div>";
    }
    const tContent within = Check(Page("404 Not Found", open + "<p>Deep.</p>" + close));
    EXPECT_TRUE(within.fError);
    EXPECT_EQ(within.fMessage, "Deep.");
    const tContent beyond =
        Check(Page("404 Not Found", open + open + "<p>Deep.</p>" + close + close));
    EXPECT_FALSE(beyond.fError);
    EXPECT_EQ(beyond.fCode, 0u);

    // A megabyte of text, and a real page padded beyond the size limit.
    EXPECT_FALSE(Check(std::string(1u << 20, 'x')).fError);
    // Padding of kErrorPageMaxBytes spaces pushes the whole page over the size limit, so even a
    // valid error page is not taken. Padding of 1000 spaces on the next line stays under the
    // limit.
    const tContent padded =
        Check(Page("404 Not Found", "<p>Gone.</p>") + std::string(kErrorPageMaxBytes, ' '));
    EXPECT_FALSE(padded.fError);
    EXPECT_EQ(padded.fCode, 0u);
    EXPECT_TRUE(Check(Page("404 Not Found", "<p>Gone.</p>") + std::string(1000, ' ')).fError);
}
