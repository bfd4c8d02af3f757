#include "StringsAndText/NaturalSort.h"

#include "StringsAndText/qUnicode.h"
#include "StringsAndText/tString.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// Both texts are read in place, chunk by chunk, without copies:
//   numeric chunk  a digit, or a '+', '-' or '.' that a digit, point or
//                  separator follows (or that ends the text); then digits, one
//                  decimal point, and ',' as a thousands separator (the first
//                  after at most 3 more digits, later ones exactly 3 apart)
//   text chunk     anything else, up to the next digit
// Numbers compare by exact decimal value (leading zeros, separators and
// trailing fraction zeros do not count, nor does the sign of zero).

namespace
{

// Reading position in a storage of fixed-width units.
template <class Unit>
struct tUnitCursor
{
    const Unit* p;
    const Unit* end;

    bool atEnd() const { return p >= end; }
    uint32_t value() const { return uint32_t(*p); }
    void next() { ++p; }
};

// UTF-8 storage, read as UTF-16 units the way the string decodes it (a
// four-byte sequence is a surrogate pair), so that every storage orders alike.
struct tUTF8Cursor
{
    const unsigned char* p;
    const unsigned char* end;
    bool secondHalf = false;

    bool atEnd() const { return p >= end; }
    size_t width() const
    {
        size_t n = *p < 0x80 ? 1 : qUTF8SequenceLength(*p);
        return n <= size_t(end - p) ? n : 1; // never read past the text
    }
    uint32_t value() const
    {
        if (*p < 0x80 || width() == 1)
            return *p;
        uint32_t first = 0, second = 0;
        qUTF8DecodeSequence(p, first, second);
        return secondHalf ? second : first;
    }
    void next()
    {
        size_t n = width();
        if (n == 4 && !secondHalf)
        {
            secondHalf = true;
            return;
        }
        secondHalf = false;
        p += n;
    }
};

inline bool IsDigit(uint32_t c)
{
    return c - '0' < 10;
}

// Characters that only numeric chunks hold besides digits.
inline bool IsNumberMark(uint32_t c)
{
    return c == '+' || c == '-' || c == '.' || c == ',';
}

enum class eChunk
{
    kEnd,
    kText,
    kNumber,
};

template <class Cursor>
eChunk KindOf(const Cursor& c)
{
    if (c.atEnd())
        return eChunk::kEnd;
    uint32_t first = c.value();
    if (IsDigit(first))
        return eChunk::kNumber;
    if (first != '+' && first != '-' && first != '.')
        return eChunk::kText;
    // A lone sign or point stays a number only before a digit, a point (signs),
    // a separator (signs) or the end of the text.
    Cursor after = c;
    after.next();
    if (after.atEnd())
        return eChunk::kNumber;
    uint32_t next = after.value();
    if (IsDigit(next) || (first != '.' && (next == '.' || next == ',')))
        return eChunk::kNumber;
    return eChunk::kText;
}

// What decides the value of a numeric chunk.
template <class Cursor>
struct tNumber
{
    bool negative = false;
    bool nonZero = false;
    long integerDigits = 0; // significant digits before the point
    Cursor firstDigit;      // the first of them
    bool hasPoint = false;
    Cursor fraction; // the digits after the point run to end
    Cursor end;
};

template <class Cursor>
tNumber<Cursor> TakeNumber(Cursor& c)
{
    tNumber<Cursor> n{false, false, 0, c, false, c, c};
    uint32_t first = c.value();
    n.negative = first == '-';
    long digitsAfterFirst = 0;
    long digitsSinceComma = 0;
    bool sawComma = false;
    for (bool isFirst = true; !c.atEnd(); isFirst = false)
    {
        uint32_t ch = c.value();
        if (IsDigit(ch))
        {
            if (n.hasPoint)
                n.nonZero |= ch != '0';
            else if (n.integerDigits > 0 || ch != '0')
            {
                if (n.integerDigits++ == 0)
                    n.firstDigit = c;
                n.nonZero = true;
            }
            if (!isFirst)
            {
                ++digitsAfterFirst;
                ++digitsSinceComma;
            }
        }
        else if (ch == '.' && !n.hasPoint)
        {
            n.hasPoint = true;
            c.next();
            n.fraction = c;
            continue;
        }
        else if (ch == ',' && !n.hasPoint &&
                 (sawComma ? digitsSinceComma == 3 : digitsAfterFirst <= 3))
        {
            sawComma = true;
            digitsSinceComma = 0;
        }
        else if (!isFirst)
            break;
        c.next();
    }
    n.end = c;
    return n;
}

template <class A, class B>
int CompareMagnitudes(const tNumber<A>& a, const tNumber<B>& b)
{
    if (a.integerDigits != b.integerDigits)
        return a.integerDigits < b.integerDigits ? -1 : 1;
    A x = a.firstDigit;
    B y = b.firstDigit;
    for (long n = a.integerDigits; n > 0; --n, x.next(), y.next())
    {
        while (!IsDigit(x.value())) // separators between the digits
            x.next();
        while (!IsDigit(y.value()))
            y.next();
        if (x.value() != y.value())
            return x.value() < y.value() ? -1 : 1;
    }
    // Fractions digit by digit; a missing digit is 0.
    A fx = a.fraction;
    B fy = b.fraction;
    while (true)
    {
        bool moreX = a.hasPoint && fx.p < a.end.p;
        bool moreY = b.hasPoint && fy.p < b.end.p;
        if (!moreX && !moreY)
            return 0;
        uint32_t dx = moreX ? fx.value() : '0';
        uint32_t dy = moreY ? fy.value() : '0';
        if (dx != dy)
            return dx < dy ? -1 : 1;
        if (moreX)
            fx.next();
        if (moreY)
            fy.next();
    }
}

template <class A, class B>
int CompareNumbers(A& a, B& b)
{
    tNumber<A> x = TakeNumber(a);
    tNumber<B> y = TakeNumber(b);
    bool negX = x.negative && x.nonZero;
    bool negY = y.negative && y.nonZero;
    if (negX != negY)
        return negX ? -1 : 1;
    int m = CompareMagnitudes(x, y);
    return negX ? -m : m;
}

// Two text chunks from where both stand (their start, or the same place inside
// them) to the next digit: -1, 1, or 0 with both cursors past the chunks.
template <class A, class B>
int CompareTexts(A& a, B& b)
{
    while (!a.atEnd() && !b.atEnd())
    {
        uint32_t x = a.value();
        uint32_t y = b.value();
        if (x != y || IsDigit(x))
        {
            bool endX = IsDigit(x);
            bool endY = IsDigit(y);
            if (endX || endY)
                return endX && endY ? 0 : endX ? -1 : 1;
            return x < y ? -1 : 1;
        }
        a.next();
        b.next();
    }
    bool endX = a.atEnd() || IsDigit(a.value());
    bool endY = b.atEnd() || IsDigit(b.value());
    return endX && endY ? 0 : endX ? -1 : 1;
}

// A number against text sorts where the digit '0' would (no text chunk starts
// with a digit, so the two never tie); the end of a text is empty text.
template <class Cursor>
int NumberAgainstText(const Cursor& text)
{
    return (text.atEnd() || text.value() < '0') ? 1 : -1;
}

template <class A, class B>
bool NaturalLess(A a, B b, bool insideText)
{
    if (insideText)
    {
        int order = CompareTexts(a, b);
        if (order != 0)
            return order < 0;
    }
    while (true)
    {
        eChunk x = KindOf(a);
        eChunk y = KindOf(b);
        int order;
        if (x == eChunk::kNumber && y == eChunk::kNumber)
            order = CompareNumbers(a, b);
        else if (x == eChunk::kNumber)
            order = NumberAgainstText(b);
        else if (y == eChunk::kNumber)
            order = -NumberAgainstText(a);
        else if (x == eChunk::kEnd || y == eChunk::kEnd)
            return x == eChunk::kEnd && y != eChunk::kEnd;
        else
            order = CompareTexts(a, b);
        if (order != 0)
            return order < 0;
    }
}

// Units the two texts share from the start.
template <class Unit>
size_t CommonPrefix(const Unit* a, size_t na, const Unit* b, size_t nb)
{
    size_t n = na < nb ? na : nb;
    size_t i = 0;
    if constexpr (sizeof(Unit) == 1 && std::endian::native == std::endian::little)
    {
        for (; n - i >= 8; i += 8)
        {
            uint64_t x, y;
            std::memcpy(&x, a + i, 8);
            std::memcpy(&y, b + i, 8);
            if (x != y)
                return i + size_t(std::countr_zero(x ^ y) / 8);
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// Texts in the same fixed-width storage: the shared start is skipped at memory
// speed. Chunks that lie wholly inside it are equal; the comparison resumes at
// the last character that can only belong to a text chunk, where both texts
// are in the same text chunk, or at the start.
template <class Unit>
bool NaturalLessSameWidth(const Unit* a, size_t na, const Unit* b, size_t nb)
{
    size_t r = CommonPrefix(a, na, b, nb);
    while (r > 0 && (IsDigit(uint32_t(a[r - 1])) || IsNumberMark(uint32_t(a[r - 1]))))
        --r;
    return NaturalLess(tUnitCursor<Unit>{a + r, a + na}, tUnitCursor<Unit>{b + r, b + nb}, r > 0);
}

// The text of a string in its current storage, without converting it.
struct tStorage
{
    eStringEncodingTypes encoding = kStringEncodingChar;
    const void* data = nullptr;
    size_t units = 0;
};

tStorage StorageOf(const tString& s)
{
    tStorage out;
    size_t bytes = s.mGetByteLength();
    if (bytes == 0)
        return out; // asking an empty string for its buffer could allocate
    out.encoding = s.mGetEncoding();
    switch (out.encoding)
    {
    case kStringEncodingUTF8:
        out.data = s.mUTF8Str();
        out.units = bytes;
        break;
    case kStringEncodingWide:
        out.data = s.mWideStr();
        out.units = bytes / 2;
        break;
    case kStringEncodingUCS4:
        out.data = s.mUCS4Str();
        out.units = bytes / sizeof(wchar_t);
        break;
    default:
        out.encoding = kStringEncodingChar;
        out.data = s.mCharStr();
        out.units = bytes;
        break;
    }
    return out;
}

template <class F>
auto WithCursor(const tStorage& s, F f)
{
    switch (s.encoding)
    {
    case kStringEncodingUTF8:
    {
        auto p = static_cast<const unsigned char*>(s.data);
        return f(tUTF8Cursor{p, p + s.units});
    }
    case kStringEncodingWide:
    {
        auto p = static_cast<const unsigned short*>(s.data);
        return f(tUnitCursor<unsigned short>{p, p + s.units});
    }
    case kStringEncodingUCS4:
    {
        auto p = static_cast<const wchar_t*>(s.data);
        return f(tUnitCursor<wchar_t>{p, p + s.units});
    }
    default:
    {
        auto p = static_cast<const unsigned char*>(s.data);
        return f(tUnitCursor<unsigned char>{p, p + s.units});
    }
    }
}

// File-name order of two texts: -1, 0 or 1. A digit against any other
// character compares by code, which places every digit run alike, since the
// digits are one block of codes.
template <class A, class B>
int FileNameOrder(A a, B b)
{
    while (!a.atEnd() && !b.atEnd())
    {
        const uint32_t x = a.value();
        const uint32_t y = b.value();
        if (!IsDigit(x) || !IsDigit(y))
        {
            if (x != y)
                return x < y ? -1 : 1;
            a.next();
            b.next();
            continue;
        }
        while (!a.atEnd() && a.value() == '0')
            a.next();
        while (!b.atEnd() && b.value() == '0')
            b.next();
        // The significant digits: the longer run is the larger number, else
        // the first unequal digit decides.
        A endA = a;
        B endB = b;
        size_t digitsA = 0, digitsB = 0;
        for (; !endA.atEnd() && IsDigit(endA.value()); endA.next())
            ++digitsA;
        for (; !endB.atEnd() && IsDigit(endB.value()); endB.next())
            ++digitsB;
        if (digitsA != digitsB)
            return digitsA < digitsB ? -1 : 1;
        for (; digitsA > 0; --digitsA, a.next(), b.next())
            if (a.value() != b.value())
                return a.value() < b.value() ? -1 : 1;
    }
    return a.atEnd() ? (b.atEnd() ? 0 : -1) : 1;
}

// Names of one archive share long beginnings ("Book/Chapter 1/page "). Two
// byte storages skip their common ASCII beginning (the same codes in either),
// less any digits it ends in, which belong to a run still to be compared.
void SkipCommonBeginning(tStorage& x, tStorage& y)
{
    const auto isBytes = [](const tStorage& s)
    { return s.encoding == kStringEncodingChar || s.encoding == kStringEncodingUTF8; };
    if (!isBytes(x) || !isBytes(y))
        return;
    const auto* p = static_cast<const unsigned char*>(x.data);
    const auto* q = static_cast<const unsigned char*>(y.data);
    const size_t most = std::min(x.units, y.units);
    size_t n = 0;
    while (n < most && p[n] == q[n] && p[n] < 0x80)
        ++n;
    while (n > 0 && IsDigit(p[n - 1]))
        --n;
    x.data = p + n;
    x.units -= n;
    y.data = q + n;
    y.units -= n;
}

} // namespace

bool FileNameSortCompare(const tString& a, const tString& b)
{
    tStorage x = StorageOf(a);
    tStorage y = StorageOf(b);
    SkipCommonBeginning(x, y);
    const int order = WithCursor(
        x, [&](auto cx) { return WithCursor(y, [&](auto cy) { return FileNameOrder(cx, cy); }); });
    return order != 0 ? order < 0 : a < b;
}

bool NaturalSortCompare(const tString& a, const tString& b)
{
    tStorage x = StorageOf(a);
    tStorage y = StorageOf(b);
    if (x.encoding == y.encoding)
    {
        switch (x.encoding)
        {
        case kStringEncodingChar:
            return NaturalLessSameWidth(static_cast<const unsigned char*>(x.data), x.units,
                                        static_cast<const unsigned char*>(y.data), y.units);
        case kStringEncodingWide:
            return NaturalLessSameWidth(static_cast<const unsigned short*>(x.data), x.units,
                                        static_cast<const unsigned short*>(y.data), y.units);
        default:
            break;
        }
    }
    return WithCursor(x,
                      [&](auto cx) {
                          return WithCursor(y, [&](auto cy) { return NaturalLess(cx, cy, false); });
                      });
}
