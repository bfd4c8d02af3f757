#pragma once

// Test texts for the token classes in either character width, each in a heap
// block of exactly its length (no terminator), so that AddressSanitizer
// reports any read past the view.

#include <cstring>
#include <memory>
#include <string>

template <class Char>
class tExactText
{
public:
    explicit tExactText(const std::string& text) : fLength(long(text.size()))
    {
        fData = std::make_unique<Char[]>(text.size() ? text.size() : 1);
        for (size_t i = 0; i < text.size(); ++i)
            fData[i] = static_cast<Char>(static_cast<unsigned char>(text[i]));
    }
    const Char* data() const { return fData.get(); }
    long size() const { return fLength; }

private:
    std::unique_ptr<Char[]> fData;
    long fLength;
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
