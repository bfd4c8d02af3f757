#pragma once

// The kind of a chapter's member image.
enum eImageType : int
{
    kImageStorePage = 1,  // a page of a store chapter
    kImageSupported = 2,  // a file in a format the image library reads
    kImageNotAnImage = 3, // not an image: the member is skipped
};
