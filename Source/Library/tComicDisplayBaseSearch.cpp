// The title browser's search: the query on the screen's database, the
// suggestions of the search field, narrowing by terms and by the breadcrumb
// trail, links and the trail itself.

#include "Database/tDBDataset.h"
#include "Database/tDBValue.h"
#include "Source/Library/tComicBookLibrary.h"
#include "Source/Library/tComicDisplayBase.h"
#include "Source/Library/tTitleData.h"
#include "Source/Spine/tComboBox.h"
#include "Source/Spine/tKvdGlobals.h"
#include "StringsAndText/qCStrings.h"
#include "UserInterface/Controls/tButton.h"
#include "UserInterface/Controls/tEditText.h"

#include <cctype>
#include <string>
#include <unordered_map>

namespace
{

// The searched columns of a sort-by mode, in their order.
std::vector<tTitleData::eTitleAttribute> SearchedColumns(eSortTitleMode mode)
{
    // Plain no-sort mode searches six columns. Publisher, artist, author and genre modes search
    // only their own column. Any other mode searches Comic_Title alone. The order matters:
    // suggestions read their row values by this index.
    switch (mode)
    {
    case kSortNoSort:
        return {tTitleData::Comic_Title, tTitleData::PUBLISHER, tTitleData::WRITER,
                tTitleData::ARTIST,      tTitleData::GENRE,     tTitleData::ASSOCIATION};
    case kSortPublisher:
        return {tTitleData::PUBLISHER};
    case kSortArtists:
        return {tTitleData::ARTIST};
    case kSortAuthors:
        return {tTitleData::WRITER};
    case kSortGenre:
        return {tTitleData::GENRE};
    default:
        return {tTitleData::Comic_Title};
    }
}

// Whether the selected column at index holds '|'- or ','-separated items.
bool IsListColumn(eSortTitleMode mode, std::size_t index)
{
    // Under no-sort, indexes 0 and 1 are Comic_Title and PUBLISHER, and are whole values; from
    // index 2 on come WRITER, ARTIST, GENRE and ASSOCIATION. Every other mode has a single column,
    // so only the mode decides, and a publisher is never split.
    if (mode == kSortNoSort)
        return index >= 2;
    return mode == kSortArtists || mode == kSortAuthors || mode == kSortGenre;
}

// A null UTF-8 pointer gives an empty string, and the copy ends at the first zero byte.
std::string UTF8(const tString& text)
{
    const unsigned char* bytes = text.mUTF8Str();
    return bytes != nullptr ? std::string(reinterpret_cast<const char*>(bytes)) : std::string();
}

// The byte count is passed explicitly, so the tString gets exactly the std::string's bytes.
tString FromUTF8(const std::string& text)
{
    tString out;
    out.mSetString(reinterpret_cast<const unsigned char*>(text.c_str()), long(text.size()));
    return out;
}

// Only ASCII A–Z are folded; bytes of multi-byte UTF-8 sequences stay as they are. Lower folds the
// same way, so the lowered search term and the lowered values compare alike.
std::string LowerUTF8(const tString& text)
{
    std::string out = UTF8(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

tString Lower(const tString& text)
{
    tString out = text;
    out.mAllAsciiLower();
    return out;
}

// The same six characters that isspace accepts in the C locale; they mark the start of a word for
// suggestions.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The term as a LIKE pattern that matches it as text anywhere: the pattern's
// own characters in it are escaped with '\'.
std::string ContainsPattern(const std::string& term)
{
    // Example: the term 50%_a\b gives %50\%\_a\\b%, so '%', '_' and '\' in the term match only
    // themselves under ESCAPE '\'.
    std::string pattern = "%";
    for (char c : term)
    {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
}

// Unequal lengths are rejected before mStrCmp runs; equal text needs both tests.
bool SameText(const tString& a, const tString& b)
{
    return a.mStrLen() == b.mStrLen() && tString::mStrCmp(a, b) == 0;
}

} // namespace

// The query

void tComicDisplayBase::mObtainSearchResults(bool suggestionsOnly, eSortTitleMode mode, bool refine)
{
    // The results are cleared first, so every early return below leaves no search active; an empty
    // term therefore ends a search. Only database kinds above kDatabaseNone, up to and including
    // kDatabaseDownloadHistory, are queried.
    fSearchResults.clear();
    if (fSearchTerm.mIsEmpty() || fDatabaseType <= tKVDDatabaseInterface::kDatabaseNone ||
        fDatabaseType > tKVDDatabaseInterface::kDatabaseDownloadHistory)
        return;
    tKVDDatabaseInterface* database = gKvdGlobals.mGetDatabase(fDatabaseType);
    if (database == nullptr)
        return;
    // The same columns serve as the SELECT list for suggestions and as the WHERE clauses. Under
    // no-sort the query becomes six "LIKE ? ESCAPE '\'" tests joined by OR, with the pattern bound
    // six times.
    const std::vector<tTitleData::eTitleAttribute> columns = SearchedColumns(mode);
    std::string sql = "SELECT ";
    // Suggestions select the searched columns so that row cell c lines up with columns[c]. A full
    // search reads only Comic_Title, but it expects Rating too as a second column.
    if (suggestionsOnly)
        for (std::size_t i = 0; i < columns.size(); ++i)
            sql += std::string(i > 0 ? "," : "") + tTitleData::kTitleAttributeNames[columns[i]];
    else
        sql += "Comic_Title,Rating";
    sql += std::string(" FROM ") + database->mGetTableName() + " WHERE ";
    const tDBValue pattern(FromUTF8(ContainsPattern(UTF8(fSearchTerm))));
    std::vector<tDBValue> bound;
    for (std::size_t i = 0; i < columns.size(); ++i)
    {
        sql += std::string(i > 0 ? " OR " : "") + tTitleData::kTitleAttributeNames[columns[i]] +
               " LIKE ? ESCAPE '\\'";
        bound.push_back(pattern);
    }
    sql += ";";
    tDBDataset rows;
    // A failed query leaves the results empty and skips the narrowing.
    if (!database->mSqlQuery(FromUTF8(sql), bound, &rows, false))
        return;

    if (!suggestionsOnly)
    {
        // A null name becomes an empty tString. Hits keep the database's row order and may repeat,
        // and mAddTitlesForHits drops the repeats.
        if (rows.mGetNumRows() > 0 && rows.mGetNumColumns() == 2)
        {
            std::vector<tString> hits;
            hits.reserve(rows.mGetNumRows());
            for (unsigned long r = 0; r < rows.mGetNumRows(); ++r)
            {
                const unsigned char* name = rows.mGetUTF8CharStr(r, 0);
                hits.push_back(name != nullptr ? FromUTF8(reinterpret_cast<const char*>(name))
                                               : tString());
            }
            mAddTitlesForHits(hits);
        }
    }
    else if (fSearchField != nullptr)
    {
        std::vector<std::vector<tString>> values;
        values.reserve(rows.mGetNumRows());
        for (unsigned long r = 0; r < rows.mGetNumRows(); ++r)
        {
            values.emplace_back();
            for (std::size_t c = 0; c < columns.size(); ++c)
            {
                const unsigned char* text = rows.mGetUTF8CharStr(r, c);
                values.back().push_back(
                    text != nullptr ? FromUTF8(reinterpret_cast<const char*>(text)) : tString());
            }
        }
        mAddSuggestions(values, mode);
    }
    // Narrowing uses the breadcrumbs up to the one equal to the term. After a suggestions-only
    // query the results are empty, so it changes nothing.
    if (refine)
        mRefineSearchResults(fSearchTerm);
}

void tComicDisplayBase::mAddTitlesForHits(const std::vector<tString>& hits)
{
    // Titles are bucketed by the same ASCII folding as the hits, so "Batman" and "BATMAN" fall in
    // one bucket.
    const std::vector<tTitleData*>* list = mGetSearchedTitleList();
    if (list == nullptr)
        return;
    // The tab's titles by lower-cased Comic_Title, in tab order: a search costs
    // the titles plus the hits rather than their product.
    std::unordered_map<std::string, std::vector<tTitleData*>> byName;
    for (tTitleData* title : *list)
        if (title != nullptr)
            byName[LowerUTF8(title->mGetData(tTitleData::Comic_Title))].push_back(title);
    std::unordered_set<const tTitleData*> seen;
    for (const tString& hit : hits)
    {
        const auto found = byName.find(LowerUTF8(hit));
        if (found == byName.end())
            continue;
        // The rating filter tests the tab's own title, which is the stack itself for a stack, not
        // its members.
        for (tTitleData* title : found->second)
            if (mIsRatingValid(title->mGetData(tTitleData::Rating)))
                mAppendTitleOrStack(title, fSearchResults, seen);
    }
}

void tComicDisplayBase::mAppendTitleOrStack(tTitleData* title, std::vector<tTitleData*>& out,
                                            std::unordered_set<const tTitleData*>& seen)
{
    // A stack is never put in seen itself, so a stack met twice is expanded twice; seen keeps its
    // members from being appended again. Without a library a stack adds nothing. Members keep the
    // library's order, and null ones are skipped.
    if (title == nullptr || seen.count(title) != 0)
        return;
    if (!title->mIsStack())
    {
        seen.insert(title);
        out.push_back(title);
        return;
    }
    tComicBookLibrary* library = gKvdGlobals.mGetLibrary();
    if (library == nullptr)
        return;
    std::vector<tTitleData*> members;
    library->mFindTitlesForStack(title, members);
    for (tTitleData* member : members)
        if (member != nullptr && seen.insert(member).second)
            out.push_back(member);
}

void tComicDisplayBase::mGetTitleDataGivenName(std::vector<tTitleData*>& out, const tString& name,
                                               const tString& id, bool onlyValidRating, long tab)
{
    // A tab outside fTitleLists falls back to the current tab; if that is invalid too, out is left
    // unchanged.
    if (tab < 0 || std::size_t(tab) >= fTitleLists.size())
        tab = fCurrentTab;
    if (tab < 0 || std::size_t(tab) >= fTitleLists.size())
        return;
    // seen starts from what out already holds, so repeated calls into one vector never duplicate a
    // title.
    std::unordered_set<const tTitleData*> seen(out.begin(), out.end());
    const std::string wantedName = UTF8(name);
    const std::string wantedID = UTF8(id);
    for (tTitleData* title : fTitleLists[std::size_t(tab)])
    {
        if (title == nullptr)
            continue;
        // A non-empty id selects the BOOK_PAGEVALE_ID comparison, and name is then ignored.
        const bool match =
            id.mIsEmpty() ? qstricmp(UTF8(title->mGetData(tTitleData::Comic_Title)).c_str(),
                                     wantedName.c_str()) == 0
                          : qstricmp(UTF8(title->mGetData(tTitleData::BOOK_PAGEVALE_ID)).c_str(),
                                     wantedID.c_str()) == 0;
        if (!match || (onlyValidRating && !mIsRatingValid(title->mGetData(tTitleData::Rating))))
            continue;
        mAppendTitleOrStack(title, out, seen);
    }
}

// Suggestions

void tComicDisplayBase::mAddSuggestions(const std::vector<std::vector<tString>>& rows,
                                        eSortTitleMode mode)
{
    // At most kMaxSuggestionsPerSearch new items per call. The cap is checked before each cell,
    // and only items the field accepts count toward it.
    const std::string term = UTF8(fSearchTerm);
    if (term.empty())
        return;
    unsigned long added = 0;
    for (const std::vector<tString>& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
        {
            if (added >= kMaxSuggestionsPerSearch)
                return;
            const std::string value = LowerUTF8(row[c]);
            const std::size_t at = value.find(term);
            // Only the first occurrence is tested, and it must begin the value or follow a blank.
            // For term "man", "iron man" passes (a blank before index 5), while "batman" fails (a
            // 't' before index 3).
            if (at == std::string::npos || (at > 0 && !IsBlank(value[at - 1])))
                continue;
            // A whole-value column suggests the whole lowered value. A list column suggests just
            // the item holding the match. Example: "jim lee, scott williams" with term "scott" has
            // at 9 and the ',' at 7, so start is 8; with no delimiter after it, the text is "
            // scott williams", and dropping the one leading blank gives "scott williams".
            std::string text = value;
            if (IsListColumn(mode, c))
            {
                const std::size_t before =
                    at > 0 ? value.find_last_of(",|", at - 1) : std::string::npos;
                const std::size_t start = before == std::string::npos ? 0 : before + 1;
                const std::size_t after = value.find_first_of(",|", at + term.size());
                text = value.substr(start,
                                    after == std::string::npos ? std::string::npos : after - start);
                if (!text.empty() && IsBlank(text[0]))
                    text.erase(0, 1);
            }
            const tString suggestion = FromUTF8(text);
            // Text the field already holds is skipped, so repeated keystrokes do not stack
            // duplicates.
            if (fSearchField->mIsTextUnique(suggestion))
            {
                fSearchField->mAddItem(suggestion);
                ++added;
            }
        }
}

// Narrowing

void tComicDisplayBase::mRefineSearchResults(const tString& term)
{
    // Index 0 is the root, which carries no search term, so it is skipped. Labels are lowered to
    // match the lowered term. The loop stops after the first label equal to term; if none is
    // equal, every breadcrumb narrows. With crumbs "marvel", "spider-man", "horror" and term
    // "spider-man", a result must contain both "marvel" and "spider-man".
    if (fTunnelHistory == nullptr)
        return;
    std::vector<tString> labels;
    for (unsigned long i = 1; i < fTunnelHistory->mGetControlCount(); ++i)
    {
        auto* crumb = dynamic_cast<tButton*>(fTunnelHistory->mGetControlAt(i));
        if (crumb == nullptr)
            continue;
        labels.push_back(Lower(crumb->mGetLabel()));
        if (SameText(labels.back(), term))
            break;
    }
    for (const tString& label : labels)
        mRefineSearchResults(label, fSearchResults);
}

// wanted is not lowered here, while every value is. A term with capitals therefore matches
// nothing, and the callers pass lowered text.
void tComicDisplayBase::mRefineSearchResults(const tString& term, std::vector<tTitleData*>& results)
{
    if (term.mIsEmpty() || results.empty())
        return;
    const std::string wanted = UTF8(term);
    const auto contains = [&wanted](const tString& value)
    { return LowerUTF8(value).find(wanted) != std::string::npos; };
    std::vector<tTitleData*> kept;
    std::vector<tString> values;
    for (tTitleData* title : results)
    {
        if (title == nullptr)
            continue;
        // Title and publisher are tried first. The four list attributes are fetched one by one
        // only until a match is found, reusing one vector.
        bool match = contains(title->mGetData(tTitleData::Comic_Title)) ||
                     contains(title->mGetData(tTitleData::PUBLISHER));
        for (int list = 0; list < 4 && !match; ++list)
        {
            values.clear();
            switch (list)
            {
            case 0:
                title->mGetWriters(values);
                break;
            case 1:
                title->mGetArtists(values);
                break;
            case 2:
                title->mGetGenres(values);
                break;
            default:
                title->mGetAssociations(values);
                break;
            }
            for (const tString& value : values)
                if (contains(value))
                {
                    match = true;
                    break;
                }
        }
        // Null titles and titles with a filtered-out rating are dropped as well. The kept titles
        // keep their order, and the swap replaces the caller's vector.
        if (match && mIsRatingValid(title->mGetData(tTitleData::Rating)))
            kept.push_back(title);
    }
    results.swap(kept);
}

// Typing and running the search

void tComicDisplayBase::mHandleSearchTermChange(void*, tUINotifyEventArgs*)
{
    // Both controls are required. Text equal to the current term does nothing. A changed term
    // re-queries suggestions only, which clears the results and so ends any active search.
    // Clearing the field instead clicks the control named DoShowOnly.
    if (fSearchField == nullptr || fSearchTextEntry == nullptr)
        return;
    const tString text = Lower(fSearchTextEntry->mGetTextAsString());
    if (SameText(text, fSearchTerm))
        return;
    fSearchTerm = text;
    if (fSearchTerm.mIsEmpty())
        mClickControlNamed("DoShowOnly");
    else
        mObtainSearchResults(true, fSortByMode, false);
}

void tComicDisplayBase::mHandleGoSearchButton(void*, tUINotifyEventArgs*)
{
    if (fSearchTextEntry == nullptr)
        return;
    // There is no sameness check here, so pressing go re-runs the same term. The page is saved
    // before it is reset to 0, so the view shows page 0 of the results. The buttons count the
    // results, or the valid titles when nothing matched.
    fSearchTerm = Lower(fSearchTextEntry->mGetTextAsString());
    mObtainSearchResults(false, fSortByMode, false);
    fSavedPage = int32_t(mGetCurrentPage());
    mSetCurrentPage(0);
    mUpdateTitleInformation();
    mUpdatePageButtons(!fSearchResults.empty() ? fSearchResults.size()
                                               : mGetTotalTitlesWithValidRating());
}

// Links and breadcrumbs

void tComicDisplayBase::mFollowButtonLink(const tString& label)
{
    // An empty label, from the root, clears the term. The query then returns with no results, and
    // the saved page comes back.
    fSearchTerm = Lower(label);
    mObtainSearchResults(false, fSortByMode, true);
    if (fSearchTerm.mIsEmpty())
        mSetCurrentPage(fSavedPage);
    else
    {
        // The page is saved only while the trail holds the root and one breadcrumb. A deeper link
        // then keeps the page saved on the first one.
        if (fTunnelHistory != nullptr && fTunnelHistory->mGetControlCount() == 2)
            fSavedPage = int32_t(mGetCurrentPage());
        mSetCurrentPage(0);
    }
    mUpdateTitleInformation();
    // The buttons follow the pages of what is now shown.
    mUpdatePageButtons(mGetTotalTitlesWithValidRating());
}

void tComicDisplayBase::mHandleButtonLink(void* sender, tUINotifyEventArgs* args)
{
    // The crumb is added before following, so the narrowing sees the new breadcrumb and the
    // two-control test counts it.
    auto* button = dynamic_cast<tButton*>(mSenderControl(sender, args));
    if (button == nullptr)
        return;
    const tString label = button->mGetLabel();
    mAddToTunnelHistory(label);
    mFollowButtonLink(label);
}

void tComicDisplayBase::mAddToTunnelHistory(const tString& label)
{
    if (fTunnelHistory == nullptr)
        return;
    // The root is checked too, and a label already present is not added again. Visibility is
    // recomputed in both cases.
    bool present = false;
    for (unsigned long i = 0; i < fTunnelHistory->mGetControlCount() && !present; ++i)
        if (auto* crumb = dynamic_cast<tButton*>(fTunnelHistory->mGetControlAt(i)))
            present = SameText(crumb->mGetLabel(), label);
    if (!present)
    {
        auto* crumb = new tButton();
        // The skin first: the caption made by the label takes its font.
        crumb->mSetSkin(tString(kTunnelHistoryItemSkin));
        crumb->mSetLabel(label);
        crumb->fClickEvent.mAddHandler<tComicDisplayBase>(
            this, &tComicDisplayBase::mHandleTunnelHistoryButton);
        // The tag is the crumb's index in the trail; mHandleTunnelHistoryButton treats tag 0 as
        // the root and any higher tag as a term.
        crumb->mSetTag(long(fTunnelHistory->mGetControlCount()));
        fTunnelHistory->mAddControl(crumb);
    }
    mSetButtonLinkVisibility();
}

void tComicDisplayBase::mHandleTunnelHistoryButton(void* sender, tUINotifyEventArgs* args)
{
    auto* button = dynamic_cast<tButton*>(mSenderControl(sender, args));
    if (button == nullptr)
        return;
    // The search is followed before the crumbs are removed. The narrowing stops at the clicked
    // label, so the later crumbs do not affect it.
    mFollowButtonLink(button->mGetTag() > 0 ? button->mGetLabel() : tString());
    if (fTunnelHistory == nullptr)
        return;
    // The later breadcrumbs go, newest first; the root never does.
    unsigned long clicked = 0;
    // A button not found leaves clicked equal to the count, and nothing is removed. With five
    // controls and the third clicked (index 2), indices 4 and then 3 are removed and deleted.
    while (clicked < fTunnelHistory->mGetControlCount() &&
           fTunnelHistory->mGetControlAt(clicked) != button)
        ++clicked;
    for (unsigned long i = fTunnelHistory->mGetControlCount(); i-- > clicked + 1;)
    {
        if (i == 0)
            break;
        tUIControl* crumb = fTunnelHistory->mGetControlAt(i);
        fTunnelHistory->mRemoveControl(crumb);
        delete crumb;
    }
    mSetButtonLinkVisibility();
}

void tComicDisplayBase::mSetButtonLinkVisibility()
{
    // With only the root there is nothing to fold. A zero or negative room leaves every visibility
    // as it was.
    if (fTunnelHistory == nullptr || fTunnelHistory->mGetControlCount() < 2)
        return;
    tUIControl* parent = fTunnelHistory->mGetParent();
    tUIControl* root = fTunnelHistory->mGetControlAt(0);
    if (parent == nullptr)
        return;
    const long parentWidth = parent->mGetActualWidth(true);
    const long parentHeight = parent->mGetActualHeight(true);
    const tUIThickness rootMargin = root->mGetMargin();
    // Example: a parent 600 wide and a root 100 wide with margins 5 and 5 give a room of 490.
    const long room = parentWidth - root->mGetDesiredWidth(parentWidth, parentHeight) -
                      long(rootMargin.fLeft) - long(rootMargin.fRight);
    if (room <= 0)
        return;
    // The newest breadcrumbs that fit stay; the older ones fold away, and come
    // back once there is room for them again.
    long used = 0;
    bool full = false;
    // With widths of 200, 180 and 150, newest first, and a room of 490, the first two show (380).
    // The third would reach 530, so it collapses, and once full every older crumb collapses too,
    // however narrow. The newest always shows, even when it alone is wider than the room.
    for (unsigned long i = fTunnelHistory->mGetControlCount(); i-- > 1;)
    {
        tUIControl* crumb = fTunnelHistory->mGetControlAt(i);
        const tUIThickness margin = crumb->mGetMargin();
        const long width =
            crumb->mGetDesiredWidth(room, parentHeight) + long(margin.fLeft) + long(margin.fRight);
        const bool newest = i + 1 == fTunnelHistory->mGetControlCount();
        if (!full && (newest || used + width <= room))
        {
            used += width;
            crumb->mSetVisibility(kVisibilityVisible);
        }
        else
        {
            full = true;
            crumb->mSetVisibility(kVisibilityCollapsed);
        }
    }
}
