// The readers of the three feed documents. Names looked up from a fixed parent
// (the root, LastUpdate, the first record) match exactly; later records and the
// value elements inside a record match in any case:
//
//   FeaturedBooks.xml   Titles > LastUpdate, Title* > TITLE IMAGE TEXT PUBLISHER
//                       WRITER ARTIST
//   ComicNews.xml       NewsFeed > LastUpdate, News* > TITLE_-_LEAD IMAGE TEXT
//                       OtherNews*
//   NewReleases.xml     Titles > Title, then any element > Comic_Title Cover_Name
//                       PUBLISHER ARTIST WRITER SOLICIT_TEXT
//
// A document nested deeper than the XML reader can descend is refused before it
// reads it.

#include "Source/StartScreen/tStartupScreen.h"

#include "Source/StartScreen/qStartupFeedSupport.h"
#include "Source/StartScreen/tFeaturedBook.h"
#include "Source/StartScreen/tNewComicBook.h"
#include "Source/StartScreen/tNewsFeedItem.h"
#include "StringsAndText/qCStrings.h"
#include "StringsAndText/qXmlNesting.h"
#include "SystemInterface/tScopedLock.h"

#include <tinyxml.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{

// Parses a NUL-terminated text; false when it nests too deeply or is no XML.
bool ParseDocument(const char* data, TiXmlDocument& document)
{
    if (data == nullptr)
        return false;
    const size_t length = std::strlen(data);
    if (!qXmlNestingWithin(data, length, kXmlStepsUTF8))
        return false;
    // The reader steps over a whole UTF-8 sequence by its lead byte: zeros
    // behind the text keep a cut-off sequence inside the copy.
    std::vector<char> text(data, data + length);
    text.resize(length + 4, '\0');
    document.Parse(text.data(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

// The first record element of that exact name, then each later sibling whose
// name is the same in any case (or, with anyName, every later sibling).
std::vector<TiXmlElement*> RecordElements(TiXmlElement* root, const char* first, bool anyName)
{
    std::vector<TiXmlElement*> records;
    TiXmlElement* element = root != nullptr ? root->FirstChildElement(first) : nullptr;
    for (; element != nullptr; element = element->NextSiblingElement())
        if (records.empty() || anyName || qstricmp(element->Value(), first) == 0)
            records.push_back(element);
    return records;
}

// The root's LastUpdate text; empty without one.
tString LastUpdateOf(TiXmlElement* root)
{
    TiXmlElement* element = root != nullptr ? root->FirstChildElement("LastUpdate") : nullptr;
    return element != nullptr ? qFeedText(element->GetText()) : tString();
}

tString StampOf(TiXmlElement* root)
{
    const tString stamp = LastUpdateOf(root);
    return stamp.mIsEmpty() ? tStartupScreen::kDefaultUpdateTimeStr : stamp;
}

bool Is(const char* name, const char* wanted)
{
    return name != nullptr && qstricmp(name, wanted) == 0;
}

void LogEmpty(const char* document, bool parsed)
{
    std::fprintf(stderr, "ComicReader: %s %s\n", document,
                 parsed ? "holds no records" : "is no feed document");
}

// The new records in place of the old, which go to retired for the main
// thread to free.
template <class T>
void Exchange(tMutex& mutex, std::vector<T*>& records, std::vector<T*>& retired,
              std::vector<T*>& fresh)
{
    tScopedLock lock(mutex);
    retired.insert(retired.end(), records.begin(), records.end());
    records.swap(fresh);
    fresh.clear();
}

} // namespace

void tStartupScreen::mGetCurrentUpdateTime(const char* data, tString& stamp)
{
    stamp = tString();
    TiXmlDocument document;
    if (!ParseDocument(data, document))
        return;
    TiXmlElement* root = document.FirstChildElement("Titles");
    if (root == nullptr)
        root = document.FirstChildElement("NewsFeed");
    stamp = LastUpdateOf(root);
}

bool tStartupScreen::mParseFeaturedBooksData(const char* data)
{
    TiXmlDocument document;
    TiXmlElement* root =
        ParseDocument(data, document) ? document.FirstChildElement("Titles") : nullptr;
    const tFeedSettings settings = mGetFeedSettings();
    tString folder;
    if (root != nullptr)
        GetStartupDataSavePath(folder, kFeaturedBooks);
    std::vector<tFeaturedBook*> books;
    for (TiXmlElement* record : RecordElements(root, "Title", false))
    {
        auto* book = new tFeaturedBook;
        for (TiXmlElement* value = record->FirstChildElement(); value != nullptr;
             value = value->NextSiblingElement())
        {
            book->mAddData(value->Value(), value->GetText());
            // Fetched and later loaded under the same (stored) name.
            if (Is(value->Value(), "IMAGE"))
                book->mSetCoverPath(mImageForRecord(kFeaturedBooks, settings, folder,
                                                    book->mGetData(tFeaturedBook::IMAGE)));
        }
        books.push_back(book);
    }
    const bool made = !books.empty();
    Exchange(fMutex, fFeaturedBooks, fRetiredFeaturedBooks, books);
    if (made)
    {
        tScopedLock lock(fMutex);
        fFeaturedBooksArrived = true;
    }
    if (root != nullptr)
        mLeaveStamp(kFeaturedBooks, StampOf(root));
    if (!made)
        LogEmpty("FeaturedBooks.xml", root != nullptr);
    return made;
}

bool tStartupScreen::mParseNewsFeedItemsData(const char* data)
{
    TiXmlDocument document;
    TiXmlElement* root =
        ParseDocument(data, document) ? document.FirstChildElement("NewsFeed") : nullptr;
    const tFeedSettings settings = mGetFeedSettings();
    tString folder;
    if (root != nullptr)
        GetStartupDataSavePath(folder, kComicNews);
    std::vector<tNewsFeedItem*> items;
    for (TiXmlElement* record : RecordElements(root, "News", false))
    {
        auto* item = new tNewsFeedItem;
        for (TiXmlElement* value = record->FirstChildElement(); value != nullptr;
             value = value->NextSiblingElement())
        {
            const char* name = value->Value();
            const tString text = qFeedText(value->GetText());
            if (Is(name, "TITLE_-_LEAD"))
                item->mSetTitle(text);
            else if (Is(name, "TEXT"))
                item->mSetText(text);
            else if (Is(name, "OtherNews"))
                item->mAddOtherNews(text);
            else if (Is(name, "IMAGE"))
                item->mSetImagePath(mImageForRecord(kComicNews, settings, folder, text));
        }
        items.push_back(item);
    }
    const bool made = !items.empty();
    Exchange(fMutex, fNewsFeedItems, fRetiredNewsFeedItems, items);
    if (root != nullptr)
        mLeaveStamp(kComicNews, StampOf(root));
    if (!made)
        LogEmpty("ComicNews.xml", root != nullptr);
    return made;
}

bool tStartupScreen::mParseNewComicBooksData(const char* data)
{
    TiXmlDocument document;
    TiXmlElement* root =
        ParseDocument(data, document) ? document.FirstChildElement("Titles") : nullptr;
    std::vector<tNewComicBook*> books;
    for (TiXmlElement* record : RecordElements(root, "Title", true))
    {
        auto* book = new tNewComicBook;
        for (TiXmlElement* value = record->FirstChildElement(); value != nullptr;
             value = value->NextSiblingElement())
            book->mAddData(value->Value(), value->GetText());
        books.push_back(book);
    }
    const bool made = !books.empty();
    Exchange(fMutex, fNewComicBooks, fRetiredNewComicBooks, books);
    if (!made)
        LogEmpty("NewReleases.xml", root != nullptr);
    return made;
}
