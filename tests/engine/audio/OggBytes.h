#pragma once
// Builds a tiny but valid Ogg Vorbis file image for the decoder tests: a
// stream (mono unless asked) with one two-entry codebook, a floor of type 1 and audio
// packets whose floors are all unused, so it decodes to silence of a known
// length (the last page's granule position).

#include <cstdint>
#include <string>
#include <vector>

namespace fc::test {

// Packs values least significant bit first, the order of Vorbis headers.
class BitWriter {
public:
    void Put(uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) {
            if (used_ == 0) bytes_.push_back(0);
            if ((value >> i) & 1u) bytes_.back() = static_cast<uint8_t>(bytes_.back() | (1u << used_));
            used_ = (used_ + 1) % 8;
        }
    }
    std::vector<uint8_t> Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};

inline void PutHeaderStart(BitWriter& w, uint32_t type) {
    w.Put(type, 8);
    for (char c : std::string("vorbis")) w.Put(static_cast<uint8_t>(c), 8);
}

inline std::vector<uint8_t> IdentificationPacket(uint32_t rate, uint32_t channels) {
    BitWriter w;
    PutHeaderStart(w, 1);
    w.Put(0, 32);       // version
    w.Put(channels, 8);
    w.Put(rate, 32);
    w.Put(0, 32);       // bit rates: maximum, nominal, minimum
    w.Put(0, 32);
    w.Put(0, 32);
    w.Put(8, 4);        // short block 256
    w.Put(8, 4);        // long block 256
    w.Put(1, 8);        // framing
    return w.Bytes();
}

inline std::vector<uint8_t> CommentPacket() {
    BitWriter w;
    PutHeaderStart(w, 3);
    w.Put(0, 32);  // vendor length
    w.Put(0, 32);  // comment count
    w.Put(1, 8);   // framing
    return w.Bytes();
}

inline std::vector<uint8_t> SetupPacket() {
    BitWriter w;
    PutHeaderStart(w, 5);
    w.Put(0, 8);          // one codebook
    w.Put(0x564342, 24);  // its sync pattern
    w.Put(1, 16);         // dimensions
    w.Put(2, 24);         // entries
    w.Put(0, 1);          // not ordered
    w.Put(0, 1);          // not sparse
    w.Put(0, 5);          // entry 0: length 1
    w.Put(0, 5);          // entry 1: length 1
    w.Put(0, 4);          // no lookup
    w.Put(0, 6);          // one time-domain entry
    w.Put(0, 16);
    w.Put(0, 6);          // one floor
    w.Put(1, 16);         // of type 1
    w.Put(0, 5);          // no partitions
    w.Put(0, 2);          // multiplier 1
    w.Put(8, 4);          // range bits
    w.Put(0, 6);          // one residue
    w.Put(0, 16);         // of type 0
    w.Put(0, 24);         // begin
    w.Put(0, 24);         // end
    w.Put(0, 24);         // partition size 1
    w.Put(0, 6);          // one classification
    w.Put(0, 8);          // class book 0
    w.Put(0, 3);          // no cascade
    w.Put(0, 1);
    w.Put(0, 6);          // one mapping
    w.Put(0, 16);         // of type 0
    w.Put(0, 1);          // one submap
    w.Put(0, 1);          // no coupling
    w.Put(0, 2);          // reserved
    w.Put(0, 8);          // submap: unused time entry, floor 0, residue 0
    w.Put(0, 8);
    w.Put(0, 8);
    w.Put(0, 6);          // one mode
    w.Put(0, 1);          // short blocks
    w.Put(0, 16);         // window type
    w.Put(0, 16);         // transform type
    w.Put(0, 8);          // mapping 0
    w.Put(1, 1);          // framing
    return w.Bytes();
}

inline uint32_t OggCrc(const std::vector<uint8_t>& page) {
    uint32_t crc = 0;
    for (uint8_t byte : page) {
        crc ^= static_cast<uint32_t>(byte) << 24;
        for (int i = 0; i < 8; ++i) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

inline void AppendPage(std::vector<uint8_t>& out, const std::vector<std::vector<uint8_t>>& packets,
                       uint8_t flags, uint64_t granule, uint32_t sequence) {
    std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, flags};
    for (int i = 0; i < 8; ++i) page.push_back(static_cast<uint8_t>(granule >> (8 * i)));
    for (uint32_t v : {0x46435453u, sequence, 0u}) {  // serial, sequence, crc (filled below)
        for (int i = 0; i < 4; ++i) page.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> lacing;
    for (const auto& p : packets) {
        size_t left = p.size();
        while (left >= 255) {
            lacing.push_back(255);
            left -= 255;
        }
        lacing.push_back(static_cast<uint8_t>(left));
    }
    page.push_back(static_cast<uint8_t>(lacing.size()));
    page.insert(page.end(), lacing.begin(), lacing.end());
    for (const auto& p : packets) page.insert(page.end(), p.begin(), p.end());
    uint32_t crc = OggCrc(page);
    for (int i = 0; i < 4; ++i) page[22 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
    out.insert(out.end(), page.begin(), page.end());
}

// `packets` audio packets of 256-sample blocks; the stream ends at `frames`.
inline std::vector<uint8_t> SilentVorbis(uint32_t rate, int packets, uint64_t frames, uint32_t channels = 1) {
    std::vector<uint8_t> out;
    AppendPage(out, {IdentificationPacket(rate, channels)}, 0x02, 0, 0);
    AppendPage(out, {CommentPacket(), SetupPacket()}, 0x00, 0, 1);
    // Audio packet: type bit 0, no mode bits (one mode), each channel's floor unused.
    std::vector<std::vector<uint8_t>> audio(static_cast<size_t>(packets), std::vector<uint8_t>{0});
    AppendPage(out, audio, 0x04, frames, 2);
    return out;
}

}  // namespace fc::test
