// Building compiled drawings by hand: arguments and opcodes are collected separately and
// joined under the header.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

// Only the order within each of the two runs matters: Op({13}).Args(...) and Args(...).Op({13})
// give the same bytes.
class DrawingBytes
{
  public:
    DrawingBytes &Op(std::initializer_list<uint8_t> bytes)
    {
        for (uint8_t byte : bytes)
            m_ops.push_back(byte);
        return *this;
    }
    DrawingBytes &Args(std::initializer_list<float> values)
    {
        for (float value : values)
            m_args.push_back(value);
        return *this;
    }
    DrawingBytes &Arg(float value)
    {
        m_args.push_back(value);
        return *this;
    }
    // Each run is preceded by its count, so RedFill alone, with four numbers and four opcode
    // bytes, makes 20 + 16 + 4 = 40 bytes.
    std::vector<uint8_t> Bytes(float width = 100, float height = 100) const
    {
        std::vector<uint8_t> out{'V', 'N', 'D', 0};
        Put(out, width);
        Put(out, height);
        Put(out, uint32_t(m_args.size()));
        for (float a : m_args)
            Put(out, a);
        Put(out, uint32_t(m_ops.size()));
        out.insert(out.end(), m_ops.begin(), m_ops.end());
        return out;
    }

  private:
    // Writes sizeof(T) bytes in the host's order. The counts are cast to uint32_t before the call,
    // as a size_t could write eight bytes and shift all that follows.
    template <typename T> static void Put(std::vector<uint8_t> &out, T value)
    {
        uint8_t bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        for (uint8_t byte : bytes)
            out.push_back(byte);
    }
    std::vector<uint8_t> m_ops;
    std::vector<float> m_args;
};
