// A running fingerprint of rows, fed field by field as they stand in a statement
// (RowReader::AddRowTo): 128 bits, so that rows that differ in any field, in their order or in
// their number leave a different value. It tells rows apart as a checksum does; it need not
// withstand anyone making rows to collide on purpose. The print of no rows is zero; a print lives
// in memory only, so its form may change from one version to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct RowPrint {
    uint64_t A = 0;
    uint64_t B = 0;

    bool operator==(const RowPrint &other) const = default;

    // One row's words: two lanes take the words in turn (each lane's step is one to one in the
    // lane for a given word, and in the word for a given lane), so that the two chains run side
    // by side; End folds them into a print, after the rows before, so that rows in another order
    // fold otherwise.
    class Row {
    public:
        void Add(uint64_t word)
        {
            const uint64_t next = Round(m_v0, word);
            m_v0 = m_v1;
            m_v1 = next;
        }
        // The bytes word by word, the last few read as one word of their own: the caller adds
        // their length first, and for a given length the last word tells the bytes apart.
        void AddBytes(const char *p, size_t n)
        {
            for (; n >= 8; p += 8, n -= 8)
                Add(Read<uint64_t>(p));
            // Loads of a fixed width (two that overlap for 4 to 7 bytes) rather than a copy of a
            // varying length, which the load after it would wait for.
            if (n >= 4)
                Add(uint64_t(Read<uint32_t>(p)) | uint64_t(Read<uint32_t>(p + n - 4)) << 32);
            else if (n > 0)
                Add(uint64_t(uint8_t(p[0])) << 16 | uint64_t(uint8_t(p[n / 2])) << 8 | uint8_t(p[n - 1]));
        }
        void End(RowPrint &into) const
        {
            const uint64_t a = Merge(Merge(Merge(into.A + kP5, m_v0), m_v1), into.B);
            const uint64_t b = Merge(Merge(Merge(into.B ^ kP4, m_v1), m_v0), into.A);
            into.A = Avalanche(a);
            into.B = Avalanche(b ^ Rotl(a, 29));
        }

    private:
        uint64_t m_v0 = kP1 + kP2;
        uint64_t m_v1 = kP2;
    };

private:
    static constexpr uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full, kP3 = 0x165667B19E3779F9ull,
                              kP4 = 0x85EBCA77C2B2AE63ull, kP5 = 0x27D4EB2F165667C5ull;
    template <class T>
    static T Read(const char *p)
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static uint64_t Rotl(uint64_t v, int r) { return (v << r) | (v >> (64 - r)); }
    static uint64_t Round(uint64_t lane, uint64_t word) { return Rotl(lane + word * kP2, 31) * kP1; }
    static uint64_t Merge(uint64_t acc, uint64_t lane) { return (acc ^ Round(0, lane)) * kP1 + kP4; }
    // Spreads every bit over the whole.
    static uint64_t Avalanche(uint64_t h)
    {
        h ^= h >> 33;
        h *= kP2;
        h ^= h >> 29;
        h *= kP3;
        return h ^ (h >> 32);
    }
};
