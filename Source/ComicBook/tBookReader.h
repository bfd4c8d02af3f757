#pragma once

// What the chapter loader tells the reading screen, seen from the book model
// without linking the reader.
class tBookReader
{
public:
    virtual ~tBookReader() = default;

    // The page to show first, page of chapter chapterIndex, has just been
    // handed to the page display (interface thread).
    virtual void mStartPageStored(unsigned long page, long chapterIndex) = 0;
};
