#pragma once

// Test texts for the token classes in either character width, each in a heap
// block of exactly its length (no terminator), so that AddressSanitizer
// reports any read past the view.

#include <string>
#include <vector>

template <class Char>
class tExactText
{
public:
    explicit tExactText(const std::string& text)
    {
        fData.reserve(text.size() ? text.size() : 1);
        for (unsigned char c : text)
            fData.push_back(static_cast<Char>(c));
        fLength = long(text.size());
    }
    const Char* data() const { return fData.data(); }
    long size() const { return fLength; }

private:
    std::vector<Char> fData; // sized exactly: no spare capacity to read into
    long fLength = 0;
};

// A terminated copy of text in the given width.
template <class Char>
std::basic_string<Char> Terminated(const std::string& text)
{
    std::basic_string<Char> out;
    for (unsigned char c : text)
        out.push_back(static_cast<Char>(c));
    return out;
}

template <class Token>
std::string TextOf(const Token& token)
{
    std::string out;
    for (long i = 0; i < token.mGetLength(); ++i)
        out.push_back(static_cast<char>(token.mGetText()[i]));
    return out;
}
