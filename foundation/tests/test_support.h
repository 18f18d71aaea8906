// Small helpers for the foundation tests: owning references and string conversions.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/strings/mutable_strings.h"
#include "foundation/strings/strings.h"

// Holds one reference and releases it at the end of the scope.
template <typename T> class Owned
{
  public:
    Owned() = default;
    explicit Owned(T *value) : m_value(value) {}
    Owned(Owned &&other) noexcept : m_value(other.m_value) { other.m_value = nullptr; }
    Owned(const Owned &) = delete;
    Owned &operator=(const Owned &) = delete;
    ~Owned() { RyValueRelease(m_value); }

    T *get() const { return m_value; }
    operator T *() const { return m_value; }
    T *operator->() const { return m_value; }
    // The slot an out-parameter writes into.
    T *&out()
    {
        RyValueRelease(m_value);
        m_value = nullptr;
        return m_value;
    }

  private:
    T *m_value = nullptr;
};

inline Owned<RyString> MakeString(const std::u16string &text)
{
    Owned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

inline Owned<RyString> MakeNative(const std::string &text)
{
    Owned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

inline Owned<RyString> MakeMutable(const std::u16string &text)
{
    Owned<RyString> string;
    EXPECT_TRUE(RyStringCreateMutable(0, string.out()));
    EXPECT_TRUE(RyStringAppendChars(string, text.data(), uint32_t(text.size())));
    return string;
}

// The UTF-16 text of a string, read unit by unit without changing its storage.
inline std::u16string TextOf(RyStringRef string)
{
    std::u16string text;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        text += RyStringGetCharAtIndex(string, i);
    return text;
}
